#pragma once

#include "UObject/Script.h"
#include "UObject/UnrealType.h"

// A parameter passed by reference to a script function: where its value lives.
struct FOutParmRec
{
	FProperty* Property = nullptr;
	uint8* PropAddr = nullptr;
	FOutParmRec* NextOutParm = nullptr;
};

// One activation of a function in the Blueprint VM. Native functions called from
// bytecode read their arguments by evaluating the caller's bytecode (Code); called
// from ProcessEvent they read them from the parameter block (Locals) along the
// compiled-in parameter chain.
struct FFrame
{
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr, FField* InPropertyChainForCompiledIn = nullptr);

	UFunction* Node;
	UObject* Object;
	uint8* Code;
	uint8* Locals;
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;
	FFrame* PreviousFrame;
	FOutParmRec* OutParms = nullptr;
	FField* PropertyChainForCompiledIn;
	UFunction* CurrentNativeFunction = nullptr;
	bool bArrayContextFailed = false;

	// Evaluates one expression; its value goes to Result when given.
	void Step(UObject* Context, void* Result);
	// Takes the value of a parameter of this frame (an out parameter at its
	// caller's address) into Result, and records its address as the most recent
	// property address (not the property itself).
	void StepExplicitProperty(void* Result, FProperty* Property);
	// The next argument of a native function, from bytecode or from the block.
	void StepCompiledIn(void* Result);
	// The next by-reference argument: the caller's variable when there is one,
	// otherwise TemporaryBuffer (which also receives a copy of the value).
	template <typename T>
	T& StepCompiledInRef(void* TemporaryBuffer)
	{
		MostRecentPropertyAddress = nullptr;
		MostRecentProperty = nullptr;
		StepCompiledIn(TemporaryBuffer);
		return MostRecentPropertyAddress ? *reinterpret_cast<T*>(MostRecentPropertyAddress) : *static_cast<T*>(TemporaryBuffer);
	}
	// The next const-reference argument, read where it lies when it is a variable or
	// a value in the parameter block; anything else is evaluated into TemporaryBuffer.
	template <typename T>
	const T& StepCompiledInConstRef(void* TemporaryBuffer)
	{
		return *reinterpret_cast<const T*>(StepCompiledInPlace(TemporaryBuffer));
	}
	uint8* StepCompiledInPlace(void* TemporaryBuffer);
	// Skips the end of the argument list of a native call from bytecode.
	void Finish();

	int32 ReadInt();
	float ReadFloat();
	uint8 ReadByte() { return *Code++; }
	uint64 ReadPointerBits();
	template <typename T>
	T* ReadPointer() { return reinterpret_cast<T*>(ReadPointerBits()); }
	FName ReadName();
	CodeSkipSizeType ReadCodeSkipCount();

	FOutParmRec* FindOutParm(const FProperty* Property) const;

	// Reports a Blueprint error: the message is recorded (and printed, unless
	// printing is off), the running script is aborted, and control returns to
	// native code normally.
	static void KismetExecutionMessage(const TCHAR* Message, int32 Verbosity = 0, FName WarningId = NAME_None);
	// On by default; a host that reports every exception it takes, with its own
	// context, turns it off so that each error shows once.
	static void SetPrintScriptExceptions(bool bPrint);
	// Whether a script exception was raised since the last call to this.
	static bool TakeScriptException(FString* OutMessage = nullptr);
	static bool IsScriptAborted();
	// Whether a script or a native function called through ProcessEvent or from
	// bytecode is running on this thread.
	static bool IsScriptRunning();
};

#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM
#define DECLARE_FUNCTION(Func) static void Func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(Func) void Func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define P_FINISH Stack.Finish()
#define P_THIS_OBJECT (Context)
#define P_GET_PROPERTY(PropertyType, ParamName) \
	typename PropertyType::TCppType ParamName{}; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_PROPERTY_REF(PropertyType, ParamName) \
	typename PropertyType::TCppType ParamName##Temp{}; \
	typename PropertyType::TCppType& ParamName = Stack.StepCompiledInRef<typename PropertyType::TCppType>(&ParamName##Temp);
#define P_GET_UBOOL(ParamName) \
	bool ParamName = false; \
	Stack.StepCompiledIn(&ParamName);

// The Blueprint VM's table of bytecode handlers.
using FNativeOpcode = void (*)(UObject* Context, FFrame& Stack, void* Result);
extern FNativeOpcode GNatives[EX_Max + 1];
