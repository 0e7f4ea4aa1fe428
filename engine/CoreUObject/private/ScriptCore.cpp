/*
 * Interprets script bytecode and carries calls between native code and script. ProcessEvent enters
 * from native code with a parameter block, while CallFunction enters from bytecode and evaluates
 * arguments out of the caller's code; script functions from both end up in RunScript and
 * ProcessInternal, which drive FFrame::Step. Step reads one opcode and dispatches through GNatives
 * to a handler, which consumes its operands and may step nested expressions. Handlers pass
 * variable addresses to each other through the frame's MostRecentPropertyAddress. Errors do not
 * unwind as C++ exceptions: they set a thread-local abort flag that Step and the loops test, until
 * the outermost call ends.
 */
#include "ObjectInternals.h"
#include "UObject/Stack.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	// Script exceptions: the message of the last one, and whether the script
	// running now must stop. The abort ends when the outermost call returns.
	struct FScriptState
	{
		// Counts nested native and script calls on this thread; zero means no script call is
		// active.
		int32 CallDepth = 0;
		// Counts steps over the whole outermost call, nested calls included, so splitting a loop
		// across functions does not extend its budget.
		int64 Instructions = 0;
		bool bAborted = false;
		// Outlives the abort flag, so the native caller can still collect the exception after the
		// call has returned.
		bool bExceptionPending = false;
		bool bPrintExceptions = true;
		FString LastMessage;
	};
	thread_local FScriptState ScriptState;

	// Bounds that turn runaway scripts into script exceptions instead of hangs.
	constexpr int32 MaxCallDepth = 250;
	// Counts expression steps, not statements: one assignment uses a step for itself, one for its
	// destination and at least one for its value.
	constexpr int64 MaxInstructionsPerCall = 10'000'000;

	// Marks one active call for its lifetime. Being a scope object, it restores the depth on each
	// early return as well.
	struct FScriptCallScope
	{
		FScriptCallScope()
		{
			// The post-increment yields 0 only for the outermost call, which starts a fresh
			// instruction budget.
			if (ScriptState.CallDepth++ == 0)
			{
				ScriptState.Instructions = 0;
			}
		}
		~FScriptCallScope()
		{
			if (--ScriptState.CallDepth == 0)
			{
				// Clearing the flag only at depth zero makes an error stop every enclosing script
				// call, not just the innermost one. The pending exception is left for
				// TakeScriptException.
				ScriptState.bAborted = false;
			}
		}
	};

	// Tests that Bytes more bytes can be read at the current position. Failure is not a silent
	// answer: it also raises a script exception, so call it only where code is really expected.
	bool HasCode(const FFrame& Stack, SIZE_T Bytes)
	{
		const TArray<uint8>& Script = Stack.Node->Script;
		const uint8* End = Script.GetData() + Script.Num();
		if (Stack.Code && Stack.Code >= Script.GetData() && Stack.Code + Bytes <= End)
		{
			return true;
		}
		FFrame::KismetExecutionMessage(TEXT("Bytecode ended early"));
		return false;
	}

	// Every property of a frame's function, initialised and destroyed with the frame.
	class FFrameMemory
	{
	public:
		explicit FFrameMemory(UFunction* InFunction) : Function(InFunction)
		{
			// An empty function still gets one byte, so the frame has a real address.
			const SIZE_T Size = SIZE_T(Function->GetPropertiesSize() > 0 ? Function->GetPropertiesSize() : 1);
			// aligned_alloc wants a size that is a multiple of the alignment, hence the rounding:
			// 20 bytes become (20 + 15) / 16 * 16 = 32.
			Data = static_cast<uint8*>(std::aligned_alloc(16, (Size + 15) / 16 * 16));
			FMemory::Memzero(Data, Size);
			for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
			{
				static_cast<FProperty*>(Field)->InitializeValue_InContainer(Data);
			}
		}
		~FFrameMemory()
		{
			// Destroys every property, parameters and locals alike, so anything the caller needs
			// must be moved out before this object goes out of scope.
			for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
			{
				static_cast<FProperty*>(Field)->DestroyValue_InContainer(Data);
			}
			std::free(Data);
		}
		// A copy would destroy the same values and free the same block twice.
		FFrameMemory(const FFrameMemory&) = delete;
		FFrameMemory& operator=(const FFrameMemory&) = delete;
		uint8* Get() const { return Data; }

	private:
		UFunction* Function;
		uint8* Data;
	};

	// Runs a script function whose frame is prepared; the return value, when the
	// caller wants it, is moved out of the frame (which is discarded next).
	void RunScript(UObject* Context, FFrame& Stack, void* Result)
	{
		Stack.Code = Stack.Node->Script.GetData();
		Context->ProcessInternal(Stack, Result);
		// After an abort the return property may never have been assigned, so the caller's result
		// is left as it was.
		if (Result && !ScriptState.bAborted)
		{
			if (FProperty* ReturnProperty = Stack.Node->GetReturnProperty())
			{
				ReturnProperty->MoveCompleteValue(Result, ReturnProperty->ContainerPtrToValuePtr(Stack.Locals));
			}
		}
	}

	// Static functions have no instance and run on the default object of their class. Without an
	// owning class the given context is used unchanged.
	UObject* DefaultContextFor(UFunction* Function, UObject* Context)
	{
		if (Function->HasAnyFunctionFlags(FUNC_Static))
		{
			if (UClass* Owner = Function->GetOuterUClass())
			{
				return Owner->GetDefaultObject();
			}
		}
		return Context;
	}

	// Calls Function from bytecode: arguments are evaluated from the caller's code.
	void CallFunction(UObject* Context, FFrame& Stack, void* Result, UFunction* Function)
	{
		if (!Function)
		{
			FFrame::KismetExecutionMessage(TEXT("Call of a missing function"));
			return;
		}
		// Tested before the scope is opened, so a call made at depth 250 is refused without
		// changing the depth.
		if (ScriptState.CallDepth >= MaxCallDepth)
		{
			FFrame::KismetExecutionMessage(TEXT("Infinite script recursion detected"));
			return;
		}
		FScriptCallScope Scope;
		if (Function->HasAnyFunctionFlags(FUNC_Native))
		{
			Stack.CurrentNativeFunction = Function;
			// Native functions fetch their own arguments from the caller's frame through
			// StepCompiledIn and close the list with Finish, so no new frame is built here.
			Function->Invoke(Context, Stack, Result);
			return;
		}
		FFrameMemory Memory(Function);
		FFrame NewStack(Context, Function, Memory.Get(), &Stack, Function->ChildProperties);
		// The records live on this function's stack, which outlasts the script run that uses them.
		// The extra element keeps the allocation from being empty.
		FOutParmRec* OutRecords = static_cast<FOutParmRec*>(alloca(sizeof(FOutParmRec) * (Function->NumParms + 1)));
		// LastOut points at the link to fill next, so records are appended in declaration order
		// without a search.
		FOutParmRec** LastOut = &NewStack.OutParms;
		int32 OutCount = 0;
		for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			if (!Property->HasAnyPropertyFlags(CPF_Parm) || Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				continue;
			}
			if (!HasCode(Stack, 1) || *Stack.Code == EX_EndFunctionParms)
			{
				FFrame::KismetExecutionMessage(TEXT("Too few arguments in a function call"));
				return;
			}
			uint8* Local = Property->ContainerPtrToValuePtr<uint8>(NewStack.Locals);
			// Cleared for each argument, so that an address left by the previous one is not taken
			// for this one's.
			Stack.MostRecentPropertyAddress = nullptr;
			// Arguments belong to the caller: they are evaluated on Stack.Object, not on the
			// object being called. In A calling B.F(X), X is read from A.
			Stack.Step(Stack.Object, Local);
			if (Property->HasAnyPropertyFlags(CPF_OutParm))
			{
				FOutParmRec* Out = &OutRecords[OutCount++];
				Out->Property = Property;
				// Binds the out parameter to the caller's variable, so writes in the callee reach
				// it directly. An argument that is no variable, such as a constant, leaves no
				// address, and writes then go to the callee's own copy.
				Out->PropAddr = Stack.MostRecentPropertyAddress ? Stack.MostRecentPropertyAddress : Local;
				Out->NextOutParm = nullptr;
				*LastOut = Out;
				LastOut = &Out->NextOutParm;
			}
			if (ScriptState.bAborted)
			{
				return;
			}
		}
		// The increment steps over the marker, leaving the caller's code at whatever follows the
		// call.
		if (!HasCode(Stack, 1) || *Stack.Code++ != EX_EndFunctionParms)
		{
			FFrame::KismetExecutionMessage(TEXT("Too many arguments in a function call"));
			return;
		}
		RunScript(Context, NewStack, Result);
	}

	// --- Bytecode handlers ---

	void ExecUnknown(UObject*, FFrame& Stack, void*)
	{
		// Step has already moved past the opcode, so the offending byte is the one before Code.
		FFrame::KismetExecutionMessage(*FString::Printf(TEXT("Unknown bytecode 0x%02x"), int32(Stack.Code[-1])));
	}

	// Shared by the variable opcodes, which differ only in the container they pass. It always
	// publishes the address and copies the value only if Result is set; a null Result is how
	// assignments and struct access ask for the location alone.
	void ReadVariable(FFrame& Stack, void* Result, uint8* Container)
	{
		FProperty* Property = Stack.ReadPointer<FProperty>();
		if (!Property || !Container)
		{
			FFrame::KismetExecutionMessage(TEXT("Variable access without a variable"));
			return;
		}
		Stack.MostRecentProperty = Property;
		Stack.MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Container);
		if (Result)
		{
			Property->CopyCompleteValueToScriptVM(Result, Stack.MostRecentPropertyAddress);
		}
	}

	void ExecLocalVariable(UObject*, FFrame& Stack, void* Result)
	{
		ReadVariable(Stack, Result, Stack.Locals);
	}

	void ExecInstanceVariable(UObject* Context, FFrame& Stack, void* Result)
	{
		ReadVariable(Stack, Result, reinterpret_cast<uint8*>(Context));
	}

	// Reads the same property from the class default object instead of the instance.
	void ExecDefaultVariable(UObject* Context, FFrame& Stack, void* Result)
	{
		UObject* Defaults = Context && Context->GetClass() ? Context->GetClass()->GetDefaultObject() : nullptr;
		ReadVariable(Stack, Result, reinterpret_cast<uint8*>(Defaults));
	}

	void ExecLocalOutVariable(UObject*, FFrame& Stack, void* Result)
	{
		FProperty* Property = Stack.ReadPointer<FProperty>();
		if (!Property)
		{
			FFrame::KismetExecutionMessage(TEXT("Variable access without a variable"));
			return;
		}
		FOutParmRec* Out = Stack.FindOutParm(Property);
		Stack.MostRecentProperty = Property;
		// Uses the caller's storage when the parameter was bound to it, otherwise the slot in this
		// frame.
		Stack.MostRecentPropertyAddress = Out ? Out->PropAddr : Property->ContainerPtrToValuePtr<uint8>(Stack.Locals);
		if (Result)
		{
			Property->CopyCompleteValueToScriptVM(Result, Stack.MostRecentPropertyAddress);
		}
	}

	// The struct expression is stepped for its address only, so that the member can
	// be read or assigned in place.
	void ExecStructMemberContext(UObject* Context, FFrame& Stack, void* Result)
	{
		FProperty* Member = Stack.ReadPointer<FProperty>();
		Stack.MostRecentPropertyAddress = nullptr;
		Stack.MostRecentProperty = nullptr;
		// The null Result keeps the whole struct from being copied. For member Y of local S, this
		// step publishes the address of S, and Y's offset is then applied to it.
		Stack.Step(Context, nullptr);
		uint8* Struct = Stack.MostRecentPropertyAddress;
		if (!Member || !Struct)
		{
			// If the inner expression already failed, its message is kept instead of being
			// replaced by this vaguer one.
			if (!FFrame::IsScriptAborted())
			{
				FFrame::KismetExecutionMessage(TEXT("Struct member access without a struct"));
			}
			return;
		}
		Stack.MostRecentProperty = Member;
		Stack.MostRecentPropertyAddress = Member->ContainerPtrToValuePtr<uint8>(Struct);
		if (Result)
		{
			Member->CopyCompleteValueToScriptVM(Result, Stack.MostRecentPropertyAddress);
		}
	}

	void ExecLet(UObject* Context, FFrame& Stack, void*)
	{
		(void)Stack.ReadPointer<FProperty>();
		Stack.MostRecentPropertyAddress = nullptr;
		Stack.MostRecentProperty = nullptr;
		Stack.Step(Context, nullptr);
		// Saved now because evaluating the value may read other variables and overwrite the
		// recorded address.
		uint8* Target = Stack.MostRecentPropertyAddress;
		if (!Target)
		{
			if (!FFrame::IsScriptAborted())
			{
				FFrame::KismetExecutionMessage(TEXT("Assignment to something that is not a variable"));
			}
			return;
		}
		// The value expression writes straight into the variable with no conversion, so it must
		// produce the variable's exact type: EX_IntConst, for example, stores four bytes here.
		Stack.Step(Context, Target);
	}

	void ExecLetBool(UObject* Context, FFrame& Stack, void*)
	{
		Stack.MostRecentPropertyAddress = nullptr;
		Stack.MostRecentProperty = nullptr;
		Stack.Step(Context, nullptr);
		uint8* Target = Stack.MostRecentPropertyAddress;
		FBoolProperty* BoolProperty = CastField<FBoolProperty>(Stack.MostRecentProperty);
		// The value goes through a temporary and SetPropertyValue because a boolean property may
		// be a single bit within a byte, which a plain bool write would overwrite.
		bool bValue = false;
		Stack.Step(Context, &bValue);
		if (!Target || !BoolProperty)
		{
			FFrame::KismetExecutionMessage(TEXT("Boolean assignment to something that is not a boolean variable"));
			return;
		}
		BoolProperty->SetPropertyValue(Target, bValue);
	}

	void ExecSelf(UObject* Context, FFrame&, void* Result)
	{
		if (Result)
		{
			*static_cast<UObject**>(Result) = Context;
		}
	}

	void ExecContext(UObject* Context, FFrame& Stack, void* Result, bool bFailSilent)
	{
		UObject* NewContext = nullptr;
		Stack.Step(Context, &NewContext);
		// Both operands are read before the target is tested, since they precede the call in the
		// code on either path.
		const CodeSkipSizeType Skip = Stack.ReadCodeSkipCount();
		FProperty* ResultProperty = Stack.ReadPointer<FProperty>();
		if (IsValid(NewContext))
		{
			Stack.Step(NewContext, Result);
			return;
		}
		if (!bFailSilent)
		{
			FFrame::KismetExecutionMessage(TEXT("Accessed None trying to call a function"));
		}
		// Skip is relative to this point, unlike jump offsets, which count from the start of the
		// script. It moves past the call without evaluating its arguments.
		Stack.Code += Skip;
		if (Result && ResultProperty)
		{
			// Gives the result a default value, so that a silently skipped call does not leave it
			// undefined to the expression using it.
			ResultProperty->InitializeValue(Result);
		}
	}

	void ExecContextLoud(UObject* Context, FFrame& Stack, void* Result) { ExecContext(Context, Stack, Result, false); }
	void ExecContextSilent(UObject* Context, FFrame& Stack, void* Result) { ExecContext(Context, Stack, Result, true); }

	void ExecFinalFunction(UObject* Context, FFrame& Stack, void* Result)
	{
		UFunction* Function = Stack.ReadPointer<UFunction>();
		CallFunction(Context, Stack, Result, Function);
	}

	void ExecCallMath(UObject*, FFrame& Stack, void* Result)
	{
		UFunction* Function = Stack.ReadPointer<UFunction>();
		// The context passed in is ignored: the function runs on its owning class's default
		// object.
		CallFunction(Function ? DefaultContextFor(Function, nullptr) : nullptr, Stack, Result, Function);
	}

	void ExecVirtualFunction(UObject* Context, FFrame& Stack, void* Result)
	{
		const FName Name = Stack.ReadName();
		// Looked up by name on the actual object at run time, so an override in a derived class
		// can be chosen, whereas ExecFinalFunction calls the exact function stored in the code.
		UFunction* Function = Context ? Context->FindFunction(Name) : nullptr;
		if (!Function)
		{
			FFrame::KismetExecutionMessage(*FString::Printf(TEXT("Unknown function %s"), *Name.ToString()));
			return;
		}
		CallFunction(Context, Stack, Result, Function);
	}

	// Constants may be stepped without a destination, so a null Result discards the value. T is
	// named explicitly by callers because it fixes how many bytes are written.
	template <typename T>
	void WriteResult(void* Result, const T& Value)
	{
		if (Result)
		{
			*static_cast<T*>(Result) = Value;
		}
	}

	void ExecIntConst(UObject*, FFrame& Stack, void* Result) { WriteResult<int32>(Result, Stack.ReadInt()); }
	void ExecFloatConst(UObject*, FFrame& Stack, void* Result) { WriteResult<float>(Result, Stack.ReadFloat()); }
	void ExecByteConst(UObject*, FFrame& Stack, void* Result) { WriteResult<uint8>(Result, HasCode(Stack, 1) ? Stack.ReadByte() : 0); }
	// A compact form: one byte in the code, widened to a full int32 in the result.
	void ExecIntConstByte(UObject*, FFrame& Stack, void* Result) { WriteResult<int32>(Result, HasCode(Stack, 1) ? Stack.ReadByte() : 0); }
	void ExecIntZero(UObject*, FFrame&, void* Result) { WriteResult<int32>(Result, 0); }
	void ExecIntOne(UObject*, FFrame&, void* Result) { WriteResult<int32>(Result, 1); }
	void ExecTrue(UObject*, FFrame&, void* Result) { WriteResult<bool>(Result, true); }
	void ExecFalse(UObject*, FFrame&, void* Result) { WriteResult<bool>(Result, false); }
	void ExecNoObject(UObject*, FFrame&, void* Result) { WriteResult<UObject*>(Result, nullptr); }
	void ExecObjectConst(UObject*, FFrame& Stack, void* Result) { WriteResult<UObject*>(Result, Stack.ReadPointer<UObject>()); }
	void ExecNameConst(UObject*, FFrame& Stack, void* Result) { WriteResult<FName>(Result, Stack.ReadName()); }
	// Reuses the eight-byte pointer read; the bits are the same whatever the sign.
	void ExecInt64Const(UObject*, FFrame& Stack, void* Result) { WriteResult<int64>(Result, int64(Stack.ReadPointerBits())); }
	void ExecUInt64Const(UObject*, FFrame& Stack, void* Result) { WriteResult<uint64>(Result, Stack.ReadPointerBits()); }

	void ExecStringConst(UObject*, FFrame& Stack, void* Result)
	{
		FString Value;
		while (HasCode(Stack, 1) && *Stack.Code)
		{
			// Goes through uint8 so that a byte above 127 becomes a character in the range 128 to
			// 255 and is not sign-extended.
			Value.AppendChar(TCHAR(uint8(*Stack.Code++)));
		}
		if (HasCode(Stack, 1))
		{
			// Steps over the terminating zero, which would otherwise be executed as the next
			// opcode.
			++Stack.Code;
		}
		WriteResult<FString>(Result, Value);
	}

	void ExecUnicodeStringConst(UObject*, FFrame& Stack, void* Result)
	{
		FString Value;
		for (;;)
		{
			if (!HasCode(Stack, 2))
			{
				return;
			}
			TCHAR C;
			FMemory::Memcpy(&C, Stack.Code, sizeof(C));
			Stack.Code += sizeof(C);
			if (!C)
			{
				break;
			}
			Value.AppendChar(C);
		}
		WriteResult<FString>(Result, Value);
	}

	void ExecJump(UObject*, FFrame& Stack, void*)
	{
		const CodeSkipSizeType Offset = Stack.ReadCodeSkipCount();
		// An offset equal to the script's length is refused too, since no instruction starts
		// there.
		if (Offset >= CodeSkipSizeType(Stack.Node->Script.Num()))
		{
			FFrame::KismetExecutionMessage(TEXT("Jump outside the function"));
			return;
		}
		Stack.Code = Stack.Node->Script.GetData() + Offset;
	}

	void ExecJumpIfNot(UObject* Context, FFrame& Stack, void*)
	{
		const CodeSkipSizeType Offset = Stack.ReadCodeSkipCount();
		bool bValue = false;
		Stack.Step(Context, &bValue);
		// An aborted condition leaves bValue false, so the abort test keeps a failure from being
		// taken as a reason to jump.
		if (!bValue && !FFrame::IsScriptAborted())
		{
			if (Offset >= CodeSkipSizeType(Stack.Node->Script.Num()))
			{
				FFrame::KismetExecutionMessage(TEXT("Jump outside the function"));
				return;
			}
			Stack.Code = Stack.Node->Script.GetData() + Offset;
		}
	}

	void ExecNothing(UObject*, FFrame&, void*) {}

	void ExecEndFunctionParms(UObject*, FFrame&, void*)
	{
		// CallFunction and FFrame::Finish consume this marker themselves, so it is only dispatched
		// when it stands where an expression was expected.
		FFrame::KismetExecutionMessage(TEXT("End of arguments outside a function call"));
	}

	// Its constructor fills the dispatch table during static initialisation, so no script can run
	// before that has happened.
	struct FNativesInitializer
	{
		FNativesInitializer()
		{
			for (FNativeOpcode& Handler : GNatives)
			{
				// Every slot gets a handler first, so opcodes not assigned below raise a script
				// exception instead of calling a null pointer.
				Handler = &ExecUnknown;
			}
			GNatives[EX_LocalVariable] = &ExecLocalVariable;
			GNatives[EX_InstanceVariable] = &ExecInstanceVariable;
			GNatives[EX_DefaultVariable] = &ExecDefaultVariable;
			GNatives[EX_LocalOutVariable] = &ExecLocalOutVariable;
			GNatives[EX_Let] = &ExecLet;
			GNatives[EX_StructMemberContext] = &ExecStructMemberContext;
			GNatives[EX_LetBool] = &ExecLetBool;
			GNatives[EX_Self] = &ExecSelf;
			GNatives[EX_Context] = &ExecContextLoud;
			GNatives[EX_Context_FailSilent] = &ExecContextSilent;
			GNatives[EX_FinalFunction] = &ExecFinalFunction;
			// The local variants share the handlers of the general ones, as their operands are
			// read the same way.
			GNatives[EX_LocalFinalFunction] = &ExecFinalFunction;
			GNatives[EX_CallMath] = &ExecCallMath;
			GNatives[EX_VirtualFunction] = &ExecVirtualFunction;
			GNatives[EX_LocalVirtualFunction] = &ExecVirtualFunction;
			GNatives[EX_IntConst] = &ExecIntConst;
			GNatives[EX_FloatConst] = &ExecFloatConst;
			GNatives[EX_ByteConst] = &ExecByteConst;
			GNatives[EX_IntConstByte] = &ExecIntConstByte;
			GNatives[EX_IntZero] = &ExecIntZero;
			GNatives[EX_IntOne] = &ExecIntOne;
			GNatives[EX_True] = &ExecTrue;
			GNatives[EX_False] = &ExecFalse;
			GNatives[EX_NoObject] = &ExecNoObject;
			GNatives[EX_ObjectConst] = &ExecObjectConst;
			GNatives[EX_NameConst] = &ExecNameConst;
			GNatives[EX_Int64Const] = &ExecInt64Const;
			GNatives[EX_UInt64Const] = &ExecUInt64Const;
			GNatives[EX_StringConst] = &ExecStringConst;
			GNatives[EX_UnicodeStringConst] = &ExecUnicodeStringConst;
			GNatives[EX_Jump] = &ExecJump;
			GNatives[EX_JumpIfNot] = &ExecJumpIfNot;
			GNatives[EX_Nothing] = &ExecNothing;
			GNatives[EX_EndFunctionParms] = &ExecEndFunctionParms;
		}
	};
}

FNativeOpcode GNatives[EX_Max + 1];
static FNativesInitializer NativesInitializer;

// FFrame ------------------------------------------------------------------------------------

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame, FField* InPropertyChainForCompiledIn)
	: Node(InNode)
	, Object(InObject)
	, Code(InNode && InNode->Script.Num() ? InNode->Script.GetData() : nullptr)
	, Locals(static_cast<uint8*>(InLocals))
	, PreviousFrame(InPreviousFrame)
	, PropertyChainForCompiledIn(InPropertyChainForCompiledIn)
{
}

void FFrame::Step(UObject* Context, void* Result)
{
	// Once aborted, each further step is a no-op that leaves Result and Code untouched. This is
	// how an error deep inside an expression drains out through the handlers above it.
	if (ScriptState.bAborted || !HasCode(*this, 1))
	{
		return;
	}
	// Counted per opcode, so loops are caught without any check in the jump handlers.
	if (++ScriptState.Instructions > MaxInstructionsPerCall)
	{
		KismetExecutionMessage(TEXT("Runaway loop detected"));
		return;
	}
	// Code is advanced before dispatch, so a handler starts at its first operand and must consume
	// exactly its own bytes.
	const uint8 Token = *Code++;
	GNatives[Token](Context, *this, Result);
}

// Only the address is recorded: the property stays whatever the caller left there,
// so a native call gives a wildcard pin no property to resolve.
void FFrame::StepExplicitProperty(void* Result, FProperty* Property)
{
	if (Property->HasAnyPropertyFlags(CPF_OutParm))
	{
		// An out parameter is resolved through its record, so a native function receives the
		// caller's storage.
		FOutParmRec* Out = FindOutParm(Property);
		MostRecentPropertyAddress = Out ? Out->PropAddr : Property->ContainerPtrToValuePtr<uint8>(Locals);
	}
	else
	{
		MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	}
	if (Result)
	{
		Property->CopyCompleteValueToScriptVM(Result, MostRecentPropertyAddress);
	}
}

void FFrame::StepCompiledIn(void* Result)
{
	// A frame with code takes its next argument from the caller's bytecode; one without, as set up
	// by ProcessEvent, walks the function's properties through the parameter block.
	if (Code)
	{
		// The marker is left unread, because stepping it would report a stray marker and not the
		// missing argument.
		if (HasCode(*this, 1) && *Code == EX_EndFunctionParms)
		{
			KismetExecutionMessage(TEXT("Too few arguments in a native function call"));
			return;
		}
		Step(Object, Result);
		return;
	}
	FProperty* Property = static_cast<FProperty*>(PropertyChainForCompiledIn);
	if (!Property)
	{
		KismetExecutionMessage(TEXT("The parameter block does not match the function"));
		return;
	}
	// Advanced once per argument, so native code must fetch its parameters in declaration order.
	PropertyChainForCompiledIn = Property->Next;
	StepExplicitProperty(Result, Property);
}

// Fetches an argument by reference: returns the variable's own address if the argument is one, and
// otherwise evaluates it into TemporaryBuffer and returns that. The buffer must therefore hold an
// initialised value of the right type and outlive the use of the result.
uint8* FFrame::StepCompiledInPlace(void* TemporaryBuffer)
{
	MostRecentPropertyAddress = nullptr;
	bool bReadsVariable = !Code;
	if (Code && HasCode(*this, 1))
	{
		// Only peeks at the opcode; StepCompiledIn still has to read it.
		const uint8 Token = *Code;
		bReadsVariable = Token == EX_LocalVariable || Token == EX_InstanceVariable || Token == EX_DefaultVariable || Token == EX_LocalOutVariable;
	}
	// For a variable the null Result avoids a copy, since only the address is wanted.
	StepCompiledIn(bReadsVariable ? nullptr : TemporaryBuffer);
	return bReadsVariable && MostRecentPropertyAddress ? MostRecentPropertyAddress : static_cast<uint8*>(TemporaryBuffer);
}

// Closes a native function's argument list. Without it the end marker would remain in the caller's
// code and be executed next.
void FFrame::Finish()
{
	if (Code && !ScriptState.bAborted)
	{
		// HasCode can itself abort, which is why the flag is tested again below: the first message
		// is then not replaced by a second.
		if (HasCode(*this, 1) && *Code == EX_EndFunctionParms)
		{
			++Code;
		}
		else if (!ScriptState.bAborted)
		{
			KismetExecutionMessage(TEXT("Too many arguments in a native function call"));
		}
	}
}

int32 FFrame::ReadInt()
{
	int32 Value = 0;
	// The readers share one pattern: on truncated code they raise the exception, return a zero or
	// default value and do not advance. Operands are unaligned, so they are copied out bytewise.
	if (HasCode(*this, sizeof(Value)))
	{
		FMemory::Memcpy(&Value, Code, sizeof(Value));
		Code += sizeof(Value);
	}
	return Value;
}

float FFrame::ReadFloat()
{
	float Value = 0.0f;
	if (HasCode(*this, sizeof(Value)))
	{
		FMemory::Memcpy(&Value, Code, sizeof(Value));
		Code += sizeof(Value);
	}
	return Value;
}

uint64 FFrame::ReadPointerBits()
{
	uint64 Value = 0;
	if (HasCode(*this, sizeof(Value)))
	{
		FMemory::Memcpy(&Value, Code, sizeof(Value));
		Code += sizeof(Value);
	}
	return Value;
}

FName FFrame::ReadName()
{
	FName Value;
	if (HasCode(*this, sizeof(Value)))
	{
		// Restores the raw bytes written by the builder's name constant; the cast to void* states
		// that overwriting a class object this way is intended.
		FMemory::Memcpy(static_cast<void*>(&Value), Code, sizeof(Value));
		Code += sizeof(Value);
	}
	return Value;
}

CodeSkipSizeType FFrame::ReadCodeSkipCount()
{
	CodeSkipSizeType Value = 0;
	if (HasCode(*this, sizeof(Value)))
	{
		FMemory::Memcpy(&Value, Code, sizeof(Value));
		Code += sizeof(Value);
	}
	return Value;
}

FOutParmRec* FFrame::FindOutParm(const FProperty* Property) const
{
	// A linear search by property identity. A null answer is normal and makes the callers fall
	// back to the frame's own storage.
	for (FOutParmRec* Out = OutParms; Out; Out = Out->NextOutParm)
	{
		if (Out->Property == Property)
		{
			return Out;
		}
	}
	return nullptr;
}

void FFrame::KismetExecutionMessage(const TCHAR* Message, int32 Verbosity, FName WarningId)
{
	(void)Verbosity;
	(void)WarningId;
	// Only the latest message is kept, so a later exception replaces one that was not collected.
	ScriptState.LastMessage = Message;
	ScriptState.bExceptionPending = true;
	// Outside any call there is nothing to stop, and no scope would ever clear the flag, so it is
	// set only while a call is active.
	ScriptState.bAborted = ScriptState.CallDepth > 0;
	if (ScriptState.bPrintExceptions)
	{
		std::fprintf(stderr, "Script exception: %s\n", FTCHARToUTF8(Message).Get());
	}
}

void FFrame::SetPrintScriptExceptions(bool bPrint)
{
	ScriptState.bPrintExceptions = bPrint;
}

bool FFrame::TakeScriptException(FString* OutMessage)
{
	const bool bPending = ScriptState.bExceptionPending;
	if (OutMessage && bPending)
	{
		*OutMessage = ScriptState.LastMessage;
	}
	// Taking an exception clears it, so a second call returns false. OutMessage is left untouched
	// when nothing is pending.
	ScriptState.bExceptionPending = false;
	return bPending;
}

bool FFrame::IsScriptAborted()
{
	return ScriptState.bAborted;
}

bool FFrame::IsScriptRunning()
{
	return ScriptState.CallDepth > 0;
}

// Functions and events ----------------------------------------------------------------------

void UFunction::Invoke(UObject* Object, FFrame& Stack, void* Result)
{
	// Reached by a function flagged native that has no function bound to it.
	if (!Func)
	{
		FFrame::KismetExecutionMessage(*FString::Printf(TEXT("Function %s has no native code"), *GetName()));
		return;
	}
	Func(Object, Stack, Result);
}

void UObject::ProcessInternal(FFrame& Stack, void* Result)
{
	(void)Result;
	// Runs statements until a return or the end marker. The result pointer is null because a
	// statement's value has no receiver; the function's return value goes through its return
	// property, which RunScript reads.
	while (!ScriptState.bAborted && HasCode(Stack, 1) && *Stack.Code != EX_Return && *Stack.Code != EX_EndOfScript)
	{
		Stack.Step(this, nullptr);
	}
	// EX_Return carries one expression, which is stepped and discarded. EX_EndOfScript carries
	// none, so the loop's end needs nothing more.
	if (!ScriptState.bAborted && HasCode(Stack, 1) && *Stack.Code++ == EX_Return)
	{
		Stack.Step(this, nullptr);
	}
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function)
	{
		FFrame::KismetExecutionMessage(TEXT("ProcessEvent without a function"));
		return;
	}
	UObject* Context = DefaultContextFor(Function, this);
	// An invalid object ends the call quietly, with no exception raised and the parameter block
	// unchanged.
	if (!IsValid(Context))
	{
		return;
	}
	// When native code called from script comes through here again, the scope nests, so an error
	// inside also stops the outer script.
	FScriptCallScope Scope;
	uint8* Block = static_cast<uint8*>(Parms);
	// MAX_uint16 as offset means that the function returns nothing.
	void* ReturnAddress = (Block && Function->ReturnValueOffset != MAX_uint16) ? Block + Function->ReturnValueOffset : nullptr;

	// Out parameters (and const references) refer straight into the caller's
	// block; the return value is copied there when the function ends.
	FOutParmRec* OutRecords = static_cast<FOutParmRec*>(alloca(sizeof(FOutParmRec) * (Function->NumParms + 1)));
	FOutParmRec* OutList = nullptr;
	FOutParmRec** LastOut = &OutList;
	int32 OutCount = 0;
	if (Block)
	{
		for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			// The return value gets no record; it is handled through ReturnAddress.
			if (Property->HasAllPropertyFlags(CPF_Parm | CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				FOutParmRec* Out = &OutRecords[OutCount++];
				Out->Property = Property;
				Out->PropAddr = Property->ContainerPtrToValuePtr<uint8>(Block);
				Out->NextOutParm = nullptr;
				*LastOut = Out;
				LastOut = &Out->NextOutParm;
			}
		}
	}

	if (Function->HasAnyFunctionFlags(FUNC_Native))
	{
		// A native function reads its parameters directly from the block, so without one there is
		// nothing to read them from.
		if (!Block && Function->NumParms > 0)
		{
			FFrame::KismetExecutionMessage(TEXT("ProcessEvent without the parameter block the function needs"));
			return;
		}
		FFrame Stack(Context, Function, Block, nullptr, Function->ChildProperties);
		// Null code is what switches StepCompiledIn and Finish to reading from the block, whatever
		// the function's Script holds.
		Stack.Code = nullptr;
		Stack.OutParms = OutList;
		Function->Invoke(Context, Stack, ReturnAddress);
		return;
	}

	// A script function gets its own frame with copies of the inputs.
	FFrameMemory Memory(Function);
	if (Block)
	{
		for (FField* Field = Function->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			// Out parameters are not copied, as the script reaches them through the records set up
			// above. Without a block, inputs keep the values the frame was initialised with.
			if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_OutParm))
			{
				Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Memory.Get()), Property->ContainerPtrToValuePtr(Block));
			}
		}
	}
	FFrame Stack(Context, Function, Memory.Get(), nullptr, Function->ChildProperties);
	// Must be set before the script runs, or EX_LocalOutVariable would find no record and write to
	// the frame instead of the caller's block.
	Stack.OutParms = OutList;
	RunScript(Context, Stack, ReturnAddress);
}
