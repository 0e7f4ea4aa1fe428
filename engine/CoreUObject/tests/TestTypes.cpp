/*
 * Defines the test library's longer functions and its static records, and describes the test
 * enums, delegates, structs and classes to reflection as the package /Script/CoreUObjectTests. The
 * registrant at the end hands a callback to the object system, and that callback ties each
 * reflected name to a C++ member or function. Most functions are plain C++ reached through such an
 * entry, while the struct describer reads its argument from the script frame itself. It leaves its
 * findings in static strings, so each call replaces what the one before recorded.
 */
#include "TestTypes.h"

#include "UObject/Registration.h"

FString UTestLibrary::LastStructName;
FString UTestLibrary::LastStructText;

// Meant for comparing addresses, not for reading through: the array belongs to the caller and may
// be gone once the call returns.
const void* UTestLibrary::LastBytesAddress = nullptr;

void UTestLibrary::Describe(const FString& Name, const TArray<int32>& Values, FString& OutText, int32& OutSum)
{
	// The caller's variable may hold an old value, and the loop only adds to it. Values {1, 2, 3}
	// with the name "n" give OutSum 6 and OutText "n:3", where the number in the text is the
	// element count, not the sum.
	OutSum = 0;
	for (int32 Value : Values)
	{
		OutSum += Value;
	}
	OutText = FString::Printf(TEXT("%s:%d"), *Name, Values.Num());
}

TMap<FString, int32> UTestLibrary::Count(const TArray<FString>& Words)
{
	TMap<FString, int32> Counts;
	for (const FString& Word : Words)
	{
		// A word met for the first time gets a new entry that counts up from zero, so {"a", "b",
		// "a"} yields a=2 and b=1; no words yield an empty map.
		++Counts.FindOrAdd(Word);
	}
	return Counts;
}

FTestPoint UTestLibrary::Shift(const FTestPoint& Point, float Delta)
{
	// Works on a copy, so the caller's point stays as it was and X and Label carry over. Y 2.0
	// with Delta 0.5 returns Y 2.5.
	FTestPoint Result = Point;
	Result.Y += Delta;
	return Result;
}

DEFINE_FUNCTION(UTestLibrary::execDescribeStruct)
{
	(void)Context;
	(void)RESULT_PARAM;
	// Cleared first, so that an argument that yields no property or address is seen as null below,
	// not as a leftover of an earlier step.
	Stack.MostRecentProperty = nullptr;
	Stack.MostRecentPropertyAddress = nullptr;
	// A frame with bytecode evaluates the argument as an expression. The null destination asks for
	// no copy; the step leaves the value's property and address in the frame instead.
	if (Stack.Code)
	{
		Stack.Step(Stack.Object, nullptr);
	}
	else
	{
		// Without bytecode the parameters come from the property chain. The chain is moved on
		// before the read, so that it already points at the parameter after this one.
		FProperty* Property = static_cast<FProperty*>(Stack.PropertyChainForCompiledIn);
		Stack.PropertyChainForCompiledIn = Property->Next;
		Stack.StepExplicitProperty(nullptr, Property);
	}
	FStructProperty* StructProperty = CastField<FStructProperty>(Stack.MostRecentProperty);
	void* Address = Stack.MostRecentPropertyAddress;
	// Ends the parameter list, so it has to come after the one argument has been read.
	P_FINISH;
	// The name comes from the property actually passed, not from the declared FTestPoint, which is
	// what lets the parameter act as a wildcard.
	LastStructName = StructProperty ? StructProperty->Struct->GetName() : FString(TEXT("<none>"));
	// Emptied even when nothing is exported, so the text of an earlier call cannot be taken for
	// this one's.
	LastStructText.Empty();
	if (StructProperty && Address)
	{
		StructProperty->ExportTextItem(LastStructText, Address, nullptr, nullptr, 0);
	}
}

// Enums and delegate signatures are described first, then TestPoint, then the struct and classes
// whose members use them.
static FPackageRegistrant TestRegistrant(TEXT("/Script/CoreUObjectTests"), [](FPackageBuilder& Package)
{
	// Names and numbers are written by hand and must match the C++ enum; a new colour also affects
	// the wrap-around in UTestLibrary::Next.
	Package.Enum<ETestColor>(TEXT("ETestColor"), {{TEXT("Red"), 0}, {TEXT("Green"), 1}, {TEXT("Blue"), 2}});
	Package.EnumWithForm<ETestLegacy::Type>(TEXT("ETestLegacy"), UEnum::ECppForm::Namespaced, {{TEXT("First"), 0}, {TEXT("Second"), 1}});
	Package.DelegateSignature<FTestIntDelegate>();
	Package.DelegateSignature<FTestEvent>();
	Package.Struct<FTestPoint>(TEXT("TestPoint"))
		.Property(TEXT("X"), &FTestPoint::X)
		.Property(TEXT("Y"), &FTestPoint::Y)
		.Property(TEXT("Label"), &FTestPoint::Label);
	// C++ has no pointer to a bit-field member, so bBitA and bBitB are each given as a function
	// that sets just that one bit.
	Package.Struct<FEveryKind>(TEXT("EveryKind"))
		.Property(TEXT("I8"), &FEveryKind::I8)
		.Property(TEXT("I16"), &FEveryKind::I16)
		.Property(TEXT("I32"), &FEveryKind::I32)
		.Property(TEXT("I64"), &FEveryKind::I64)
		.Property(TEXT("U8"), &FEveryKind::U8)
		.Property(TEXT("U16"), &FEveryKind::U16)
		.Property(TEXT("U32"), &FEveryKind::U32)
		.Property(TEXT("U64"), &FEveryKind::U64)
		.Property(TEXT("F"), &FEveryKind::F)
		.Property(TEXT("D"), &FEveryKind::D)
		.Property(TEXT("bFlag"), &FEveryKind::bFlag)
		.BitfieldProperty(TEXT("bBitA"), [](FEveryKind& V) { V.bBitA = 1; })
		.BitfieldProperty(TEXT("bBitB"), [](FEveryKind& V) { V.bBitB = 1; })
		.Property(TEXT("Color"), &FEveryKind::Color)
		.Property(TEXT("Legacy"), &FEveryKind::Legacy)
		.Property(TEXT("Str"), &FEveryKind::Str)
		.Property(TEXT("Name"), &FEveryKind::Name)
		.Property(TEXT("Text"), &FEveryKind::Text)
		.Property(TEXT("Point"), &FEveryKind::Point)
		.Property(TEXT("Numbers"), &FEveryKind::Numbers)
		.Property(TEXT("Tags"), &FEveryKind::Tags)
		.Property(TEXT("Scores"), &FEveryKind::Scores)
		.Property(TEXT("Object"), &FEveryKind::Object)
		.Property(TEXT("Class"), &FEveryKind::Class)
		.Property(TEXT("Weak"), &FEveryKind::Weak)
		.Property(TEXT("Soft"), &FEveryKind::Soft)
		.Property(TEXT("Lazy"), &FEveryKind::Lazy)
		.Property(TEXT("Interface"), &FEveryKind::Interface)
		.Property(TEXT("Delegate"), &FEveryKind::Delegate)
		.Property(TEXT("Event"), &FEveryKind::Event)
		.Property(TEXT("When"), &FEveryKind::When)
		.Property(TEXT("Fixed"), &FEveryKind::Fixed);
	// NativeHeld and Received are left out here, so reflection does not see them. Parameter names
	// follow the order of the C++ parameters.
	Package.Class<UTestObject>(TEXT("TestObject"))
		.Property(TEXT("Held"), &UTestObject::Held)
		.Property(TEXT("HeldArray"), &UTestObject::HeldArray)
		.Property(TEXT("HeldMap"), &UTestObject::HeldMap)
		.Property(TEXT("OnEvent"), &UTestObject::OnEvent, CPF_BlueprintAssignable)
		.Property(TEXT("Counter"), &UTestObject::Counter)
		.Function<&UTestObject::Bump>(TEXT("Bump"), {TEXT("By")})
		.Function<&UTestObject::HandleEvent>(TEXT("HandleEvent"), {TEXT("Message"), TEXT("Code")})
		.Function<&UTestObject::IsEven>(TEXT("IsEven"), {TEXT("Value"), TEXT("Result")});
	// RefParam marks references that carry a value in as well as out, unlike Describe's OutText
	// and OutSum, which are pure results. DescribeStruct supplies its own exec function, so its
	// parameter is spelled out by hand, and the metadata must repeat the name "Struct" for the
	// wildcard to refer to it.
	Package.Class<UTestLibrary>(TEXT("TestLibrary"))
		.Function<&UTestLibrary::Add>(TEXT("Add"), {TEXT("A"), TEXT("B")}, FUNC_BlueprintCallable | FUNC_BlueprintPure)
		.Function<&UTestLibrary::Describe>(TEXT("Describe"), {TEXT("Name"), TEXT("Values"), TEXT("OutText"), TEXT("OutSum")})
		.Function<&UTestLibrary::Grow>(TEXT("Grow"), {RefParam(TEXT("Items")), TEXT("Extra")})
		.Function<&UTestLibrary::Count>(TEXT("Count"), {TEXT("Words")})
		.Function<&UTestLibrary::Shift>(TEXT("Shift"), {TEXT("Point"), TEXT("Delta")})
		.Function<&UTestLibrary::Next>(TEXT("Next"), {TEXT("Color")})
		.Function<&UTestLibrary::Echo>(TEXT("Echo"), {TEXT("Object")})
		.Function<&UTestLibrary::Not>(TEXT("Not"), {TEXT("bValue")})
		.Function<&UTestLibrary::Less>(TEXT("Less"), {TEXT("A"), TEXT("B")})
		.Function<&UTestLibrary::CountBytes>(TEXT("CountBytes"), {TEXT("Bytes")})
		.Function<&UTestLibrary::AppendTo>(TEXT("AppendTo"), {RefParam(TEXT("Target")), TEXT("Source")})
		.CustomFunction(TEXT("DescribeStruct"), &UTestLibrary::execDescribeStruct, FUNC_BlueprintCallable | FUNC_Static,
			{Param<FTestPoint>(TEXT("Struct"), CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm)},
			{{FunctionMetaData::CustomStructureParam, TEXT("Struct")}});
});
