#pragma once

// The compiler of one content file into a Blueprint class, shared by its parts:
// ContentCompiler.cpp (the class, its structs, variables and functions),
// ContentStatements.cpp (statements to bytecode) and ContentPins.cpp (calls,
// values and names).
#include "ContentCompiler.h"
#include "ContentTypes.h"

#include "UObject/ScriptBuilder.h"

#include <memory>
#include <optional>
#include <vector>

namespace ContentCompilation
{
	using FBuilder = FScriptFunctionBuilder;

	// How a parameter shows on a Blueprint node.
	enum class EPinKind : uint8
	{
		Input,      // by value or const reference
		ByRefInput, // UPARAM(ref): the caller's variable itself, which the function may change
		Output,
		Return,
	};

	EPinKind GetPinKind(const FProperty* Param);
	// The parameters of a function in order, the return value last.
	std::vector<FProperty*> ParamsOf(const UFunction* Function);
	bool IsSameType(const FProperty* A, const FProperty* B);
	// The bytecode constant for a value, for the kinds that have one of their size.
	std::optional<FScriptExpr> TypedConstant(const FProperty* Type, const void* Value);

	// One function being compiled: its builder and the names it declares.
	struct FScope
	{
		FBuilder* Builder = nullptr;
		TMap<FString, FProperty*> Locals;
		TMap<FString, int32> LocalLines;
		// The graph, where waits may stand; its resume points in order of linkage.
		bool bUbergraph = false;
		std::vector<int32> ResumeLabels;
	};

	// A variable in scope and how bytecode reaches it.
	struct FVariableRef
	{
		FProperty* Property = nullptr;
		FScriptExpr Access;
	};

	class FContentClassCompiler
	{
	public:
		FContentClassCompiler(const FContentScript& InScript, TArray<FContentError>& InErrors) : Script(InScript), Errors(InErrors) {}

		bool Compile(FCompiledContent& Out);

	private:
		struct FFunctionEntry
		{
			const FContentFunction* Syntax = nullptr;
			std::unique_ptr<FBuilder> Builder;
		};

		struct FMemberDefault
		{
			FProperty* Member = nullptr;
			std::unique_ptr<FPropertyValue> Value;
		};

		// Records the fault; false, so that callers can return it.
		bool Fail(int32 Line, const FString& Message)
		{
			Errors.Add(FContentError{Script.File, Line, Message});
			return false;
		}
		// A name whose declaration was faulty: statements that use it fail
		// without a fault of their own, which would only repeat the first.
		bool IsFaulty(const FString& Name) const { return FaultyNames.Contains(Name); }

		// Declarations (ContentCompiler.cpp).
		bool FindRuntime();
		bool DeclareClass();
		// A content struct is an editor-made struct (UUserDefinedStruct): its
		// members' stored names carry the editor's unique suffix, so each keeps
		// the spelling written (its authored name), whatever names came before.
		bool DeclareStructs();
		bool CheckNewName(const FString& Name, int32 Line, const FScope* Scope);
		// The graph's variables are the Blueprint's variables: members of the class,
		// visible in every function of the file, set to their initial values when the
		// object is made.
		bool DeclareMembers();
		bool DeclareFunctions();
		bool CompileFunction(FFunctionEntry& Function);
		// The graph starts at its dispatch, which jumps to the body for linkage 0
		// and behind the matching wait for every other linkage.
		bool CompileUbergraph();
		UClass* FinishClass();

		// Statements (ContentStatements.cpp).
		bool CompileBlock(const FContentBlock& Block, FScope& Scope, bool bTopLevel);
		bool CompileNode(const FVarStatement& Var, int32 Line, FScope& Scope, bool bTopLevel);
		bool CompileNode(const FSetStatement& Set, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FCallStatement& Call, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FPrintStatement& Print, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FIfStatement& If, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FWhileStatement& While, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FBindStatement& Bind, int32 Line, FScope& Scope, bool);
		// A wait ends this run of the graph; the latent action re-enters it at the
		// label placed behind the wait.
		bool CompileNode(const FWaitStatement& Wait, int32 Line, FScope& Scope, bool);
		bool CompileNode(const FExitStatement&, int32, FScope& Scope, bool);
		bool ConditionFor(const FContentCondition& Condition, int32 Line, const FScope& Scope, FScriptExpr& OutCondition);
		// Every Object.Event the graph waits for, so that their broadcasts are kept
		// from the moment the variable holds the object.
		void CollectWaitedEvents(const FContentBlock& Block);
		// After a statement that may have written Variable: listens to the events
		// waited for on it.
		void ListenToWaitedEvents(const FString& Variable, const FScope& Scope);
		bool ResolveEvent(const FString& ObjectName, const FString& EventName, int32 Line, const FScope& Scope, FVariableRef& OutSource, FMulticastDelegateProperty*& OutEvent);

		// Calls, values and names (ContentPins.cpp).
		bool ResolveCallee(const FCallStatement& Call, int32 Line, FScope& Scope, UFunction*& OutCallee, std::optional<FScriptExpr>& OutObject, FString& OutName);
		bool BindArguments(const FCallStatement& Call, int32 Line, FScope& Scope, UFunction* Callee, const FString& CalleeName,
			std::vector<FScriptExpr>& OutArguments, std::optional<FScriptExpr>& OutReturnTarget);
		// An output, or a by-reference input, bound to a variable of the same type.
		bool BindOutput(const FProperty* Pin, const FContentExpr& Variable, int32 Line, FScope& Scope, const FString& Where, FVariableRef& OutTarget);
		// The value for an input: a variable of a fitting type, one of this file's
		// functions for a delegate pin, or a literal of the pin's type.
		// Where prefixes messages ("Class.Function(Param): "), empty for a set.
		bool ValueFor(const FProperty* Pin, const FContentExpr& Expr, int32 Line, FScope& Scope, bool bAnyStruct, const FString& Where, FScriptExpr& OutValue);
		// A delegate member of the object, bound to its function when it is made.
		bool DelegateValue(const FDelegateProperty* Pin, const FFunctionEntry& Function, int32 Line, const FString& Where, FScriptExpr& OutValue);
		bool LiteralExpr(const FProperty* Type, const FString& Text, FScriptExpr& OutValue, int32 Line, const FString& Where);
		// An input left unconnected gets the default value of its type.
		bool DefaultValueFor(const FProperty* Pin, int32 Line, const FString& Where, FScriptExpr& OutValue);
		// An output left out writes into a member that nobody reads.
		bool UnboundOutput(const FProperty* Pin, int32 Line, const FString& Where, FScriptExpr& OutValue);
		// A bytecode constant where one fits the type, otherwise a member of the
		// class that holds the value (as the Blueprint compiler keeps literal
		// structs and arrays in the class's defaults).
		bool ConstantExpr(const FProperty* Type, std::unique_ptr<FPropertyValue> Value, int32 Line, const FString& Where, FScriptExpr& OutValue);
		FName NextHiddenName();
		// A member of the class, of Like's type, that no content names: it holds
		// a literal, or takes an output left unbound. False when content cannot
		// hold the type (a delegate output, an enum wider than a byte).
		bool AddHiddenMember(const FProperty* Like, int32 Line, const FString& Where, FProperty*& OutMember);
		bool FindVariable(const FString& Name, const FScope& Scope, FVariableRef& OutVariable) const;
		// Var.Member.Member: narrows a variable to a member of the struct it holds,
		// one member at a time.
		bool AccessMembers(const FString& Variable, const std::vector<FString>& MemberNames, int32 Line, FVariableRef& InOutVariable);
		// A variable, or a member of one, that a value names.
		bool RequireValue(const FString& Variable, const std::vector<FString>& MemberNames, int32 Line, const FScope& Scope, FVariableRef& OutVariable);
		bool RequireVariable(const FString& Name, int32 Line, const FScope& Scope, FVariableRef& OutVariable);
		const FFunctionEntry* FindFunction(const FString& Name) const;
		// What suggestions for a misspelt name draw on.
		TArray<FString> VariableNames(const FScope& Scope) const;
		TArray<FString> FunctionNames() const;
		// Whether a function of this file can receive what Signature passes: the
		// same parameter types in the same order, outputs where it has outputs.
		bool CheckHandler(const UFunction* Signature, const FFunctionEntry& Handler, const FString& What, int32 Line);

		const FContentScript& Script;
		TArray<FContentError>& Errors;
		TSet<FString> FaultyNames;

		// The runtime's nodes that statements compile to.
		UFunction* PrintValue = nullptr;
		UFunction* BindEvent = nullptr;
		UFunction* Delay = nullptr;
		UFunction* WaitForEvent = nullptr;
		UFunction* ListenForEvent = nullptr;
		UFunction* QuitGame = nullptr;
		UFunction* EqualInts = nullptr;

		UPackage* Package = nullptr;
		std::unique_ptr<FScriptClassBuilder> ClassBuilder;
		UClass* Class = nullptr;
		FProperty* CurrentLine = nullptr;
		// The Blueprint's variables by name, and the lines that declare them.
		TMap<FString, FProperty*> Members;
		TMap<FString, int32> MemberLines;
		std::vector<FFunctionEntry> Functions;
		std::unique_ptr<FBuilder> Ubergraph;
		// Initial values of members, written into the class defaults at the end.
		std::vector<FMemberDefault> MemberDefaults;
		std::vector<FContentDelegateBinding> DelegateBindings;
		int32 HiddenMemberCount = 0;
		// Object variable and event of each event wait of the graph.
		std::vector<std::pair<FString, FString>> WaitedEvents;
	};
}
