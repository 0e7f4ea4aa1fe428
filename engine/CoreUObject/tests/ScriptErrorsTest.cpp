/*
 * Checks that faulty bytecode and refused calls end in a script exception, and that the object
 * system still runs calls afterwards. BuildScript assembles a function from a caller-supplied
 * body, and RunExpectingException runs it and takes the resulting message. The pending exception
 * is shared state behind static FFrame calls, so the order in which tests raise and take it
 * matters.
 */
#include "TestTypes.h"

#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"

#include <gtest/gtest.h>

namespace
{
	UFunction* BuildScript(const TCHAR* Name, const std::function<void(FScriptFunctionBuilder&)>& Body)
	{
		// Built on the first call and reused, so all scripts here join one class and are given
		// distinct names.
		static UClass* Class = FScriptClassBuilder(CreatePackage(TEXT("/Game/ErrorTests")), TEXT("BP_Errors"), UTestObject::StaticClass()).Finish();
		FScriptFunctionBuilder Builder(Class, Name);
		Body(Builder);
		return Builder.Finish();
	}

	// Runs a script on a fresh object; returns the script exception's message, or "" when none.
	FString RunExpectingException(UFunction* Function)
	{
		// Discards an exception left pending by earlier code, which could otherwise be reported as
		// this run's.
		FFrame::TakeScriptException();
		UObject* Object = NewObject<UObject>(nullptr, Function->GetOuterUClass());
		FParmsBlock Parms(Function);
		Object->ProcessEvent(Function, Parms.GetData());
		FString Message;
		FFrame::TakeScriptException(&Message);
		return Message;
	}
}

TEST(ScriptErrorsTest, BadBytecodeRaisesScriptExceptionsNotCrashes)
{
	struct FCase
	{
		const TCHAR* Name;
		std::function<void(FScriptFunctionBuilder&)> Body;
		// A fragment matched with Contains, so the rest of the message is free to change.
		const TCHAR* Expected;
	};
	// The first case gives an integer constant one operand byte instead of the four an int32
	// takes.
	const FCase Cases[] = {
		{TEXT("EndsEarly"), [](FScriptFunctionBuilder& B) { B.Statement(FScriptFunctionBuilder::Raw({EX_IntConst, 1})); }, TEXT("ended early")},
		{TEXT("UnknownToken"), [](FScriptFunctionBuilder& B) { B.Statement(FScriptFunctionBuilder::Raw({0xEE})); }, TEXT("Unknown bytecode")},
		{TEXT("UnknownFunction"), [](FScriptFunctionBuilder& B)
			{
				FScriptExpr Call = FScriptFunctionBuilder::Raw({EX_VirtualFunction});
				const FName Missing(TEXT("NoSuchFunction"));
				// AddUninitialized returns the index of the first new byte, so the name's raw
				// bytes land directly after the call token and before the end-of-parameters token.
				const int32 At = Call.Code.AddUninitialized(sizeof(FName));
				FMemory::Memcpy(Call.Code.GetData() + At, &Missing, sizeof(FName));
				Call.Code.Add(EX_EndFunctionParms);
				B.Statement(Call);
			}, TEXT("Unknown function")},
		{TEXT("Endless"), [](FScriptFunctionBuilder& B) { const int32 Top = B.NewLabel(); B.PlaceLabel(Top); B.Jump(Top); }, TEXT("Runaway")},
		{TEXT("MissingArgument"), [](FScriptFunctionBuilder& B)
			{
				UFunction* Add = UTestLibrary::StaticClass()->FindFunctionByName(FName(TEXT("Add")));
				// Add declares A and B, but the call supplies only A.
				B.Statement(FScriptFunctionBuilder::Call(Add, {FScriptFunctionBuilder::Int(1)}));
			}, TEXT("arguments")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Message = RunExpectingException(BuildScript(Case.Name, Case.Body));
		EXPECT_TRUE(Message.Contains(Case.Expected)) << FTCHARToUTF8(Case.Name).Get() << ": " << Message.ToUtf8();
	}
}

TEST(ScriptErrorsTest, ExecutionContinuesAfterAnAbortedScript)
{
	UFunction* Broken = BuildScript(TEXT("Broken"), [](FScriptFunctionBuilder& B) { B.Statement(FScriptFunctionBuilder::Raw({0xEE})); });
	EXPECT_FALSE(RunExpectingException(Broken).IsEmpty());

	UTestObject* Object = NewObject<UTestObject>();
	FParmsBlock Parms(Object->FindFunction(FName(TEXT("Bump"))));
	const int32 By = 3;
	Parms.SetParam(0, &By);
	Object->ProcessEvent(Object->FindFunction(FName(TEXT("Bump"))), Parms.GetData());
	EXPECT_EQ(Object->Counter, 3);
	// The broken script's exception was already taken above, so one pending here would come from
	// Bump.
	EXPECT_FALSE(FFrame::TakeScriptException());
}

TEST(ScriptErrorsTest, NativeCallWithoutParameterBlockIsRefused)
{
	UObject* Library = UTestLibrary::StaticClass()->GetDefaultObject();
	Library->ProcessEvent(UTestLibrary::StaticClass()->FindFunctionByName(FName(TEXT("Add"))), nullptr);
	// Taking the exception clears it, so the second check passes only if the null function raises
	// its own.
	EXPECT_TRUE(FFrame::TakeScriptException());
	Library->ProcessEvent(nullptr, nullptr);
	EXPECT_TRUE(FFrame::TakeScriptException());
}
