#pragma once

#include "CoreMinimal.h"

#include <optional>
#include <variant>
#include <vector>

// The parsed form of a content file: the small text form of Blueprint graphs. One
// statement per line; blocks (function, struct, if, while) close with "end".

// A value written in a statement: a variable by name, or a literal in the engine's
// text import format ("text", 42, -1.5, true, None, EEnum::Value, (A=1,B="x")).
struct FContentExpr
{
	enum class EKind : uint8 { Variable, Literal };
	EKind Kind = EKind::Literal;
	FString Text;
	// Struct members read from the variable: Var.Progress.Percent is
	// {"Progress", "Percent"}.
	std::vector<FString> Members;

	bool IsVariable() const { return Kind == EKind::Variable; }
};

// "Var.Member.Member" as written.
inline FString FormatValuePath(const FString& Variable, const std::vector<FString>& Members)
{
	FString Path = Variable;
	for (const FString& Member : Members)
	{
		Path += TEXT(".") + Member;
	}
	return Path;
}

inline FString FormatValuePath(const FContentExpr& Expr)
{
	return FormatValuePath(Expr.Text, Expr.Members);
}

// A named pin of a call: "Name=value" feeds an input, "Name=>Variable" takes an output.
struct FContentArgument
{
	FString Name;
	bool bOutput = false;
	FContentExpr Value;
};

// The condition of if and while: a bool variable, optionally negated.
struct FContentCondition
{
	FString Variable;
	bool bNegated = false;
};

struct FContentStatement;
using FContentBlock = std::vector<FContentStatement>;

// var Name: Type [= literal]
struct FVarStatement
{
	FString Name;
	FString TypeText;
	std::optional<FString> Initializer;
};

// set Variable[.Member...] = value
struct FSetStatement
{
	FString Variable;
	std::vector<FString> Members;
	FContentExpr Value;
};

// call Class.Function(...), call Object.Function(...), call OwnFunction(...)
struct FCallStatement
{
	// A class or an object variable; empty for a function of this content file.
	FString Target;
	FString Function;
	std::vector<FContentArgument> Arguments;
};

// print value, value, ...
struct FPrintStatement
{
	std::vector<FContentExpr> Values;
};

struct FIfStatement
{
	FContentCondition Condition;
	FContentBlock Then;
	FContentBlock Else;
};

struct FWhileStatement
{
	FContentCondition Condition;
	FContentBlock Body;
};

// bind Object.Event -> Function
struct FBindStatement
{
	FString Object;
	FString Event;
	FString Function;
};

// wait 1.5s, or wait event Object.Event [timeout 30s]
struct FWaitStatement
{
	// The delay; for an event, the timeout (0: none).
	float Seconds = 0.0f;
	// Set for a wait on an event.
	FString Object;
	FString Event;

	bool IsEventWait() const { return !Event.IsEmpty(); }
};

struct FExitStatement
{
};

struct FContentStatement
{
	int32 Line = 0;
	std::variant<FVarStatement, FSetStatement, FCallStatement, FPrintStatement, FIfStatement, FWhileStatement,
		FBindStatement, FWaitStatement, FExitStatement> Node;
};

// function Name(Param: Type, out Result: Type) ... end
struct FContentParam
{
	FString Name;
	FString TypeText;
	bool bOutput = false;
};

struct FContentFunction
{
	int32 Line = 0;
	FString Name;
	std::vector<FContentParam> Params;
	FContentBlock Body;
};

// struct Name ... Member: Type ... end
struct FContentStructMember
{
	int32 Line = 0;
	FString Name;
	FString TypeText;
};

struct FContentStruct
{
	int32 Line = 0;
	FString Name;
	std::vector<FContentStructMember> Members;
};

struct FContentScript
{
	FString File;
	std::vector<FContentStruct> Structs;
	std::vector<FContentFunction> Functions;
	// The statements outside functions and structs: the graph that runs when the
	// content starts, the only place where a wait may stand.
	FContentBlock Main;
};
