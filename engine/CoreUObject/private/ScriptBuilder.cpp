/*
 * Assembles script functions and classes in memory, so that code can be run by the bytecode
 * interpreter without a compiler. Expression helpers return self-contained byte fragments that
 * nest by appending one to another, and statement methods write fragments to the end of the
 * function's Script. Jumps go through labels: a jump stores a placeholder and Finish patches in
 * the real offset once the code is complete. Operands are raw memory images, so their widths and
 * order must match what the handlers in ScriptCore.cpp read back. Add properties before calling
 * Finish, which links the result.
 */
#include "UObject/ScriptBuilder.h"
#include "ObjectInternals.h"

namespace
{
	// Copies the value's bytes as they lie in memory, so T must be trivially copyable in practice
	// and have exactly the width the reader expects. Operands land at arbitrary offsets, hence the
	// memcpy instead of a typed store.
	template <typename T>
	void AppendBits(TArray<uint8>& Code, const T& Value)
	{
		const int32 At = Code.AddUninitialized(int32(sizeof(T)));
		FMemory::Memcpy(Code.GetData() + At, &Value, sizeof(T));
	}

	FScriptExpr Token(EExprToken Token)
	{
		FScriptExpr Expr;
		Expr.Code.Add(uint8(Token));
		return Expr;
	}

	template <typename T>
	FScriptExpr TokenWith(EExprToken Kind, const T& Operand)
	{
		FScriptExpr Expr = Token(Kind);
		AppendBits(Expr.Code, Operand);
		return Expr;
	}

	// Encodes an opcode followed by a pointer widened to ScriptPointerType. The pointer is only
	// stored, not dereferenced, which lets Call pass a function through the same helper.
	FScriptExpr VariableAccess(EExprToken Kind, FProperty* Variable)
	{
		return TokenWith(Kind, ScriptPointerType(reinterpret_cast<UPTRINT>(Variable)));
	}
}

FScriptFunctionBuilder::FScriptFunctionBuilder(UClass* Class, const TCHAR* Name, EFunctionFlags Flags)
	: OwnerClass(Class)
{
	Function = FObjectAllocator::ConstructReflectionObject<UFunction>(Class, FName(Name));
	FObjectAllocator::FixUpReflectionClasses();
	Function->FunctionFlags = Flags | FUNC_Public;
}

FProperty* FScriptFunctionBuilder::Add(FProperty* Property)
{
	Function->AddCppProperty(Property);
	// A parameter that has both the out and the const flag is a read-only reference, so it does
	// not mark the function as having outputs.
	if (Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ConstParm))
	{
		Function->FunctionFlags |= FUNC_HasOutParms;
	}
	return Property;
}

FScriptExpr FScriptFunctionBuilder::Local(FProperty* Variable) { return VariableAccess(EX_LocalVariable, Variable); }
FScriptExpr FScriptFunctionBuilder::OutLocal(FProperty* Variable) { return VariableAccess(EX_LocalOutVariable, Variable); }
FScriptExpr FScriptFunctionBuilder::Instance(FProperty* Variable) { return VariableAccess(EX_InstanceVariable, Variable); }

FScriptExpr FScriptFunctionBuilder::Var(FProperty* Variable) const
{
	// The return value is excluded because it lives in the function's own frame, from which
	// RunScript moves it out. Other out parameters need the opcode that looks up the caller's
	// address.
	const bool bOut = Variable->HasAllPropertyFlags(CPF_Parm | CPF_OutParm) && !Variable->HasAnyPropertyFlags(CPF_ReturnParm);
	return bOut ? OutLocal(Variable) : Local(Variable);
}

FScriptExpr FScriptFunctionBuilder::Self() { return Token(EX_Self); }
FScriptExpr FScriptFunctionBuilder::Int(int32 Value) { return TokenWith(EX_IntConst, Value); }
FScriptExpr FScriptFunctionBuilder::Int64(int64 Value) { return TokenWith(EX_Int64Const, Value); }
FScriptExpr FScriptFunctionBuilder::Float(float Value) { return TokenWith(EX_FloatConst, Value); }
FScriptExpr FScriptFunctionBuilder::Byte(uint8 Value) { return TokenWith(EX_ByteConst, Value); }
FScriptExpr FScriptFunctionBuilder::Bool(bool bValue) { return Token(bValue ? EX_True : EX_False); }
FScriptExpr FScriptFunctionBuilder::Name(FName Value) { return TokenWith(EX_NameConst, Value); }
FScriptExpr FScriptFunctionBuilder::NoObject() { return Token(EX_NoObject); }
FScriptExpr FScriptFunctionBuilder::Nothing() { return Token(EX_Nothing); }

FScriptExpr FScriptFunctionBuilder::Object(UObject* Value)
{
	// Null gets its own opcode instead of a constant with zero bits.
	return Value ? TokenWith(EX_ObjectConst, ScriptPointerType(reinterpret_cast<UPTRINT>(Value))) : NoObject();
}

FScriptExpr FScriptFunctionBuilder::String(const FString& Value)
{
	FScriptExpr Expr = Token(EX_UnicodeStringConst);
	for (int32 I = 0; I < Value.Len(); ++I)
	{
		AppendBits(Expr.Code, Value[I]);
	}
	// The zero character ends the literal, since no length is stored. "Hi" becomes the opcode, H,
	// i and 0.
	AppendBits(Expr.Code, TCHAR(0));
	return Expr;
}

FScriptExpr FScriptFunctionBuilder::Call(UFunction* Callee, std::initializer_list<FScriptExpr> Arguments)
{
	return Call(Callee, std::vector<FScriptExpr>(Arguments));
}

FScriptExpr FScriptFunctionBuilder::Call(UFunction* Callee, const std::vector<FScriptExpr>& Arguments)
{
	// A static callee uses EX_CallMath, which supplies the owning class's default object as
	// context; other callees run on the current object. A null callee is encoded as a zero pointer
	// and raises a script exception when the call executes.
	const bool bStatic = Callee && Callee->HasAnyFunctionFlags(FUNC_Static);
	FScriptExpr Expr = VariableAccess(bStatic ? EX_CallMath : EX_FinalFunction, reinterpret_cast<FProperty*>(Callee));
	for (const FScriptExpr& Argument : Arguments)
	{
		Expr.Code.Append(Argument.Code);
	}
	// The interpreter matches arguments to parameters by position and uses this marker to detect
	// too few or too many.
	Expr.Code.Add(uint8(EX_EndFunctionParms));
	return Expr;
}

// Struct must be an expression that leaves a variable address behind, such as Var or another
// StructMember, because the handler evaluates it for its address and not its value.
FScriptExpr FScriptFunctionBuilder::StructMember(FProperty* Member, const FScriptExpr& Struct)
{
	FScriptExpr Expr = VariableAccess(EX_StructMemberContext, Member);
	Expr.Code.Append(Struct.Code);
	return Expr;
}

FScriptExpr FScriptFunctionBuilder::CallOn(const FScriptExpr& Target, UFunction* Callee, const std::vector<FScriptExpr>& Arguments)
{
	const FScriptExpr Inner = Call(Callee, Arguments);
	FScriptExpr Expr = Token(EX_Context);
	Expr.Code.Append(Target.Code);
	// The skip count is the size of the call alone, so a null target can jump over it. With 8-byte
	// pointers, a call without arguments takes 1 + 8 + 1 = 10 bytes, and 10 is stored. The return
	// property follows, to let the handler reset the result when the call is skipped.
	AppendBits(Expr.Code, CodeSkipSizeType(Inner.Code.Num()));
	FProperty* ReturnProperty = Callee ? Callee->GetReturnProperty() : nullptr;
	AppendBits(Expr.Code, ScriptPointerType(reinterpret_cast<UPTRINT>(ReturnProperty)));
	Expr.Code.Append(Inner.Code);
	return Expr;
}

FScriptExpr FScriptFunctionBuilder::Raw(std::initializer_list<uint8> Bytes)
{
	FScriptExpr Expr;
	for (uint8 Byte : Bytes)
	{
		Expr.Code.Add(Byte);
	}
	return Expr;
}

void FScriptFunctionBuilder::Let(FProperty* Variable, const FScriptExpr& Value)
{
	Let(Var(Variable), Value);
}

void FScriptFunctionBuilder::Let(const FScriptExpr& Variable, const FScriptExpr& Value)
{
	Function->Script.Add(uint8(EX_Let));
	// ExecLet reads this property pointer and ignores it, so zero is enough, but the bytes must be
	// present to keep the following expressions aligned with the reader.
	AppendBits(Function->Script, ScriptPointerType(0));
	Emit(Variable);
	Emit(Value);
}

void FScriptFunctionBuilder::Statement(const FScriptExpr& Expression)
{
	Emit(Expression);
}

int32 FScriptFunctionBuilder::NewLabel()
{
	// A label is an index into LabelOffsets and holds INDEX_NONE until placed, so jumps may refer
	// to it before its position is known.
	LabelOffsets.push_back(INDEX_NONE);
	return int32(LabelOffsets.size()) - 1;
}

void FScriptFunctionBuilder::PlaceLabel(int32 Label)
{
	// Binds the label to whatever is emitted next, as an offset from the start of the script.
	LabelOffsets[size_t(Label)] = Function->Script.Num();
}

void FScriptFunctionBuilder::EmitJumpTarget(int32 Label)
{
	// The position must be recorded before the placeholder is appended. If the jump opcode sits at
	// offset 10, the recorded operand position is 11.
	PendingJumps.emplace_back(Function->Script.Num(), Label);
	AppendBits(Function->Script, CodeSkipSizeType(0));
}

void FScriptFunctionBuilder::Jump(int32 Label)
{
	Function->Script.Add(uint8(EX_Jump));
	EmitJumpTarget(Label);
}

void FScriptFunctionBuilder::JumpIfNot(const FScriptExpr& Condition, int32 Label)
{
	Function->Script.Add(uint8(EX_JumpIfNot));
	// The target comes before the condition because ExecJumpIfNot reads them in that order.
	EmitJumpTarget(Label);
	Emit(Condition);
}

void FScriptFunctionBuilder::Return()
{
	Function->Script.Add(uint8(EX_Return));
	// EX_Return is followed by an expression that the interpreter steps and discards. A return
	// value is delivered by assigning the return property beforehand.
	Function->Script.Add(uint8(EX_Nothing));
}

UFunction* FScriptFunctionBuilder::Finish()
{
	// Appending the closing return first guarantees that a label placed after the last statement
	// still points at an instruction inside the script.
	Return();
	Function->Script.Add(uint8(EX_EndOfScript));
	for (const auto& [CodeOffset, Label] : PendingJumps)
	{
		const int32 Target = LabelOffsets[size_t(Label)];
		check(Target != INDEX_NONE && "jump to a label that was never placed");
		const CodeSkipSizeType Offset = CodeSkipSizeType(Target);
		// Patching waits until here because forward jumps are only resolvable once every label is
		// placed. The operand is overwritten in place, so no offset shifts.
		FMemory::Memcpy(Function->Script.GetData() + CodeOffset, &Offset, sizeof(Offset));
	}
	Function->Link();
	if (OwnerClass)
	{
		OwnerClass->AddFunctionToFunctionMap(Function, Function->GetFName());
	}
	return Function;
}

FScriptClassBuilder::FScriptClassBuilder(UPackage* Package, const TCHAR* Name, UClass* SuperClass)
{
	Class = FObjectAllocator::ConstructReflectionObject<UClass>(Package, FName(Name));
	FObjectAllocator::FixUpReflectionClasses();
	Class->SetSuperStruct(SuperClass);
	Class->ClassFlags = CLASS_CompiledFromBlueprint;
}

FProperty* FScriptClassBuilder::AddMember(FProperty* Property)
{
	Class->AddCppProperty(Property);
	return Property;
}

UClass* FScriptClassBuilder::Finish()
{
	// Linking comes first, so that the default object is requested from a class whose members are
	// already laid out.
	Class->Link();
	Class->GetDefaultObject();
	return Class;
}
