/*
 * Turns parsed statements into script code, with one CompileNode overload for each kind of
 * statement. CompileBlock visits them in order, and if and while call it again for their blocks.
 * Names are resolved to a property and an access expression first; then the scope's builder emits
 * the code. A fault gives false, which travels up while the neighbouring statements are still
 * compiled. WaitedEvents has to be filled before code is emitted, because set and call read it to
 * place their listeners.
 */
#include "ContentClassCompiler.h"
#include "ContentScriptLibrary.h"
#include "ContentSuggestions.h"

namespace ContentCompilation
{
	bool FContentClassCompiler::CompileBlock(const FContentBlock& Block, FScope& Scope, bool bTopLevel)
	{
		// A faulty statement is recorded and the next one compiled.
		bool bCompiled = true;
		for (const FContentStatement& Statement : Block)
		{
			// Keeps the object's current line up to date for script errors.
			Scope.Builder->Let(FBuilder::Instance(CurrentLine), FBuilder::Int(Statement.Line));
			// The &= evaluates its right side even when bCompiled is already false; an && here
			// would stop compiling at the first fault.
			bCompiled &= std::visit([&](const auto& Node) { return CompileNode(Node, Statement.Line, Scope, bTopLevel); }, Statement.Node);
		}
		return bCompiled;
	}

	bool FContentClassCompiler::CompileNode(const FVarStatement& Var, int32 Line, FScope& Scope, bool bTopLevel)
	{
		if (!bTopLevel)
		{
			return Fail(Line, TEXT("a var stands at the top level of the file or of a function, not inside if or while"));
		}
		if (Scope.bUbergraph)
		{
			// Declared as a member with its initial value before compiling.
			return true;
		}
		if (!CheckNewName(Var.Name, Line, &Scope))
		{
			return false;
		}
		FString Message;
		FProperty* Local = CreatePropertyFromTypeText(Var.TypeText, {nullptr, Scope.Builder->GetFunction(), FName(Var.Name), -1, CPF_None}, Message);
		if (!Local)
		{
			FaultyNames.Add(Var.Name);
			return Fail(Line, Message);
		}
		Scope.Builder->Add(Local);
		Scope.Locals.Add(Var.Name, Local);
		Scope.LocalLines.Add(Var.Name, Line);
		if (!Var.Initializer)
		{
			return true;
		}
		FScriptExpr Value;
		// The initial value is a literal, so a local cannot start from another variable.
		if (!LiteralExpr(Local, *Var.Initializer, Value, Line, TEXT("")))
		{
			return false;
		}
		// Locals start from their initial value on every call.
		Scope.Builder->Let(Scope.Builder->Var(Local), Value);
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FSetStatement& Set, int32 Line, FScope& Scope, bool)
	{
		FVariableRef Target;
		FScriptExpr Value;
		// Both sides are resolved before anything is emitted, so a faulty value leaves no
		// half-made assignment behind.
		if (!RequireValue(Set.Variable, Set.Members, Line, Scope, Target) || !ValueFor(Target.Property, Set.Value, Line, Scope, false, TEXT(""), Value))
		{
			return false;
		}
		Scope.Builder->Let(Target.Access, Value);
		// The variable may hold another object now, and its events count from here on. When the
		// set went to a struct member nothing is emitted, since the variable is then no object
		// reference.
		ListenToWaitedEvents(Set.Variable, Scope);
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FCallStatement& Call, int32 Line, FScope& Scope, bool)
	{
		UFunction* Callee = nullptr;
		std::optional<FScriptExpr> Object;
		FString CalleeName;
		if (!ResolveCallee(Call, Line, Scope, Callee, Object, CalleeName))
		{
			return false;
		}
		std::vector<FScriptExpr> Arguments;
		std::optional<FScriptExpr> ReturnTarget;
		if (!BindArguments(Call, Line, Scope, Callee, CalleeName, Arguments, ReturnTarget))
		{
			return false;
		}
		const FScriptExpr Invocation = Object ? FBuilder::CallOn(*Object, Callee, Arguments) : FBuilder::Call(Callee, Arguments);
		if (ReturnTarget)
		{
			Scope.Builder->Let(*ReturnTarget, Invocation);
		}
		else
		{
			Scope.Builder->Statement(Invocation);
		}
		// The call may have put new objects into the variables it was given, so listeners follow
		// it as they follow a set. They come after the invocation: placed before it, they would
		// attach to the old object.
		for (const FContentArgument& Argument : Call.Arguments)
		{
			if (Argument.Value.IsVariable())
			{
				ListenToWaitedEvents(Argument.Value.Text, Scope);
			}
		}
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FPrintStatement& Print, int32 Line, FScope& Scope, bool)
	{
		// Each value becomes a call of its own. For print A, B, C the end-of-line flags are false,
		// false, true.
		for (size_t Index = 0; Index < Print.Values.size(); ++Index)
		{
			const FContentExpr& Value = Print.Values[Index];
			FScriptExpr Access;
			if (Value.IsVariable())
			{
				FVariableRef Variable;
				if (!RequireValue(Value.Text, Value.Members, Line, Scope, Variable))
				{
					return false;
				}
				Access = Variable.Access;
			}
			else
			{
				// The printer reads a variable, so literal text becomes one. Other
				// literals (42, true) print as written.
				FProperty* Text = new FStrProperty(nullptr, Class, NextHiddenName(), -1, CPF_None);
				// Each literal gets a hidden member of its own, and its text is recorded as that
				// member's default, so no assignment is emitted for it.
				ClassBuilder->AddMember(Text);
				auto TextValue = std::make_unique<FPropertyValue>(Text);
				FString Message;
				if (!Value.Text.StartsWith(TEXT("\"")))
				{
					*static_cast<FString*>(TextValue->Get()) = Value.Text;
				}
				else if (!ImportContentLiteral(Text, Value.Text, TextValue->Get(), Message))
				{
					return Fail(Line, Message);
				}
				MemberDefaults.push_back({Text, std::move(TextValue)});
				Access = FBuilder::Instance(Text);
			}
			Scope.Builder->Statement(FBuilder::Call(PrintValue, {Access, FBuilder::Bool(Index + 1 == Print.Values.size())}));
		}
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FIfStatement& If, int32 Line, FScope& Scope, bool)
	{
		// The blocks are compiled after a faulty condition too, for their own faults.
		FScriptExpr Condition = FBuilder::Bool(false);
		const bool bCondition = ConditionFor(If.Condition, Line, Scope, Condition);
		// Negation swaps the blocks and leaves the condition as it is: for a negated Ready, Else
		// is laid out as the true branch and Then stands at FalseLabel.
		const FContentBlock& WhenTrue = If.Condition.bNegated ? If.Else : If.Then;
		const FContentBlock& WhenFalse = If.Condition.bNegated ? If.Then : If.Else;
		FBuilder& Builder = *Scope.Builder;
		const int32 FalseLabel = Builder.NewLabel();
		const int32 EndLabel = Builder.NewLabel();
		Builder.JumpIfNot(Condition, FalseLabel);
		const bool bTrue = CompileBlock(WhenTrue, Scope, false);
		// Without this jump the true block would run on into the false one. A wait inside the
		// block puts its resume label there too, so a resumed run also reaches this jump.
		Builder.Jump(EndLabel);
		Builder.PlaceLabel(FalseLabel);
		const bool bFalse = CompileBlock(WhenFalse, Scope, false);
		Builder.PlaceLabel(EndLabel);
		return bCondition && bTrue && bFalse;
	}

	bool FContentClassCompiler::CompileNode(const FWhileStatement& While, int32 Line, FScope& Scope, bool)
	{
		FScriptExpr Condition = FBuilder::Bool(false);
		// As with if, a faulty condition leaves the constant false in place, and the body is still
		// compiled for its own faults.
		const bool bCondition = ConditionFor(While.Condition, Line, Scope, Condition);
		FBuilder& Builder = *Scope.Builder;
		const int32 TopLabel = Builder.NewLabel();
		const int32 BodyLabel = Builder.NewLabel();
		const int32 DoneLabel = Builder.NewLabel();
		Builder.PlaceLabel(TopLabel);
		// The builder's conditional jump is taken on false. A negated loop must go on in that
		// case, so a false variable jumps over the exit into the body, and a true one falls
		// through to the jump to DoneLabel.
		if (While.Condition.bNegated)
		{
			Builder.JumpIfNot(Condition, BodyLabel);
			Builder.Jump(DoneLabel);
		}
		else
		{
			Builder.JumpIfNot(Condition, DoneLabel);
		}
		Builder.PlaceLabel(BodyLabel);
		const bool bBody = CompileBlock(While.Body, Scope, false);
		// TopLabel stands before the test, so the variable is read afresh on each pass and the
		// body can end the loop by setting it.
		Builder.Jump(TopLabel);
		Builder.PlaceLabel(DoneLabel);
		return bCondition && bBody;
	}

	bool FContentClassCompiler::CompileNode(const FBindStatement& Bind, int32 Line, FScope& Scope, bool)
	{
		FVariableRef Source;
		FMulticastDelegateProperty* Event = nullptr;
		if (!ResolveEvent(Bind.Object, Bind.Event, Line, Scope, Source, Event))
		{
			return false;
		}
		const FFunctionEntry* Handler = FindFunction(Bind.Function);
		if (!Handler)
		{
			return Fail(Line, FString::Printf(TEXT("there is no function %s in this file to bind to %s%s"), *Bind.Function, *Bind.Event,
				*SuggestName(Bind.Function, FunctionNames())));
		}
		// The emitted call carries just the names of event and function, so the signatures have to
		// be compared here, where both are known.
		if (!CheckHandler(Event->SignatureFunction, *Handler, FString::Printf(TEXT("the event %s"), *Bind.Event), Line))
		{
			return false;
		}
		// The content object itself is the handler, since the functions of a content file belong
		// to its class.
		Scope.Builder->Statement(FBuilder::Call(BindEvent, {Source.Access, FBuilder::Name(FName(Bind.Event)), FBuilder::Self(), FBuilder::Name(FName(Bind.Function))}));
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FWaitStatement& Wait, int32 Line, FScope& Scope, bool)
	{
		if (!Scope.bUbergraph)
		{
			return Fail(Line, TEXT("wait can only stand outside functions: like a latent node, it belongs to the graph"));
		}
		// Linkage N belongs to ResumeLabels[N - 1]: with two waits compiled so far, this one gets
		// 3 and its label lands at index 2. A faulty event wait returns before the push, so the
		// numbers stay without gaps.
		const int32 Linkage = int32(Scope.ResumeLabels.size()) + 1;
		if (Wait.IsEventWait())
		{
			FVariableRef Source;
			FMulticastDelegateProperty* Event = nullptr;
			if (!ResolveEvent(Wait.Object, Wait.Event, Line, Scope, Source, Event))
			{
				return false;
			}
			const FString Description = Wait.Object + TEXT(".") + Wait.Event;
			Scope.Builder->Statement(FBuilder::Call(WaitForEvent, {FBuilder::Self(), FBuilder::Int(Linkage), Source.Access, FBuilder::Name(FName(Wait.Event)),
				FBuilder::String(Description), FBuilder::Float(Wait.Seconds)}));
		}
		else
		{
			// Arguments go by position: the linkage is last here, but second in WaitForEvent.
			Scope.Builder->Statement(FBuilder::Call(Delay, {FBuilder::Self(), FBuilder::Float(Wait.Seconds), FBuilder::Int(Linkage)}));
		}
		// The call above only registers the wait. The return hands control back to the caller, and
		// the label placed right after it is where the graph goes on once the wait is over.
		Scope.Builder->Return();
		Scope.ResumeLabels.push_back(Scope.Builder->NewLabel());
		Scope.Builder->PlaceLabel(Scope.ResumeLabels.back());
		return true;
	}

	bool FContentClassCompiler::CompileNode(const FExitStatement&, int32, FScope& Scope, bool)
	{
		Scope.Builder->Statement(FBuilder::Call(QuitGame, std::vector<FScriptExpr>()));
		// QuitGame only files a request, so without the return the statements after exit would
		// still run.
		Scope.Builder->Return();
		return true;
	}

	// Accepts a plain bool variable. On failure OutCondition keeps what the caller put there,
	// which is why if and while set it to a constant false beforehand.
	bool FContentClassCompiler::ConditionFor(const FContentCondition& Condition, int32 Line, const FScope& Scope, FScriptExpr& OutCondition)
	{
		FVariableRef Variable;
		if (!RequireVariable(Condition.Variable, Line, Scope, Variable))
		{
			return false;
		}
		const FBoolProperty* Bool = CastField<FBoolProperty>(Variable.Property);
		// A bool packed into a bitfield is turned down as well as other types.
		if (!Bool || !Bool->IsNativeBool())
		{
			return Fail(Line, FString::Printf(TEXT("%s is %s, but a condition needs a bool"), *Condition.Variable, *GetContentTypeText(Variable.Property)));
		}
		OutCondition = Variable.Access;
		return true;
	}

	// Looks into if and while at any depth, since a wait may stand in their blocks. A pair that is
	// waited for twice is entered twice.
	void FContentClassCompiler::CollectWaitedEvents(const FContentBlock& Block)
	{
		for (const FContentStatement& Statement : Block)
		{
			if (const FWaitStatement* Wait = std::get_if<FWaitStatement>(&Statement.Node); Wait && Wait->IsEventWait())
			{
				WaitedEvents.emplace_back(Wait->Object, Wait->Event);
			}
			else if (const FIfStatement* If = std::get_if<FIfStatement>(&Statement.Node))
			{
				CollectWaitedEvents(If->Then);
				CollectWaitedEvents(If->Else);
			}
			else if (const FWhileStatement* While = std::get_if<FWhileStatement>(&Statement.Node))
			{
				CollectWaitedEvents(While->Body);
			}
		}
	}

	// Emits a listen call for the waited events of Variable, so that a broadcast between the
	// assignment and the wait is kept. With set Door = Other and a later wait event Door.Opened,
	// listening starts right after the set, and Opened may fire before the graph gets to the wait.
	void FContentClassCompiler::ListenToWaitedEvents(const FString& Variable, const FScope& Scope)
	{
		// Waits name the graph's variables, which are members; a local of a
		// function is another variable.
		FProperty* const* Member = Members.Find(Variable);
		if (!Member || Scope.Locals.Find(Variable))
		{
			return;
		}
		const FObjectProperty* Reference = CastField<FObjectProperty>(*Member);
		for (const auto& [Object, Event] : WaitedEvents)
		{
			// An event that the class lacks is passed over here; ResolveEvent reports it at the
			// wait, with the line of the wait.
			if (Object == Variable && Reference && FindBlueprintEvent(Reference->PropertyClass, FName(Event)))
			{
				Scope.Builder->Statement(FBuilder::Call(ListenForEvent, {FBuilder::Self(), FBuilder::Instance(*Member), FBuilder::Name(FName(Event))}));
			}
		}
	}

	// Goes inwards one struct at a time, replacing property and access expression together. For
	// Var.Progress.Percent the first pass turns Var into its member Progress, and the second needs
	// Progress to be a struct and ends at Percent. Without member names the variable stays as it
	// is.
	bool FContentClassCompiler::AccessMembers(const FString& Variable, const std::vector<FString>& MemberNames, int32 Line, FVariableRef& InOutVariable)
	{
		FString Path = Variable;
		for (const FString& Name : MemberNames)
		{
			const FStructProperty* Struct = CastField<FStructProperty>(InOutVariable.Property);
			if (!Struct)
			{
				return Fail(Line, FString::Printf(TEXT("%s is %s, not a struct with members"), *Path, *GetContentTypeText(InOutVariable.Property)));
			}
			// Members go by the names they were authored with (editor-made structs
			// store theirs with a suffix).
			FProperty* Member = nullptr;
			TArray<FString> Names;
			for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
			{
				Names.Add(It->GetAuthoredName());
				// The first match is kept, and the loop still runs to the end so that the message
				// can list all the members.
				Member = !Member && Names.Last() == Name ? *It : Member;
			}
			if (!Member)
			{
				return Fail(Line, FString::Printf(TEXT("%s is %s, which has no member %s%s (its members: %s)"), *Path, *GetContentTypeText(Struct), *Name,
					*SuggestName(Name, Names), Names.Num() ? *FString::Join(Names, TEXT(", ")) : TEXT("none")));
			}
			InOutVariable = {Member, FBuilder::StructMember(Member, InOutVariable.Access)};
			Path += TEXT(".") + Name;
		}
		return true;
	}

	// The order matters: AccessMembers starts from the variable that RequireVariable fills in.
	// After a failure OutVariable may be left partway along the path.
	bool FContentClassCompiler::RequireValue(const FString& Variable, const std::vector<FString>& MemberNames, int32 Line, const FScope& Scope, FVariableRef& OutVariable)
	{
		return RequireVariable(Variable, Line, Scope, OutVariable) && AccessMembers(Variable, MemberNames, Line, OutVariable);
	}

	bool FContentClassCompiler::ResolveEvent(const FString& ObjectName, const FString& EventName, int32 Line, const FScope& Scope, FVariableRef& OutSource, FMulticastDelegateProperty*& OutEvent)
	{
		if (!RequireVariable(ObjectName, Line, Scope, OutSource))
		{
			return false;
		}
		const FObjectProperty* Reference = CastField<FObjectProperty>(OutSource.Property);
		// FClassProperty derives from FObjectProperty, so the first cast alone would let a
		// TSubclassOf variable through.
		if (!Reference || CastField<FClassProperty>(OutSource.Property))
		{
			return Fail(Line, FString::Printf(TEXT("%s is %s, not an object with events"), *ObjectName, *GetContentTypeText(OutSource.Property)));
		}
		// The lookup uses the declared class of the variable. An event that only a subclass has is
		// refused, even if the object held at run time would have it.
		OutEvent = FindBlueprintEvent(Reference->PropertyClass, FName(EventName));
		return OutEvent || Fail(Line, FString::Printf(TEXT("%s has no event %s%s"), *GetPrefixedClassName(Reference->PropertyClass), *EventName,
			*SuggestName(EventName, ContentNames::Events(Reference->PropertyClass))));
	}
}
