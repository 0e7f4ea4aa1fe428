/*
 * Calls reflected functions in two ways and checks what comes back. Native code fills an
 * FParmsBlock by parameter index, hands its data to ProcessEvent and reads outputs from the same
 * block. Script code is put together per test: a class is finished, FScriptFunctionBuilder
 * declares parameters and locals and adds statements, and Finish gives the UFunction to run on an
 * instance of that class. Errors raised while script runs do not reach the test as C++ exceptions;
 * they are picked up afterwards through FFrame::TakeScriptException.
 */
#include "TestTypes.h"

#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"

#include <gtest/gtest.h>

namespace
{
	// Looks the function up anew at each call. Tests rely on getting the same UFunction back,
	// since they build the block from one lookup and pass the result of another to ProcessEvent.
	UFunction* LibraryFunction(const TCHAR* Name)
	{
		return UTestLibrary::StaticClass()->FindFunctionByName(FName(Name));
	}

	// A script class with functions built per test.
	UClass* MakeScriptClass(const TCHAR* Name)
	{
		// The tests here share one package, so each passes a class name of its own. Functions are
		// added after the class is finished, by builders that take the class.
		FScriptClassBuilder Builder(CreatePackage(TEXT("/Game/Tests")), Name, UTestObject::StaticClass());
		return Builder.Finish();
	}
}

TEST(FunctionCallTest, ParameterFlagsFollowTheSignature)
{
	UFunction* Describe = LibraryFunction(TEXT("Describe"));
	ASSERT_NE(Describe, nullptr);
	// Checks that these flags are set; further flags on the function would not fail it.
	EXPECT_TRUE(Describe->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_Static | FUNC_Public | FUNC_HasOutParms));

	const auto FlagsOf = [](UFunction* Function, const TCHAR* Param)
	{
		// A missing property gives all bits set, which equals none of the expected combinations,
		// so a misspelt or dropped parameter fails instead of passing for one without flags.
		FProperty* Property = Function->FindPropertyByName(FName(Param));
		return Property ? Property->PropertyFlags & CPF_ParmFlags : ~0ull;
	};
	// A const reference input carries CPF_OutParm as well, so that flag alone does not mark an
	// output. CPF_ConstParm tells it from Grow's Items, which is a reference the callee may
	// change, and a pure output such as OutText lacks CPF_ReferenceParm.
	EXPECT_EQ(FlagsOf(Describe, TEXT("Name")), CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
	EXPECT_EQ(FlagsOf(Describe, TEXT("OutText")), CPF_Parm | CPF_OutParm);
	EXPECT_EQ(FlagsOf(LibraryFunction(TEXT("Grow")), TEXT("Items")), CPF_Parm | CPF_OutParm | CPF_ReferenceParm);
	EXPECT_EQ(FlagsOf(LibraryFunction(TEXT("Add")), TEXT("A")), CPF_Parm);
	EXPECT_EQ(FlagsOf(LibraryFunction(TEXT("Add")), TEXT("ReturnValue")), CPF_Parm | CPF_OutParm | CPF_ReturnParm);
	// The enum parameter must be reflected as an enum property; a cast of any other property kind
	// gives null.
	EXPECT_NE(CastField<FEnumProperty>(LibraryFunction(TEXT("Next"))->FindPropertyByName(FName(TEXT("Color")))), nullptr);
}

TEST(FunctionCallTest, ProcessEventFillsOutputsAndReturnValue)
{
	// The library's functions are static, but ProcessEvent needs an object to be called on, so the
	// class default object serves.
	UObject* Library = UTestLibrary::StaticClass()->GetDefaultObject();

	FParmsBlock Describe(LibraryFunction(TEXT("Describe")));
	const FString Name(TEXT("nums"));
	const TArray<int32> Values{4, 5, 6};
	// Indices follow the order of the parameters: 0 and 1 are the inputs, 2 and 3 the outputs read
	// after the call.
	Describe.SetParam(0, &Name);
	Describe.SetParam(1, &Values);
	Library->ProcessEvent(LibraryFunction(TEXT("Describe")), Describe.GetData());
	FString Text;
	int32 Sum = 0;
	Describe.GetParam(2, &Text);
	Describe.GetParam(3, &Sum);
	// The text is the name and the number of values, and the sum is 4 + 5 + 6 = 15.
	EXPECT_EQ(Text, TEXT("nums:3"));
	EXPECT_EQ(Sum, 15);

	FParmsBlock Count(LibraryFunction(TEXT("Count")));
	const TArray<FString> Words{TEXT("a"), TEXT("b"), TEXT("A")};
	Count.SetParam(0, &Words);
	Library->ProcessEvent(LibraryFunction(TEXT("Count")), Count.GetData());
	TMap<FString, int32> Counts;
	Count.GetParam(1, &Counts);
	// FString keys ignore case, so "a" and "A" share one entry with count 2 and "b" has the other:
	// three words, two keys.
	ASSERT_EQ(Counts.Num(), 2);
	EXPECT_EQ(Counts.FindRef(TEXT("a")), 2);

	FParmsBlock Grow(LibraryFunction(TEXT("Grow")));
	TArray<FString> Items{TEXT("x")};
	const FString Extra(TEXT("y"));
	// Items goes both ways: it is set as an input here and fetched again from index 0 after the
	// call, because the callee works on the value in the block.
	Grow.SetParam(0, &Items);
	Grow.SetParam(1, &Extra);
	Library->ProcessEvent(LibraryFunction(TEXT("Grow")), Grow.GetData());
	Grow.GetParam(0, &Items);
	EXPECT_EQ(Items, (TArray<FString>{TEXT("x"), TEXT("y")}));
}

TEST(FunctionCallTest, MemberFunctionRunsOnItsObject)
{
	// Counter starts at 0 on a new object, so adding 7 leaves 7. Checking the field as well as the
	// result shows that the call ran on this object.
	UTestObject* Object = NewObject<UTestObject>();
	UFunction* Bump = Object->FindFunction(FName(TEXT("Bump")));
	ASSERT_NE(Bump, nullptr);
	FParmsBlock Parms(Bump);
	const int32 By = 7;
	Parms.SetParam(0, &By);
	Object->ProcessEvent(Bump, Parms.GetData());
	int32 Result = 0;
	Parms.GetParam(1, &Result);
	EXPECT_EQ(Result, 7);
	EXPECT_EQ(Object->Counter, 7);
}

// A Blueprint function that calls the library with locals and constants; the
// out pins land in its variables, and it hands them back through its own outputs.
TEST(FunctionCallTest, BlueprintCallsLibraryWithLocalsConstantsAndOutPins)
{
	UClass* Class = MakeScriptClass(TEXT("BP_Caller"));
	FScriptFunctionBuilder Builder(Class, TEXT("Run"));
	// The order of the AddParam calls fixes the indices used with GetParam below, 0 to 3. Locals
	// take no part in that numbering.
	FProperty* OutText = Builder.AddParam<FString>(TEXT("ResultText"), CPF_OutParm);
	FProperty* OutSum = Builder.AddParam<int32>(TEXT("ResultSum"), CPF_OutParm);
	FProperty* OutPoint = Builder.AddParam<FTestPoint>(TEXT("ResultPoint"), CPF_OutParm);
	FProperty* OutColor = Builder.AddParam<ETestColor>(TEXT("ResultColor"), CPF_OutParm);
	FProperty* Values = Builder.AddLocal<TArray<int32>>(TEXT("Values"));
	FProperty* Point = Builder.AddLocal<FTestPoint>(TEXT("Point"));
	FProperty* Total = Builder.AddLocal<int32>(TEXT("Total"));

	// Values = (1, 2, 3) through the by-reference Grow-like path: Add returns into a local.
	Builder.Let(Total, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Add")), {FScriptFunctionBuilder::Int(40), FScriptFunctionBuilder::Int(2)}));
	// Describe stands as a statement because its results arrive through the out pins, not as a
	// value to assign. Values is still empty here, so it writes "total:0" into OutText and 0 into
	// OutSum.
	Builder.Statement(FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Describe")),
		{FScriptFunctionBuilder::String(TEXT("total")), Builder.Var(Values), Builder.Var(OutText), Builder.Var(OutSum)}));
	// An output can be read like any variable inside the function. OutSum holds Describe's 0 and
	// Total holds 40 + 2, so this stores 42; it has to follow both statements above.
	Builder.Let(OutSum, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Add")), {Builder.Var(OutSum), Builder.Var(Total)}));
	// Point is a local nobody has assigned, so its Y starts at 0 and becomes 1.5.
	Builder.Let(OutPoint, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Shift")), {Builder.Var(Point), FScriptFunctionBuilder::Float(1.5f)}));
	// An enum argument is passed as a byte constant. Next wraps round, so Blue gives Red.
	Builder.Let(OutColor, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Next")), {FScriptFunctionBuilder::Byte(uint8(ETestColor::Blue))}));
	UFunction* Run = Builder.Finish();

	UObject* Instance = NewObject<UObject>(nullptr, Class);
	FParmsBlock Parms(Run);
	Instance->ProcessEvent(Run, Parms.GetData());
	// Checked before the outputs, because a script that stopped half way would leave some of them
	// at their defaults.
	EXPECT_FALSE(FFrame::TakeScriptException());

	FString Text;
	int32 Sum = 0;
	FTestPoint Shifted;
	// Starts as Blue so that the Red expected below can only have come from the block.
	ETestColor Color = ETestColor::Blue;
	Parms.GetParam(0, &Text);
	Parms.GetParam(1, &Sum);
	Parms.GetParam(2, &Shifted);
	Parms.GetParam(3, &Color);
	EXPECT_EQ(Text, TEXT("total:0"));
	EXPECT_EQ(Sum, 42);
	EXPECT_EQ(Shifted.Y, 1.5f);
	EXPECT_EQ(Color, ETestColor::Red);
}

// A member of a struct variable, read and assigned in place (also through an
// output), and the script exception for a member of something that is no variable.
TEST(FunctionCallTest, StructMembersAreReadAndAssignedInPlace)
{
	using B = FScriptFunctionBuilder;
	UClass* Class = MakeScriptClass(TEXT("BP_Members"));
	B Builder(Class, TEXT("Run"));
	FProperty* OutPoint = Builder.AddParam<FTestPoint>(TEXT("ResultPoint"), CPF_OutParm);
	FProperty* OutX = Builder.AddParam<int32>(TEXT("ResultX"), CPF_OutParm);
	FProperty* Point = Builder.AddLocal<FTestPoint>(TEXT("Point"));
	// The members come from the struct type, not from one variable, so the same X and Label
	// properties serve both Point and OutPoint below.
	UScriptStruct* Struct = CastField<FStructProperty>(Point)->Struct;
	FProperty* X = Struct->FindPropertyByName(FName(TEXT("X")));
	FProperty* Label = Struct->FindPropertyByName(FName(TEXT("Label")));
	// Both properties are built into the bytecode that follows, so the test stops here if either
	// is missing.
	ASSERT_TRUE(X && Label);
	// The member expression is the target of the assignment: 40 must land in Point itself, not in
	// a temporary copy, or the next statement would read 0.
	Builder.Let(B::StructMember(X, Builder.Var(Point)), B::Int(40));
	// The same member is target and argument at once. It reads 40, adds 2 and stores 42, which
	// OutX picks up at the end.
	Builder.Let(B::StructMember(X, Builder.Var(Point)), B::Call(LibraryFunction(TEXT("Add")), {B::StructMember(X, Builder.Var(Point)), B::Int(2)}));
	// Writes one member of an output parameter and leaves the others as they were.
	Builder.Let(B::StructMember(Label, Builder.Var(OutPoint)), B::String(TEXT("out")));
	Builder.Let(OutX, B::StructMember(X, Builder.Var(Point)));
	UFunction* Run = Builder.Finish();

	UObject* Instance = NewObject<UObject>(nullptr, Class);
	FParmsBlock Parms(Run);
	Instance->ProcessEvent(Run, Parms.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());
	FTestPoint Result;
	int32 ResultX = 0;
	Parms.GetParam(0, &Result);
	Parms.GetParam(1, &ResultX);
	EXPECT_EQ(Result.Label, TEXT("out"));
	EXPECT_EQ(ResultX, 42);

	// A second function on the same class, added after Instance was made; the existing instance
	// can run it too.
	B Broken(Class, TEXT("Broken"));
	FProperty* Out = Broken.AddParam<int32>(TEXT("Result"), CPF_OutParm);
	// The base of the member access is an integer constant, which is no variable and so has no
	// struct to look in. The builder accepts it, and the error comes when the function runs.
	Broken.Let(Out, B::StructMember(X, B::Int(1)));
	UFunction* BrokenRun = Broken.Finish();
	FParmsBlock BrokenParms(BrokenRun);
	Instance->ProcessEvent(BrokenRun, BrokenParms.GetData());
	FString Message;
	// ProcessEvent returned normally, so the exception is visible only by asking for it; the call
	// also hands out its message.
	EXPECT_TRUE(FFrame::TakeScriptException(&Message));
	EXPECT_EQ(Message, TEXT("Struct member access without a struct"));
}

TEST(FunctionCallTest, BlueprintLoopsWithJumps)
{
	UClass* Class = MakeScriptClass(TEXT("BP_Loop"));
	FScriptFunctionBuilder Builder(Class, TEXT("SumTo"));
	FProperty* Limit = Builder.AddParam<int32>(TEXT("Limit"));
	// The return value is a parameter like the others, and follows Limit, so it is read at index
	// 1.
	FProperty* Sum = Builder.AddReturn<int32>();
	FProperty* I = Builder.AddLocal<int32>(TEXT("I"));
	// Labels are made before they are placed, so a jump can name a position further on: JumpIfNot
	// refers to Done before Done has a place in the code.
	const int32 Top = Builder.NewLabel();
	const int32 Done = Builder.NewLabel();
	Builder.PlaceLabel(Top);
	// The test stands at the top, so a Limit of 0 would skip the body and leave Sum at its
	// starting 0.
	Builder.JumpIfNot(FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Less")), {Builder.Var(I), Builder.Var(Limit)}), Done);
	Builder.Let(I, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Add")), {Builder.Var(I), FScriptFunctionBuilder::Int(1)}));
	Builder.Let(Sum, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Add")), {Builder.Var(Sum), Builder.Var(I)}));
	Builder.Jump(Top);
	Builder.PlaceLabel(Done);
	UFunction* SumTo = Builder.Finish();

	UObject* Instance = NewObject<UObject>(nullptr, Class);
	FParmsBlock Parms(SumTo);
	const int32 LimitValue = 10;
	Parms.SetParam(0, &LimitValue);
	Instance->ProcessEvent(SumTo, Parms.GetData());
	int32 Result = 0;
	Parms.GetParam(1, &Result);
	EXPECT_EQ(Result, 55);
	EXPECT_FALSE(FFrame::TakeScriptException());
}

// A script that calls a script function: arguments are evaluated from the
// caller's bytecode into the callee's frame, out pins bound to the caller's variables.
TEST(FunctionCallTest, BlueprintCallsBlueprintFunction)
{
	UClass* Class = MakeScriptClass(TEXT("BP_Nested"));
	FScriptFunctionBuilder Inner(Class, TEXT("Double"));
	FProperty* Value = Inner.AddParam<int32>(TEXT("Value"));
	FProperty* Doubled = Inner.AddParam<int32>(TEXT("Doubled"), CPF_OutParm);
	// Both arguments read the same parameter, so the result is twice Value.
	Inner.Let(Doubled, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Add")), {Inner.Var(Value), Inner.Var(Value)}));
	// Double has to be finished before Run can be written, since Call takes the UFunction itself.
	UFunction* Double = Inner.Finish();

	FScriptFunctionBuilder Outer(Class, TEXT("Run"));
	FProperty* Result = Outer.AddReturn<int32>();
	FProperty* Local = Outer.AddLocal<int32>(TEXT("Local"));
	// Local is bound to the Doubled output, so the callee's 21 + 21 = 42 shows up in the caller's
	// variable and is then copied to the return value.
	Outer.Statement(FScriptFunctionBuilder::Call(Double, {FScriptFunctionBuilder::Int(21), Outer.Var(Local)}));
	Outer.Let(Result, Outer.Var(Local));
	UFunction* Run = Outer.Finish();

	UObject* Instance = NewObject<UObject>(nullptr, Class);
	FParmsBlock Parms(Run);
	Instance->ProcessEvent(Run, Parms.GetData());
	int32 Out = 0;
	Parms.GetParam(0, &Out);
	EXPECT_EQ(Out, 42);
}

TEST(FunctionCallTest, WildcardStructArgumentKeepsItsRealType)
{
	UClass* Class = MakeScriptClass(TEXT("BP_Wildcard"));
	FScriptFunctionBuilder Builder(Class, TEXT("Run"));
	FProperty* Point = Builder.AddLocal<FTestPoint>(TEXT("Point"));
	Builder.Let(Point, FScriptFunctionBuilder::Call(LibraryFunction(TEXT("Shift")), {Builder.Var(Point), FScriptFunctionBuilder::Float(2.0f)}));
	// DescribeStruct accepts any struct. It must see the variable's own property to know that it
	// was given a TestPoint with X, Y and Label.
	Builder.Statement(FScriptFunctionBuilder::Call(LibraryFunction(TEXT("DescribeStruct")), {Builder.Var(Point)}));
	UFunction* Run = Builder.Finish();

	// The library keeps what it last saw in static members, so the name is cleared to keep an
	// earlier call from satisfying the check.
	UTestLibrary::LastStructName.Empty();
	// Run has no parameters, so null stands in for the block.
	NewObject<UObject>(nullptr, Class)->ProcessEvent(Run, nullptr);
	EXPECT_EQ(UTestLibrary::LastStructName, TEXT("TestPoint"));
	// Compared with case, which FString's == ignores. The whole number prints bare, the float with
	// six decimals and the empty label as a pair of quotes.
	EXPECT_TRUE(UTestLibrary::LastStructText.Equals(TEXT("(X=0,Y=2.000000,Label=\"\")"), ESearchCase::CaseSensitive)) << UTestLibrary::LastStructText.ToUtf8();

	// From native code a parameter of the block gives its address but no property:
	// the wildcard resolves to nothing, whatever the frame held before.
	UTestLibrary::LastStructName.Empty();
	FParmsBlock Parms(LibraryFunction(TEXT("DescribeStruct")));
	UTestLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(LibraryFunction(TEXT("DescribeStruct")), Parms.GetData());
	EXPECT_EQ(UTestLibrary::LastStructName, TEXT("<none>"));
}

TEST(FunctionCallTest, CustomFunctionsCarryTheirDeclarationsMetadata)
{
	const FName Key(FunctionMetaData::CustomStructureParam);
	UFunction* Wildcard = LibraryFunction(TEXT("DescribeStruct"));
	EXPECT_TRUE(Wildcard->HasMetaData(Key));
	EXPECT_TRUE(Wildcard->GetMetaData(Key).Equals(TEXT("Struct"), ESearchCase::CaseSensitive));
	UFunction* Plain = LibraryFunction(TEXT("Shift"));
	EXPECT_FALSE(Plain->HasMetaData(Key));
	// A missing key reads as an empty string, so HasMetaData is what tells a missing key from one
	// with an empty value.
	EXPECT_TRUE(Plain->GetMetaData(Key).IsEmpty());
}
