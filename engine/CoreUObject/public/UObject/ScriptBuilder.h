#pragma once

#include "UObject/PropertyFactory.h"
#include "UObject/Script.h"

#include <initializer_list>
#include <vector>

// Assembles Blueprint functions (bytecode for the VM) and Blueprint classes from
// C++: what the Blueprint compiler produces from graphs. Tests and the host's
// content loader use it.

// One expression's bytecode.
struct FScriptExpr
{
	TArray<uint8> Code;
};

class FScriptFunctionBuilder
{
public:
	// A function on Class (a member of instances of Class) or, with bStatic, a
	// static one called on the class default object.
	FScriptFunctionBuilder(UClass* Class, const TCHAR* Name, EFunctionFlags Flags = FUNC_BlueprintCallable);

	// Parameters in order (Flags: CPF_OutParm for outputs), then locals.
	template <typename T>
	FProperty* AddParam(const TCHAR* Name, EPropertyFlags Flags = CPF_None) { return Add(CreatePropertyFor<T>({nullptr, Function, FName(Name), -1, Flags | CPF_Parm})); }
	template <typename T>
	FProperty* AddReturn() { return Add(CreatePropertyFor<T>({nullptr, Function, FName(TEXT("ReturnValue")), -1, CPF_Parm | CPF_OutParm | CPF_ReturnParm})); }
	template <typename T>
	FProperty* AddLocal(const TCHAR* Name) { return Add(CreatePropertyFor<T>({nullptr, Function, FName(Name), -1, CPF_None})); }
	// A property made elsewhere (e.g. from a type named in text).
	FProperty* Add(FProperty* Property);

	// Expressions.
	static FScriptExpr Local(FProperty* Variable);
	static FScriptExpr OutLocal(FProperty* Variable);
	static FScriptExpr Instance(FProperty* Variable);
	// The right access for a parameter or local of this function (out
	// parameters through their caller's variable).
	FScriptExpr Var(FProperty* Variable) const;
	static FScriptExpr Self();
	static FScriptExpr Int(int32 Value);
	static FScriptExpr Int64(int64 Value);
	static FScriptExpr Float(float Value);
	static FScriptExpr Byte(uint8 Value);
	static FScriptExpr Bool(bool bValue);
	static FScriptExpr String(const FString& Value);
	static FScriptExpr Name(FName Value);
	static FScriptExpr Object(UObject* Value);
	static FScriptExpr NoObject();
	static FScriptExpr Nothing();
	// A call: static functions through EX_CallMath, members on self.
	static FScriptExpr Call(UFunction* Callee, std::initializer_list<FScriptExpr> Arguments);
	static FScriptExpr Call(UFunction* Callee, const std::vector<FScriptExpr>& Arguments);
	// A member of a struct value that Struct (a variable, or a member of one) holds:
	// readable, and assignable like a variable.
	static FScriptExpr StructMember(FProperty* Member, const FScriptExpr& Struct);
	// A member function called on another object.
	static FScriptExpr CallOn(const FScriptExpr& Target, UFunction* Callee, const std::vector<FScriptExpr>& Arguments);
	// Raw bytes, for tests of malformed bytecode.
	static FScriptExpr Raw(std::initializer_list<uint8> Bytes);

	// Statements.
	void Let(FProperty* Variable, const FScriptExpr& Value);
	void Let(const FScriptExpr& Variable, const FScriptExpr& Value);
	void Statement(const FScriptExpr& Expression);
	// Jump targets: a label is placed once and may be jumped to before or after.
	int32 NewLabel();
	void PlaceLabel(int32 Label);
	void Jump(int32 Label);
	void JumpIfNot(const FScriptExpr& Condition, int32 Label);
	void Return();

	// Ends the script (EX_Return, EX_EndOfScript), lays out the frame and adds the
	// function to its class.
	UFunction* Finish();
	UFunction* GetFunction() const { return Function; }

private:
	void Emit(const FScriptExpr& Expression) { Function->Script.Append(Expression.Code); }
	void EmitJumpTarget(int32 Label);

	UFunction* Function;
	UClass* OwnerClass;
	std::vector<int32> LabelOffsets;
	std::vector<std::pair<int32, int32>> PendingJumps; // (code offset, label)
};

// A Blueprint class: a class derived from a native one, with members of its own.
class FScriptClassBuilder
{
public:
	FScriptClassBuilder(UPackage* Package, const TCHAR* Name, UClass* SuperClass);

	template <typename T>
	FProperty* AddMember(const TCHAR* Name, EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible)
	{
		return AddMember(CreatePropertyFor<T>({nullptr, Class, FName(Name), -1, Flags}));
	}
	FProperty* AddMember(FProperty* Property);
	UClass* GetClass() const { return Class; }
	// Lays out the members and makes the class default object.
	UClass* Finish();

private:
	UClass* Class;
};
