/*
 * Turns the arguments written in a call statement into the expressions that the called function
 * receives, in the order of its parameters. ResolveCallee finds the function and the object, then
 * BindArguments sorts the parameters by pin kind and gets each expression from a literal, a
 * variable, a default or a hidden member. Values with no constant expression of their own live in
 * hidden members of the class, and MemberDefaults and DelegateBindings record what those must
 * hold. A step that fails returns false, usually with a message from Fail; a name for which
 * IsFaulty holds gets no further message here.
 */
#include "ContentClassCompiler.h"
#include "ContentSuggestions.h"

namespace ContentCompilation
{
	// The order of the tests matters. A return value also carries CPF_OutParm, so it has to be
	// caught first. A const reference carries it too but can't be written, so it counts as an
	// input. Of what is left, CPF_ReferenceParm marks parameters that the function reads as well
	// as writes, as with UPARAM(ref); a plain non-const reference is an output.
	EPinKind GetPinKind(const FProperty* Param)
	{
		if (Param->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return EPinKind::Return;
		}
		if (!Param->HasAnyPropertyFlags(CPF_OutParm) || Param->HasAnyPropertyFlags(CPF_ConstParm))
		{
			return EPinKind::Input;
		}
		return Param->HasAnyPropertyFlags(CPF_ReferenceParm) ? EPinKind::ByRefInput : EPinKind::Output;
	}

	// Keeps declaration order, which the callers rely on when they match by index. The CPF_Parm
	// test drops local variables, which a script function lists among its properties too. A return
	// value is included.
	std::vector<FProperty*> ParamsOf(const UFunction* Function)
	{
		std::vector<FProperty*> Params;
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Parm))
			{
				Params.push_back(*It);
			}
		}
		return Params;
	}

	// Fitting in one direction is not enough, since a variable passed by reference is both read
	// and written.
	bool IsSameType(const FProperty* A, const FProperty* B)
	{
		return CanBindVariable(A, B, false) && CanBindVariable(A, B, true);
	}

	// Value must point to a value of exactly this Type, because the casts are unchecked. An empty
	// result is no error: it tells ConstantExpr to keep the value in a hidden member.
	std::optional<FScriptExpr> TypedConstant(const FProperty* Type, const void* Value)
	{
		if (CastField<FIntProperty>(Type))
		{
			return FBuilder::Int(*static_cast<const int32*>(Value));
		}
		if (CastField<FInt64Property>(Type))
		{
			return FBuilder::Int64(*static_cast<const int64*>(Value));
		}
		if (CastField<FFloatProperty>(Type))
		{
			return FBuilder::Float(*static_cast<const float*>(Value));
		}
		// Only enums stored in one byte may be read through uint8; a wider one would lose its
		// upper bytes, so it falls through to the empty result.
		if (CastField<FByteProperty>(Type) || (CastField<FEnumProperty>(Type) && Type->ElementSize == 1))
		{
			return FBuilder::Byte(*static_cast<const uint8*>(Value));
		}
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Type); Bool && Bool->IsNativeBool())
		{
			return FBuilder::Bool(Bool->GetPropertyValue(Value));
		}
		if (CastField<FStrProperty>(Type))
		{
			return FBuilder::String(*static_cast<const FString*>(Value));
		}
		if (CastField<FNameProperty>(Type))
		{
			return FBuilder::Name(*static_cast<const FName*>(Value));
		}
		if (CastField<FObjectProperty>(Type))
		{
			return FBuilder::Object(*static_cast<UObject* const*>(Value));
		}
		return std::nullopt;
	}

	// OutObject is set only for a member function called on a variable. It stays untouched for a
	// function of the file and for a static one, so the caller can tell the cases apart by it.
	bool FContentClassCompiler::ResolveCallee(const FCallStatement& Call, int32 Line, FScope& Scope, UFunction*& OutCallee, std::optional<FScriptExpr>& OutObject, FString& OutName)
	{
		if (Call.Target.IsEmpty())
		{
			const FFunctionEntry* Own = FindFunction(Call.Function);
			OutName = Call.Function;
			OutCallee = Own ? Own->Builder->GetFunction() : nullptr;
			if (IsFaulty(Call.Function))
			{
				return false;
			}
			return OutCallee || Fail(Line, FString::Printf(TEXT("there is no function %s in this file (call Class.Function or Object.Function for others)%s"),
				*Call.Function, *SuggestName(Call.Function, FunctionNames())));
		}
		UClass* Class = nullptr;
		FVariableRef Object;
		// Variables are tried before classes, so a variable hides a class of the same name.
		if (FindVariable(Call.Target, Scope, Object))
		{
			const FObjectProperty* Reference = CastField<FObjectProperty>(Object.Property);
			// FClassProperty derives from FObjectProperty and passes the first cast, but it holds
			// a class rather than an instance, so it is excluded by a test of its own.
			if (!Reference || CastField<FClassProperty>(Object.Property))
			{
				return Fail(Line, FString::Printf(TEXT("%s is %s, not an object to call a function on"), *Call.Target, *GetContentTypeText(Object.Property)));
			}
			Class = Reference->PropertyClass;
		}
		else
		{
			Class = FindContentClass(Call.Target);
			if (!Class)
			{
				if (IsFaulty(Call.Target))
				{
					return false;
				}
				TArray<FString> Known = ContentNames::Classes();
				Known.Append(VariableNames(Scope));
				return Fail(Line, FString::Printf(TEXT("unknown class or variable %s%s"), *Call.Target, *SuggestName(Call.Target, Known)));
			}
		}
		OutName = GetPrefixedClassName(Class) + TEXT(".") + Call.Function;
		OutCallee = Class->FindFunctionByName(FName(Call.Function));
		// Delegate signatures are UFunctions as well and can be found by name, but they have no
		// body to call.
		if (!OutCallee || OutCallee->HasAnyFunctionFlags(FUNC_Delegate))
		{
			return Fail(Line, FString::Printf(TEXT("%s has no function %s%s"), *GetPrefixedClassName(Class), *Call.Function,
				*SuggestName(Call.Function, ContentNames::CallableFunctions(Class))));
		}
		if (!OutCallee->HasAnyFunctionFlags(FUNC_BlueprintCallable))
		{
			return Fail(Line, FString::Printf(TEXT("%s is not Blueprint-callable"), *OutName));
		}
		// A static function reached through a variable uses that variable only to find the class.
		if (OutCallee->HasAnyFunctionFlags(FUNC_Static))
		{
			return true;
		}
		if (!Object.Property)
		{
			return Fail(Line, FString::Printf(TEXT("%s is a member function: call it on a variable that holds a %s"), *OutName, *GetPrefixedClassName(Class)));
		}
		OutObject = Object.Access;
		return true;
	}

	// Works in two passes, so that arguments may be written in any order. With parameters A, B and
	// a return value, the call F(B=2, A=1) fills Given with A's argument, B's argument and null;
	// the second pass then appends 1 and 2 to OutArguments. On failure OutArguments may already
	// hold some of the values.
	bool FContentClassCompiler::BindArguments(const FCallStatement& Call, int32 Line, FScope& Scope, UFunction* Callee, const FString& CalleeName,
		std::vector<FScriptExpr>& OutArguments, std::optional<FScriptExpr>& OutReturnTarget)
	{
		const std::vector<FProperty*> Params = ParamsOf(Callee);
		std::vector<const FContentArgument*> Given(Params.size(), nullptr);
		for (const FContentArgument& Argument : Call.Arguments)
		{
			size_t Index = 0;
			// FString comparison ignores case, so value=1 finds the parameter Value, and giving
			// both spellings is caught as a duplicate below.
			while (Index < Params.size() && Params[Index]->GetName() != Argument.Name)
			{
				++Index;
			}
			if (Index == Params.size())
			{
				const TArray<FString> Names = ContentNames::Params(Callee);
				return Fail(Line, FString::Printf(TEXT("%s has no parameter %s%s (its parameters: %s)"), *CalleeName, *Argument.Name, *SuggestName(Argument.Name, Names),
					Names.Num() ? *FString::Join(Names, TEXT(", ")) : TEXT("none")));
			}
			if (Given[Index])
			{
				return Fail(Line, FString::Printf(TEXT("%s is given twice"), *Argument.Name));
			}
			Given[Index] = &Argument;
		}
		for (size_t Index = 0; Index < Params.size(); ++Index)
		{
			FProperty* Param = Params[Index];
			const FContentArgument* Argument = Given[Index];
			const EPinKind Kind = GetPinKind(Param);
			const FString Where = FString::Printf(TEXT("%s(%s): "), *CalleeName, *Param->GetName());
			// The sign in the script must agree with the direction of the parameter. A
			// by-reference input is written with = like other inputs, although it is bound to a
			// variable further down.
			if (Argument && Argument->bOutput != (Kind == EPinKind::Output || Kind == EPinKind::Return))
			{
				return Fail(Line, Argument->bOutput
					? FString::Printf(TEXT("%sthis is an input: pass a value with %s=value"), *Where, *Param->GetName())
					: FString::Printf(TEXT("%sthis is an output: bind a variable with %s=>Variable"), *Where, *Param->GetName()));
			}
			// The return value takes no place in OutArguments. Without an argument OutReturnTarget
			// stays as it was and the result is not stored.
			if (Kind == EPinKind::Return)
			{
				FVariableRef Target;
				if (Argument && !BindOutput(Param, Argument->Value, Line, Scope, Where, Target))
				{
					return false;
				}
				if (Argument)
				{
					OutReturnTarget = Target.Access;
				}
				continue;
			}
			const bool bAnyStruct = IsWildcardStructPin(Param);
			// A wildcard pin names no struct type, so there is nothing to build a default or parse
			// a literal from; only a variable brings a type along.
			if (bAnyStruct && (!Argument || !Argument->Value.IsVariable()))
			{
				return Fail(Line, FString::Printf(TEXT("%sthis takes a struct variable of any type"), *Where));
			}
			FScriptExpr Value;
			if (!Argument)
			{
				// An omitted input gets the fresh value of its type; a default in the function's
				// own declaration is not looked up here. An omitted output or by-reference input
				// still needs storage that the function can write to.
				const bool bMade = Kind == EPinKind::Input ? DefaultValueFor(Param, Line, Where, Value) : UnboundOutput(Param, Line, Where, Value);
				if (!bMade)
				{
					return false;
				}
			}
			else if (Kind == EPinKind::Input)
			{
				if (!ValueFor(Param, Argument->Value, Line, Scope, bAnyStruct, Where, Value))
				{
					return false;
				}
			}
			else
			{
				FVariableRef Target;
				if (Kind == EPinKind::ByRefInput && !Argument->Value.IsVariable())
				{
					return Fail(Line, FString::Printf(TEXT("%sthis takes a variable by reference, not a literal"), *Where));
				}
				if (!BindOutput(Param, Argument->Value, Line, Scope, Where, Target))
				{
					return false;
				}
				Value = Target.Access;
			}
			OutArguments.push_back(std::move(Value));
		}
		return true;
	}

	// A by-reference pin needs the same type both ways, because the function reads the variable
	// and writes it back. A plain output only has to be storable in the variable, and a wildcard
	// pin takes any struct variable.
	bool FContentClassCompiler::BindOutput(const FProperty* Pin, const FContentExpr& Variable, int32 Line, FScope& Scope, const FString& Where, FVariableRef& OutTarget)
	{
		if (!RequireValue(Variable.Text, Variable.Members, Line, Scope, OutTarget))
		{
			return false;
		}
		const FString VariableName = FormatValuePath(Variable);
		const bool bByRef = GetPinKind(Pin) == EPinKind::ByRefInput;
		const bool bFits = IsWildcardStructPin(Pin) ? CastField<FStructProperty>(OutTarget.Property) != nullptr
			: bByRef ? IsSameType(Pin, OutTarget.Property) : CanBindVariable(Pin, OutTarget.Property, true);
		return bFits || Fail(Line, FString::Printf(TEXT("%sthis gives %s, but %s is %s"), *Where, *GetPinTypeText(Pin), *VariableName, *GetContentTypeText(OutTarget.Property)));
	}

	// Tries the meanings of the text in a fixed order: literal, variable, then function name for a
	// delegate pin. A variable that is found settles it: if its type does not fit, the call fails
	// even when a function of that name exists.
	bool FContentClassCompiler::ValueFor(const FProperty* Pin, const FContentExpr& Expr, int32 Line, FScope& Scope, bool bAnyStruct, const FString& Where, FScriptExpr& OutValue)
	{
		if (!Expr.IsVariable())
		{
			return LiteralExpr(Pin, Expr.Text, OutValue, Line, Where);
		}
		FVariableRef Variable;
		if (FindVariable(Expr.Text, Scope, Variable))
		{
			if (!AccessMembers(Expr.Text, Expr.Members, Line, Variable))
			{
				return false;
			}
			const bool bFits = bAnyStruct ? CastField<FStructProperty>(Variable.Property) != nullptr : CanBindVariable(Pin, Variable.Property, false);
			if (!bFits)
			{
				return Fail(Line, FString::Printf(TEXT("%s%s is %s, which does not fit %s"), *Where, *FormatValuePath(Expr), *GetContentTypeText(Variable.Property), *GetPinTypeText(Pin)));
			}
			OutValue = Variable.Access;
			return true;
		}
		const FDelegateProperty* DelegatePin = CastField<FDelegateProperty>(Pin);
		// A path with members cannot name a function, so the lookup is skipped for it.
		const FFunctionEntry* Function = Expr.Members.empty() ? FindFunction(Expr.Text) : nullptr;
		if (DelegatePin && Function)
		{
			return DelegateValue(DelegatePin, *Function, Line, Where, OutValue);
		}
		if (IsFaulty(Expr.Text))
		{
			return false;
		}
		// A word where a bool is wanted is a literal written wrong more often than a
		// variable missing.
		const FBoolProperty* Bool = CastField<FBoolProperty>(Pin);
		if (Bool && Bool->IsNativeBool() && Expr.Members.empty())
		{
			return Fail(Line, FString::Printf(TEXT("%sa bool takes true or false (or a bool variable), not %s"), *Where, *Expr.Text));
		}
		return Fail(Line, FString::Printf(TEXT("%sunknown variable %s%s"), *Where, *Expr.Text, *SuggestName(Expr.Text, VariableNames(Scope))));
	}

	// A delegate has no constant expression, so it is passed by reading a hidden member. Here the
	// binding is only recorded, by function name, in DelegateBindings; the member has to be bound
	// from that list before the call runs.
	bool FContentClassCompiler::DelegateValue(const FDelegateProperty* Pin, const FFunctionEntry& Function, int32 Line, const FString& Where, FScriptExpr& OutValue)
	{
		if (!CheckHandler(Pin->SignatureFunction, Function, Where + GetContentTypeText(Pin), Line))
		{
			return false;
		}
		auto* Member = new FDelegateProperty(nullptr, Class, NextHiddenName(), -1, CPF_None, Pin->SignatureFunction);
		ClassBuilder->AddMember(Member);
		DelegateBindings.push_back({Member, FName(Function.Syntax->Name)});
		OutValue = FBuilder::Instance(Member);
		return true;
	}

	// Parses the text into a temporary value of the target type, which ConstantExpr then turns
	// into an expression. For an int parameter the text 5 becomes an int32 of 5 and ends as
	// FBuilder::Int(5).
	bool FContentClassCompiler::LiteralExpr(const FProperty* Type, const FString& Text, FScriptExpr& OutValue, int32 Line, const FString& Where)
	{
		if (CastField<FDelegateProperty>(Type))
		{
			return Fail(Line, FString::Printf(TEXT("%sa delegate takes the name of a function of this file"), *Where));
		}
		auto Value = std::make_unique<FPropertyValue>(Type);
		FString Message;
		if (!ImportContentLiteral(Type, Text, Value->Get(), Message))
		{
			return Fail(Line, Where + Message);
		}
		return ConstantExpr(Type, std::move(Value), Line, Where, OutValue);
	}

	bool FContentClassCompiler::DefaultValueFor(const FProperty* Pin, int32 Line, const FString& Where, FScriptExpr& OutValue)
	{
		return ConstantExpr(Pin, std::make_unique<FPropertyValue>(Pin), Line, Where, OutValue);
	}

	// Every unbound output gets a member of its own, so two omitted outputs of one call never
	// write to the same storage.
	bool FContentClassCompiler::UnboundOutput(const FProperty* Pin, int32 Line, const FString& Where, FScriptExpr& OutValue)
	{
		FProperty* Member = nullptr;
		if (!AddHiddenMember(Pin, Line, Where, Member))
		{
			return false;
		}
		OutValue = FBuilder::Instance(Member);
		return true;
	}

	// Takes ownership of Value. A type that TypedConstant knows needs no storage; for another,
	// such as a struct, the value moves into MemberDefaults beside a new hidden member, and the
	// expression reads that member.
	bool FContentClassCompiler::ConstantExpr(const FProperty* Type, std::unique_ptr<FPropertyValue> Value, int32 Line, const FString& Where, FScriptExpr& OutValue)
	{
		if (std::optional<FScriptExpr> Constant = TypedConstant(Type, Value->Get()))
		{
			OutValue = *Constant;
			return true;
		}
		FProperty* Member = nullptr;
		if (!AddHiddenMember(Type, Line, Where, Member))
		{
			return false;
		}
		MemberDefaults.push_back({Member, std::move(Value)});
		OutValue = FBuilder::Instance(Member);
		return true;
	}

	// The counter is raised before use, so names start at __Temp_1. All hidden members share it,
	// and a name used up by a failed attempt is not given out again.
	FName FContentClassCompiler::NextHiddenName()
	{
		return FName(*FString::Printf(TEXT("__Temp_%d"), ++HiddenMemberCount));
	}

	bool FContentClassCompiler::AddHiddenMember(const FProperty* Like, int32 Line, const FString& Where, FProperty*& OutMember)
	{
		FString Message;
		// The type goes through its text form and back, which may not reproduce it, so the result
		// is compared with Like. Until that check passes the unique_ptr owns the property and
		// frees it on failure; after release it belongs to the class being built.
		std::unique_ptr<FProperty> Member(CreatePropertyFromTypeText(GetContentTypeText(Like), {nullptr, Class, NextHiddenName(), -1, CPF_None}, Message));
		if (!Member || !IsSameType(Like, Member.get()))
		{
			return Fail(Line, FString::Printf(TEXT("%scontent cannot hold a value of type %s"), *Where, *GetContentTypeText(Like)));
		}
		OutMember = Member.release();
		ClassBuilder->AddMember(OutMember);
		return true;
	}

	// Locals hide members of the same name. Not finding a name reports nothing and leaves
	// OutVariable alone, so callers can go on to try a class or a function.
	bool FContentClassCompiler::FindVariable(const FString& Name, const FScope& Scope, FVariableRef& OutVariable) const
	{
		if (FProperty* const* Local = Scope.Locals.Find(Name))
		{
			OutVariable = {*Local, Scope.Builder->Var(*Local)};
			return true;
		}
		if (FProperty* const* Member = Members.Find(Name))
		{
			OutVariable = {*Member, FBuilder::Instance(*Member)};
			return true;
		}
		return false;
	}

	bool FContentClassCompiler::RequireVariable(const FString& Name, int32 Line, const FScope& Scope, FVariableRef& OutVariable)
	{
		if (FindVariable(Name, Scope, OutVariable))
		{
			return true;
		}
		return IsFaulty(Name) ? false : Fail(Line, FString::Printf(TEXT("unknown variable %s%s"), *Name, *SuggestName(Name, VariableNames(Scope))));
	}

	TArray<FString> FContentClassCompiler::VariableNames(const FScope& Scope) const
	{
		TArray<FString> Names;
		for (const auto& [Name, Property] : Scope.Locals)
		{
			Names.Add(Name);
		}
		for (const auto& [Name, Property] : Members)
		{
			Names.Add(Name);
		}
		return Names;
	}

	TArray<FString> FContentClassCompiler::FunctionNames() const
	{
		TArray<FString> Names;
		for (const FFunctionEntry& Function : Functions)
		{
			Names.Add(Function.Syntax->Name);
		}
		return Names;
	}

	// The result points into Functions, so it must not be kept across a change to that list. Names
	// match without regard to case.
	const FContentClassCompiler::FFunctionEntry* FContentClassCompiler::FindFunction(const FString& Name) const
	{
		for (const FFunctionEntry& Function : Functions)
		{
			if (Function.Syntax->Name == Name)
			{
				return &Function;
			}
		}
		return nullptr;
	}

	// Compares by position and type; parameter names may differ. The size check comes first
	// because the loop indexes the handler's list by the signature's count.
	bool FContentClassCompiler::CheckHandler(const UFunction* Signature, const FFunctionEntry& Handler, const FString& What, int32 Line)
	{
		const std::vector<FProperty*> Expected = ParamsOf(Signature);
		const std::vector<FProperty*> Actual = ParamsOf(Handler.Builder->GetFunction());
		bool bFits = Expected.size() == Actual.size();
		for (size_t Index = 0; bFits && Index < Expected.size(); ++Index)
		{
			const EPinKind Kind = GetPinKind(Expected[Index]);
			// The handler has to mark both kinds as out, since in either case its writes go back
			// to the caller.
			const bool bExpectOutput = Kind == EPinKind::Output || Kind == EPinKind::ByRefInput;
			bFits = bExpectOutput == Handler.Syntax->Params[Index].bOutput && IsSameType(Expected[Index], Actual[Index]);
		}
		return bFits || Fail(Line, FString::Printf(TEXT("function %s(%s) does not fit %s, which passes (%s)"), *Handler.Syntax->Name,
			*FormatParameterList(Handler.Builder->GetFunction()), *What, *FormatParameterList(Signature)));
	}
}
