/*
 * Turns a parsed content script into a Blueprint-style class in a fixed run of stages. Runtime
 * functions are looked up and the class is created first, since the later stages use both. Structs
 * come next, then variables, then function signatures, so that bodies compiled afterwards can
 * refer to all of them whatever their order in the file. The main statements become the ubergraph,
 * which resumes after a wait through a table of entry numbers. Faults gather in one shared list,
 * and the class is finished and handed out only when that list is empty.
 */
#include "ContentClassCompiler.h"
#include "ContentObject.h"
#include "ContentScriptLibrary.h"
#include "HostMathLibrary.h"

#include "Misc/Paths.h"
#include "UObject/UserDefinedStruct.h"

namespace
{
	// Drops directory and extension and replaces what is not a letter or digit: "maps/my-door
	// 1.bpt" gives BP_my_door_1. Different files can end up with the same name, which DeclareClass
	// resolves.
	FString ClassNameFor(const FString& File)
	{
		const FString Stem = FPaths::GetBaseFilename(File);
		FString Name = TEXT("BP_");
		for (int32 Index = 0; Index < Stem.Len(); ++Index)
		{
			Name.AppendChar(FChar::IsAlnum(Stem[Index]) ? Stem[Index] : TCHAR(u'_'));
		}
		return Name;
	}

	// The parser reads these words as literals, so a variable with such a name could not be read
	// back. The comparison ignores case, so TRUE counts too.
	bool IsLiteralWord(const FString& Name)
	{
		return Name == TEXT("true") || Name == TEXT("false") || Name == TEXT("None");
	}
}

namespace ContentCompilation
{
	bool FContentClassCompiler::Compile(FCompiledContent& Out)
	{
		CollectWaitedEvents(Script.Main);
		// These two stop the run at once, because the stages below use the functions and the class
		// they set without checking for null.
		if (!FindRuntime() || !DeclareClass())
		{
			return false;
		}
		// Each part goes on after a fault, so that one run reports them all.
		DeclareStructs();
		DeclareMembers();
		DeclareFunctions();
		for (FFunctionEntry& Function : Functions)
		{
			CompileFunction(Function);
		}
		CompileUbergraph();
		// The results of the declaring and compiling calls above are dropped, so the error list
		// alone decides whether the class may be finished.
		if (!Errors.IsEmpty())
		{
			return false;
		}
		for (FFunctionEntry& Function : Functions)
		{
			Function.Builder->Finish();
		}
		Out.File = Script.File;
		Out.Ubergraph = Ubergraph->Finish();
		Out.Class = FinishClass();
		Out.DelegateBindings = std::move(DelegateBindings);
		return true;
	}

	bool FContentClassCompiler::FindRuntime()
	{
		UClass* Library = UContentScriptLibrary::StaticClass();
		// A missing library gives null for each name, so the single test of bComplete below covers
		// that case as well.
		const auto Find = [Library](const TCHAR* Name) { return Library ? Library->FindFunctionByName(FName(Name)) : nullptr; };
		PrintValue = Find(TEXT("PrintValue"));
		BindEvent = Find(TEXT("BindEvent"));
		Delay = Find(TEXT("Delay"));
		WaitForEvent = Find(TEXT("WaitForEvent"));
		ListenForEvent = Find(TEXT("ListenForEvent"));
		QuitGame = Find(TEXT("QuitGame"));
		UClass* Math = UHostMathLibrary::StaticClass();
		EqualInts = Math ? Math->FindFunctionByName(FName(TEXT("EqualEqual_IntInt"))) : nullptr;
		const bool bComplete = PrintValue && BindEvent && Delay && WaitForEvent && ListenForEvent && QuitGame && EqualInts && UContentObject::StaticClass();
		return bComplete || Fail(0, TEXT("the content runtime's types are not registered"));
	}

	bool FContentClassCompiler::DeclareClass()
	{
		Package = CreatePackage(TEXT("/Game/Content"));
		FString Name = ClassNameFor(Script.File);
		// With BP_Door taken, this tries BP_Door_2, then BP_Door_3. Each try starts again from the
		// file's name, so suffixes do not pile up.
		for (int32 Suffix = 2; StaticFindObject(nullptr, Package, *Name); ++Suffix)
		{
			Name = FString::Printf(TEXT("%s_%d"), *ClassNameFor(Script.File), Suffix);
		}
		ClassBuilder = std::make_unique<FScriptClassBuilder>(Package, *Name, UContentObject::StaticClass());
		Class = ClassBuilder->GetClass();
		// The property is inherited from UContentObject, so it can be found before the class has
		// members of its own.
		CurrentLine = Class->FindPropertyByName(FName(TEXT("CurrentLine")));
		return CurrentLine || Fail(0, TEXT("the content object's line tracker is not registered"));
	}

	// Structs are made in file order and each is linked before the next begins, so a member can
	// use a struct declared above it. A faulty member is left out, but its struct is still
	// created.
	bool FContentClassCompiler::DeclareStructs()
	{
		bool bDeclared = true;
		for (const FContentStruct& Syntax : Script.Structs)
		{
			// Type text refers to a type by its name alone, so a struct may not share one with an
			// enum or a class either.
			if (FindStructByName(*Syntax.Name) || FindEnumByName(*Syntax.Name) || FindClassByName(*Syntax.Name))
			{
				bDeclared = Fail(Syntax.Line, FString::Printf(TEXT("a type named %s exists already"), *Syntax.Name));
				continue;
			}
			UUserDefinedStruct* Struct = UUserDefinedStruct::Create(Package, *Syntax.Name);
			for (const FContentStructMember& Member : Syntax.Members)
			{
				// The struct has no size before it is complete.
				if (TypeTextNames(Member.TypeText, Syntax.Name))
				{
					bDeclared = Fail(Member.Line, FString::Printf(TEXT("struct %s cannot contain itself"), *Syntax.Name));
					continue;
				}
				if (Struct->FindPropertyByAuthoredName(Member.Name))
				{
					bDeclared = Fail(Member.Line, FString::Printf(TEXT("struct %s has two members named %s"), *Syntax.Name, *Member.Name));
					continue;
				}
				FString Message;
				// The property is stored under a name made from the written one, which is why the
				// duplicate check above searches by authored name.
				const FName StoredName = Struct->MakeMemberName(Member.Name);
				FProperty* Property = CreatePropertyFromTypeText(Member.TypeText, {nullptr, Struct, StoredName, -1, CPF_Edit | CPF_BlueprintVisible}, Message);
				if (!Property)
				{
					bDeclared = Fail(Member.Line, Message);
					continue;
				}
				Struct->AddCppProperty(Property);
			}
			Struct->Link();
		}
		return bDeclared;
	}

	// Refuses a name that is reserved or already used by a member, a local of Scope or a function.
	// Scope is null while members, functions and parameters are declared, as no body is being
	// compiled then.
	bool FContentClassCompiler::CheckNewName(const FString& Name, int32 Line, const FScope* Scope)
	{
		if (IsLiteralWord(Name) || Name == UContentScriptLibrary::UbergraphFunctionName)
		{
			return Fail(Line, FString::Printf(TEXT("%s is a reserved word"), *Name));
		}
		const int32* Earlier = MemberLines.Find(Name);
		if (!Earlier && Scope)
		{
			Earlier = Scope->LocalLines.Find(Name);
		}
		if (!Earlier)
		{
			// No functions are registered yet while members are declared, so a variable and a
			// function with the same name are reported at the function.
			for (const FFunctionEntry& Function : Functions)
			{
				Earlier = Function.Syntax->Name == Name ? &Function.Syntax->Line : Earlier;
			}
		}
		return !Earlier || Fail(Line, FString::Printf(TEXT("%s is already declared on line %d"), *Name, *Earlier));
	}

	// Visits just the top level of the main statements; a var inside an if or while block does not
	// become a member here.
	bool FContentClassCompiler::DeclareMembers()
	{
		bool bDeclared = true;
		for (const FContentStatement& Statement : Script.Main)
		{
			const FVarStatement* Var = std::get_if<FVarStatement>(&Statement.Node);
			if (!Var)
			{
				continue;
			}
			if (!CheckNewName(Var->Name, Statement.Line, nullptr))
			{
				bDeclared = false;
				continue;
			}
			FString Message;
			FProperty* Member = CreatePropertyFromTypeText(Var->TypeText, {nullptr, Class, FName(Var->Name), -1, CPF_Edit | CPF_BlueprintVisible}, Message);
			if (!Member)
			{
				FaultyNames.Add(Var->Name);
				bDeclared = Fail(Statement.Line, Message);
				continue;
			}
			ClassBuilder->AddMember(Member);
			Members.Add(Var->Name, Member);
			MemberLines.Add(Var->Name, Statement.Line);
			if (Var->Initializer)
			{
				// The value needs storage of its own until FinishClass can copy it to the default
				// object. If the literal is faulty, the member stays declared, so later uses of it
				// still resolve.
				auto Value = std::make_unique<FPropertyValue>(Member);
				if (!ImportContentLiteral(Member, *Var->Initializer, Value->Get(), Message))
				{
					bDeclared = Fail(Statement.Line, Message);
					continue;
				}
				MemberDefaults.push_back({Member, std::move(Value)});
			}
		}
		return bDeclared;
	}

	// Builds signatures only. Bodies wait until all of them exist, so functions can call each
	// other in any order.
	bool FContentClassCompiler::DeclareFunctions()
	{
		bool bDeclared = true;
		for (const FContentFunction& Syntax : Script.Functions)
		{
			if (!CheckNewName(Syntax.Name, Syntax.Line, nullptr))
			{
				bDeclared = false;
				continue;
			}
			// The entry is registered before its parameters are checked, so CheckNewName also
			// refuses a parameter named like its own function.
			FFunctionEntry& Entry = Functions.emplace_back();
			Entry.Syntax = &Syntax;
			Entry.Builder = std::make_unique<FBuilder>(Class, *Syntax.Name);
			TMap<FString, int32> ParamLines;
			for (const FContentParam& Param : Syntax.Params)
			{
				if (ParamLines.Find(Param.Name))
				{
					bDeclared = Fail(Syntax.Line, FString::Printf(TEXT("function %s has two parameters named %s"), *Syntax.Name, *Param.Name));
					FaultyNames.Add(Syntax.Name);
					continue;
				}
				if (!CheckNewName(Param.Name, Syntax.Line, nullptr))
				{
					bDeclared = false;
					FaultyNames.Add(Syntax.Name);
					continue;
				}
				ParamLines.Add(Param.Name, Syntax.Line);
				FString Message;
				const EPropertyFlags Flags = CPF_Parm | (Param.bOutput ? CPF_OutParm : CPF_None);
				FProperty* Property = CreatePropertyFromTypeText(Param.TypeText, {nullptr, Entry.Builder->GetFunction(), FName(Param.Name), -1, Flags}, Message);
				if (!Property)
				{
					bDeclared = Fail(Syntax.Line, Message);
					FaultyNames.Add(Syntax.Name);
					FaultyNames.Add(Param.Name);
					continue;
				}
				Entry.Builder->Add(Property);
			}
		}
		return bDeclared;
	}

	// Parameters enter the scope as locals declared on the function's line, which is the line a
	// clash with them is reported against.
	bool FContentClassCompiler::CompileFunction(FFunctionEntry& Function)
	{
		FScope Scope;
		Scope.Builder = Function.Builder.get();
		for (FProperty* Param : ParamsOf(Function.Builder->GetFunction()))
		{
			Scope.Locals.Add(Param->GetName(), Param);
			Scope.LocalLines.Add(Param->GetName(), Function.Syntax->Line);
		}
		return CompileBlock(Function.Syntax->Body, Scope, true);
	}

	// The code is laid out as a jump to the dispatch table, the body, a return, then the table.
	// The table comes last because the number of resume points is known only once the body is
	// compiled.
	bool FContentClassCompiler::CompileUbergraph()
	{
		Ubergraph = std::make_unique<FBuilder>(Class, UContentScriptLibrary::UbergraphFunctionName, FUNC_UbergraphFunction);
		FProperty* EntryPoint = Ubergraph->AddParam<int32>(UContentScriptLibrary::EntryPointParamName);
		FScope Scope;
		Scope.Builder = Ubergraph.get();
		Scope.bUbergraph = true;
		const int32 Dispatch = Ubergraph->NewLabel();
		const int32 Body = Ubergraph->NewLabel();
		Ubergraph->Jump(Dispatch);
		Ubergraph->PlaceLabel(Body);
		const bool bCompiled = CompileBlock(Script.Main, Scope, true);
		// Without this return the end of the body would run on into the dispatch table and start
		// over.
		Ubergraph->Return();
		Ubergraph->PlaceLabel(Dispatch);
		for (size_t Index = 0; Index < Scope.ResumeLabels.size(); ++Index)
		{
			const int32 Next = Ubergraph->NewLabel();
			// Linkage 0 means the start, so resume labels count from 1. Entered with 2, the first
			// test fails and the second jumps to ResumeLabels[1]; entered with 0, no test matches
			// and the jump after the loop starts the body.
			const int32 Linkage = int32(Index) + 1;
			Ubergraph->JumpIfNot(FBuilder::Call(EqualInts, {Ubergraph->Var(EntryPoint), FBuilder::Int(Linkage)}), Next);
			Ubergraph->Jump(Scope.ResumeLabels[Index]);
			Ubergraph->PlaceLabel(Next);
		}
		Ubergraph->Jump(Body);
		return bCompiled;
	}

	UClass* FContentClassCompiler::FinishClass()
	{
		// The class must be complete before its default object is asked for, since the defaults
		// are written into that object's member storage.
		ClassBuilder->Finish();
		UObject* Defaults = Class->GetDefaultObject();
		for (const FMemberDefault& Default : MemberDefaults)
		{
			Default.Member->CopyCompleteValue(Default.Member->ContainerPtrToValuePtr(Defaults), Default.Value->Get());
		}
		MemberDefaults.clear();
		return Class;
	}
}

// Faults are collected in a list of their own, so that sorting and the limit per file leave
// earlier entries of OutErrors alone. On failure OutContent stays empty, because Compile fills it
// only after its error check.
bool CompileContentScript(const FContentScript& Script, FCompiledContent& OutContent, TArray<FContentError>& OutErrors)
{
	OutContent = FCompiledContent();
	TArray<FContentError> Errors;
	const bool bCompiled = ContentCompilation::FContentClassCompiler(Script, Errors).Compile(OutContent);
	AppendInLineOrder(Errors, OutErrors);
	return bCompiled && Errors.IsEmpty();
}
