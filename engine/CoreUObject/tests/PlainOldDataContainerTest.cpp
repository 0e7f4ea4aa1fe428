/*
 * Drives array, set, map and struct properties through CopyCompleteValue, MoveCompleteValue,
 * Identical and the script helpers. Most of this works on native containers, so that ordinary
 * container code can check the outcome. Elements without storage of their own and elements such as
 * strings go through the same operations. The later tests look at what depends on them: references
 * seen by the collector, const reference arguments of ProcessEvent, and delegate parameters that
 * are moved. A property has to outlive the helpers and values that were made from it.
 */
#include "TestTypes.h"

#include "UObject/DynamicDelegates.h"
#include "UObject/ScriptBuilder.h"
#include "UObject/UserDefinedStruct.h"

#include <gtest/gtest.h>

#include <memory>

// Containers of plain-old-data elements are copied, initialised and dropped as blocks;
// these cases check that every path still gives the values, hashes and references the
// element-by-element paths give.
namespace
{
	template <typename T>
	std::unique_ptr<FProperty> MakeProperty()
	{
		// No flags are passed in, so the layout flags found on the result were worked out from the
		// element type. The property has no owner, so the unique_ptr deletes it.
		return std::unique_ptr<FProperty>(CreatePropertyFor<T>({nullptr, nullptr, FName(TEXT("Value")), 0, CPF_None}));
	}

	// An array value of Property in raw storage, destroyed with its elements.
	class FArrayValue
	{
	public:
		// Storage is raw bytes until InitializeValue makes an empty array in it. The destructor
		// goes through Property again, so the property must still exist then.
		explicit FArrayValue(const FArrayProperty* InProperty) : Property(InProperty) { Property->InitializeValue(Storage); }
		~FArrayValue() { Property->DestroyValue(Storage); }
		void* Get() { return Storage; }

	private:
		const FArrayProperty* Property;
		// Aligned as the script array it holds, since a plain byte array promises no such
		// alignment.
		alignas(FScriptArray) uint8 Storage[sizeof(FScriptArray)];
	};

	UUserDefinedStruct* MakeStruct(const TCHAR* Name, bool bWithString)
	{
		// Callers use a different name for each struct, as all of them go into one package.
		UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/PodStructs")), Name);
		Struct->AddMember<int32>(TEXT("Count"));
		Struct->AddMember<double>(TEXT("Weight"));
		// The string is what makes the difference: with it the struct owns memory and can no
		// longer be copied or dropped as a block.
		if (bWithString)
		{
			Struct->AddMember<FString>(TEXT("Label"));
		}
		// Link comes after the last member, because the layout and the flags of the struct depend
		// on all of them.
		Struct->Link();
		return Struct;
	}
}

TEST(PlainOldDataContainerTest, PropertiesTakeTheirLayoutFlagsFromTheirType)
{
	constexpr EPropertyFlags All = CPF_ComputedFlags;
	const struct
	{
		const char* What;
		std::unique_ptr<FProperty> Property;
		// An empty TArray is all zero bytes, so arrays may be initialised by zeroing. Their
		// elements live in memory of their own, so the other two shortcuts, copying as a block and
		// dropping without a destructor, do not apply, and CPF_ZeroConstructor is the single flag
		// expected.
		EPropertyFlags Expected;
	} Cases[] = {
		{"int32", MakeProperty<int32>(), All},
		{"uint8", MakeProperty<uint8>(), All},
		{"double", MakeProperty<double>(), All},
		{"bool", MakeProperty<bool>(), All},
		{"enum class", MakeProperty<ETestColor>(), All},
		{"object reference", MakeProperty<UObject*>(), All},
		{"string", MakeProperty<FString>(), CPF_None},
		{"array", MakeProperty<TArray<int32>>(), CPF_ZeroConstructor},
		{"set", MakeProperty<TSet<int32>>(), CPF_None},
		{"struct with a string", MakeProperty<FTestPoint>(), CPF_None},
	};
	for (const auto& Case : Cases)
	{
		// Masked, so flags that have nothing to do with layout cannot disturb the comparison.
		EXPECT_EQ(Case.Property->PropertyFlags & CPF_ComputedFlags, Case.Expected) << Case.What;
	}

	// Editor-made structs have what all their members have.
	FStructProperty Plain(nullptr, nullptr, FName(TEXT("Plain")), 0, CPF_None, MakeStruct(TEXT("S_Plain"), false));
	FStructProperty WithText(nullptr, nullptr, FName(TEXT("WithText")), 0, CPF_None, MakeStruct(TEXT("S_WithText"), true));
	EXPECT_EQ(Plain.PropertyFlags & CPF_ComputedFlags, All);
	// One string member is enough to take every layout flag from the whole struct.
	EXPECT_EQ(WithText.PropertyFlags & CPF_ComputedFlags, CPF_None);
}

TEST(PlainOldDataContainerTest, ArrayCopyAddInsertRemove)
{
	const auto Property = MakeProperty<TArray<int32>>();
	const FArrayProperty* ArrayProp = CastField<FArrayProperty>(Property.get());
	ASSERT_NE(ArrayProp, nullptr);

	TArray<int32> Source;
	for (int32 I = 0; I < 1000; ++I)
	{
		// Gives -3, 4, 11 and so on. No two elements are equal, so one copied to the wrong place
		// would show.
		Source.Add(I * 7 - 3);
	}
	// Dest starts with contents of its own, which the copy has to replace, not add to.
	TArray<int32> Dest{9, 9};
	ArrayProp->CopyCompleteValue(&Dest, &Source);
	EXPECT_EQ(Dest, Source);
	Source[0] = 123;
	// Source changed after the copy, so the old -3 proves that the two arrays do not share memory.
	EXPECT_EQ(Dest[0], -3);
	TArray<int32> Empty;
	// Copying an empty array must empty the destination, not leave it alone because there is
	// nothing to copy.
	ArrayProp->CopyCompleteValue(&Dest, &Empty);
	EXPECT_EQ(Dest.Num(), 0);

	// The helper edits Source itself, so each step can be read back through the native array.
	FScriptArrayHelper Helper(ArrayProp, &Source);
	// Returns the index of the first new element, which is the old length. The new elements must
	// be zeroed, not left as whatever the memory held.
	const int32 Added = Helper.AddValues(3);
	EXPECT_EQ(Added, 1000);
	EXPECT_EQ(Source.Num(), 1003);
	EXPECT_EQ(Source[1000], 0);
	EXPECT_EQ(Source[1002], 0);
	// Puts two zeroed elements in at index 1. The 123 before them stays, and the 4 that stood at
	// index 1 moves to index 3.
	Helper.InsertValues(1, 2);
	EXPECT_EQ(Source[0], 123);
	EXPECT_EQ(Source[1], 0);
	EXPECT_EQ(Source[2], 0);
	EXPECT_EQ(Source[3], 4);
	// Drops the 123 and the two inserted zeros, which brings the 4 to the front. Resize then keeps
	// 4 and 11, the latter from 2 * 7 - 3.
	Helper.RemoveValues(0, 3);
	EXPECT_EQ(Source[0], 4);
	Helper.Resize(2);
	EXPECT_EQ(Source, (TArray<int32>{4, 11}));
}

TEST(PlainOldDataContainerTest, ArraysOfValuesWithStorageStayDeepCopies)
{
	const auto Property = MakeProperty<TArray<FString>>();
	const FArrayProperty* ArrayProp = CastField<FArrayProperty>(Property.get());
	TArray<FString> Source{TEXT("alpha"), TEXT("beta")};
	TArray<FString> Dest{TEXT("old")};
	// Strings own their characters, so copying the bytes would leave two arrays pointing at the
	// same text. The change to Source below would then show in Dest, or its memory be freed twice.
	ArrayProp->CopyCompleteValue(&Dest, &Source);
	Source[0] = TEXT("changed");
	EXPECT_EQ(Dest, (TArray<FString>{TEXT("alpha"), TEXT("beta")}));

	FScriptArrayHelper Helper(ArrayProp, &Dest);
	Helper.AddValues(2);
	EXPECT_EQ(Dest[3], FString());
	// Dest holds alpha, beta and two new empty strings. Removing three from the front leaves one
	// empty string.
	Helper.RemoveValues(0, 3);
	EXPECT_EQ(Dest, (TArray<FString>{FString()}));

	// A move hands the storage over and leaves the source an empty array.
	TArray<FString> Moved{TEXT("x")};
	// The destination comes first. Its old "x" is replaced, and Source is left as a usable empty
	// array.
	ArrayProp->MoveCompleteValue(&Moved, &Source);
	EXPECT_EQ(Moved, (TArray<FString>{TEXT("changed"), TEXT("beta")}));
	EXPECT_EQ(Source.Num(), 0);
}

TEST(PlainOldDataContainerTest, StructArraysCopyAsBlocksOrMemberByMember)
{
	for (const bool bWithString : {false, true})
	{
		UUserDefinedStruct* Struct = MakeStruct(bWithString ? TEXT("S_ArrayText") : TEXT("S_ArrayPlain"), bWithString);
		FArrayProperty Array(nullptr, nullptr, FName(TEXT("Items")), 0, CPF_None);
		// The element type is known only at run time, so the inner property is made by hand and
		// given to the array property before any value is created from it.
		Array.Inner = new FStructProperty(&Array, nullptr, FName(TEXT("Items")), 0, CPF_None, Struct);
		FProperty* Count = Struct->FindPropertyByName(FName(TEXT("Count")));
		// Null for the plain struct, which has no such member; the checks on Label below depend on
		// that.
		FProperty* Label = Struct->FindPropertyByName(FName(TEXT("Label")));

		// No C++ type matches these elements, so the arrays live in FArrayValue. They are declared
		// after Array and thus destroyed before it, while its description of the elements is still
		// there.
		FArrayValue Source(&Array);
		FScriptArrayHelper SourceHelper(&Array, Source.Get());
		SourceHelper.AddValues(50);
		for (int32 I = 0; I < 50; ++I)
		{
			*Count->ContainerPtrToValuePtr<int32>(SourceHelper.GetRawPtr(I)) = I + 1;
			if (Label)
			{
				*Label->ContainerPtrToValuePtr<FString>(SourceHelper.GetRawPtr(I)) = FString::Printf(TEXT("item %d"), I);
			}
		}
		FArrayValue Dest(&Array);
		Array.CopyCompleteValue(Dest.Get(), Source.Get());
		EXPECT_TRUE(Array.Identical(Dest.Get(), Source.Get())) << bWithString;
		FScriptArrayHelper DestHelper(&Array, Dest.Get());
		// Read directly as well, so the result does not rest on Identical alone. The counts start
		// at 1, so element 49 holds 50.
		EXPECT_EQ(*Count->ContainerPtrToValuePtr<int32>(DestHelper.GetRawPtr(49)), 50);
		if (Label)
		{
			EXPECT_EQ(*Label->ContainerPtrToValuePtr<FString>(DestHelper.GetRawPtr(7)), TEXT("item 7"));
		}
	}
}

TEST(PlainOldDataContainerTest, SetsAndMapsCopyRemoveAndRehash)
{
	const auto SetProperty = MakeProperty<TSet<int32>>();
	const FSetProperty* SetProp = CastField<FSetProperty>(SetProperty.get());
	TSet<int32> Set;
	for (int32 I = 0; I < 200; ++I)
	{
		Set.Add(I * 3);
	}
	TSet<int32> SetCopy;
	// An element that Source lacks. Were it to survive the copy, the two sets would not be
	// identical.
	SetCopy.Add(-1);
	SetProp->CopyCompleteValue(&SetCopy, &Set);
	EXPECT_TRUE(SetProp->Identical(&SetCopy, &Set));
	FScriptSetHelper SetHelper(SetProp, &SetCopy);
	const int32 Three = 3;
	// RemoveAt takes a position inside the set, not a value, so the element has to be looked up
	// first.
	SetHelper.RemoveAt(SetHelper.FindElementIndex(&Three));
	const int32 Fresh = 1000;
	SetHelper.AddElement(&Fresh);
	// The edits above went through the raw helper, so the hash is rebuilt before the native
	// lookups, which depend on it.
	SetHelper.Rehash();
	// 200 elements, less the 3, plus the 1000. The highest value from the loop, 199 * 3 = 597,
	// must still be found.
	EXPECT_EQ(SetCopy.Num(), 200);
	EXPECT_FALSE(SetCopy.Contains(3));
	EXPECT_TRUE(SetCopy.Contains(1000));
	EXPECT_TRUE(SetCopy.Contains(597));
	EXPECT_TRUE(Set.Contains(3));

	const auto PlainMap = MakeProperty<TMap<int32, double>>();
	const auto TextMap = MakeProperty<TMap<FString, int32>>();
	const FMapProperty* PlainProp = CastField<FMapProperty>(PlainMap.get());
	const FMapProperty* TextProp = CastField<FMapProperty>(TextMap.get());
	TMap<int32, double> Plain;
	TMap<FString, int32> Text;
	for (int32 I = 0; I < 100; ++I)
	{
		Plain.Add(I, I * 0.5);
		Text.Add(FString::Printf(TEXT("k%d"), I), I);
	}
	TMap<int32, double> PlainCopy;
	TMap<FString, int32> TextCopy;
	// Has to disappear in the copy, like the -1 in the set.
	TextCopy.Add(TEXT("stale"), 1);
	PlainProp->CopyCompleteValue(&PlainCopy, &Plain);
	TextProp->CopyCompleteValue(&TextCopy, &Text);
	EXPECT_TRUE(PlainProp->Identical(&PlainCopy, &Plain));
	EXPECT_TRUE(TextProp->Identical(&TextCopy, &Text));

	FScriptMapHelper PlainHelper(PlainProp, &PlainCopy);
	const int32 Key = 42;
	const double Value = -1.0;
	// Key 42 is removed and added back with another value. The copy then gives -1.0, while the
	// source map still gives 42 * 0.5 = 21.0.
	PlainHelper.RemoveAt(PlainHelper.FindMapIndexWithKey(&Key));
	PlainHelper.AddPair(&Key, &Value);
	PlainHelper.Rehash();
	ASSERT_NE(PlainCopy.Find(42), nullptr);
	EXPECT_EQ(*PlainCopy.Find(42), -1.0);
	EXPECT_EQ(*PlainCopy.Find(99), 49.5);
	EXPECT_EQ(*Plain.Find(42), 21.0);

	TMap<FString, int32> TextMoved;
	// The pairs change hands and TextCopy is left empty; "k64" is looked up to show that the hash
	// works in the new map.
	TextProp->MoveCompleteValue(&TextMoved, &TextCopy);
	EXPECT_EQ(TextMoved.Num(), 100);
	EXPECT_EQ(*TextMoved.Find(TEXT("k64")), 64);
	EXPECT_EQ(TextCopy.Num(), 0);
}

TEST(PlainOldDataContainerTest, GarbageCollectionStillSeesReferencesInCopiedArrays)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestObject* Source = NewObject<UTestObject>();
	// These two objects have no other reference than this array, so after the copy their survival
	// depends on Root's array alone.
	Source->HeldArray = {NewObject<UTestObject>(), NewObject<UTestObject>()};
	UObject* Dropped = NewObject<UTestObject>();
	Source->HeldArray.Add(Dropped);

	// Copied through reflection into the rooted object, then one element removed.
	FProperty* HeldArray = UTestObject::StaticClass()->FindPropertyByName(FName(TEXT("HeldArray")));
	// Object references are copied as a block too. The property turns each object into the address
	// of its HeldArray member.
	HeldArray->CopyCompleteValue(HeldArray->ContainerPtrToValuePtr(Root), HeldArray->ContainerPtrToValuePtr(Source));
	// Removes one element, the third, which is Dropped. From then on Root refers to the other two
	// alone.
	FScriptArrayHelper(CastField<FArrayProperty>(HeldArray), HeldArray->ContainerPtrToValuePtr(Root)).RemoveValues(2);
	const FWeakObjectPtr Kept[] = {Root->HeldArray[0], Root->HeldArray[1]};
	// Source is not rooted, so it goes along with its own array. Dropped goes too, since the one
	// array that still names it belongs to Source.
	const FWeakObjectPtr Gone[] = {Source, Dropped};

	CollectGarbage();
	for (const FWeakObjectPtr& Pointer : Kept)
	{
		EXPECT_NE(Pointer.Get(), nullptr);
	}
	for (const FWeakObjectPtr& Pointer : Gone)
	{
		EXPECT_EQ(Pointer.Get(), nullptr);
	}
	Root->RemoveFromRoot();
	CollectGarbage();
}

TEST(PlainOldDataContainerTest, ConstReferenceArgumentsAreReadInPlace)
{
	UFunction* CountBytes = UTestLibrary::StaticClass()->FindFunctionByName(FName(TEXT("CountBytes")));
	FParmsBlock Block(CountBytes);
	const TArray<uint8> Bytes{1, 2, 3};
	Block.SetParam(0, &Bytes);
	UTestLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(CountBytes, Block.GetData());
	int32 Count = 0;
	Block.GetParam(1, &Count);
	EXPECT_EQ(Count, 3);
	// CountBytes recorded the address of the array it was given. It must be the parameter's place
	// in the block, which shows that no copy was made for the call.
	EXPECT_EQ(UTestLibrary::LastBytesAddress, Block.GetParam(0)->ContainerPtrToValuePtr(Block.GetData()));
}

TEST(PlainOldDataContainerTest, ConstReferenceBesideAByReferenceParameterIsACopy)
{
	// AppendTo(Values, Values): the source must be the value before the append began.
	FScriptClassBuilder ClassBuilder(CreatePackage(TEXT("/Game/Tests")), TEXT("BP_SelfAppend"), UTestObject::StaticClass());
	UClass* Class = ClassBuilder.Finish();
	FScriptFunctionBuilder Builder(Class, TEXT("Run"));
	// An output, yet it also brings a value in: Seed is set on it before the call and the script
	// reads it first.
	FProperty* Result = Builder.AddParam<TArray<int32>>(TEXT("Result"), CPF_OutParm);
	FProperty* Values = Builder.AddLocal<TArray<int32>>(TEXT("Values"));
	UFunction* AppendTo = UTestLibrary::StaticClass()->FindFunctionByName(FName(TEXT("AppendTo")));
	// Values doubles six times from the one seed element, then Result gets it appended.
	Builder.Statement(FScriptFunctionBuilder::Call(AppendTo, {Builder.Var(Values), Builder.Var(Result)}));
	for (int32 I = 0; I < 6; ++I)
	{
		// Source and destination are the same variable. Read in place, the source would grow, and
		// perhaps move in memory, while it is being appended. With a copy, Values goes from 1 to
		// 2, 4, 8, 16, 32 and 64 elements.
		Builder.Statement(FScriptFunctionBuilder::Call(AppendTo, {Builder.Var(Values), Builder.Var(Values)}));
	}
	Builder.Statement(FScriptFunctionBuilder::Call(AppendTo, {Builder.Var(Result), Builder.Var(Values)}));
	UFunction* Run = Builder.Finish();

	UObject* Instance = NewObject<UObject>(nullptr, Class);
	FParmsBlock Parms(Run);
	const TArray<int32> Seed{5};
	Parms.SetParam(0, &Seed);
	Instance->ProcessEvent(Run, Parms.GetData());
	EXPECT_FALSE(FFrame::TakeScriptException());
	TArray<int32> Out;
	Parms.GetParam(0, &Out);
	// The seed element that Result came with, plus the 64 of Values.
	ASSERT_EQ(Out.Num(), 65);
	// The elements are checked as well as the count, since reading memory that has moved could
	// give the right number of wrong values.
	for (const int32 Element : Out)
	{
		EXPECT_EQ(Element, 5);
	}
}

TEST(PlainOldDataContainerTest, BroadcastMovesWhatTheCallerGivesUp)
{
	// Not rooted, and the event holds it weakly, so this works because no collection runs before
	// the last check.
	UTestObject* Listener = NewObject<UTestObject>();
	FTestEvent Event;
	Event.AddUniqueDynamic(Listener, FName(TEXT("HandleEvent")));
	FString Message(TEXT("a message long enough to live outside any inline buffer"));
	Event.BroadcastMoved(std::move(Message), 7);
	// The parameter took over the string's storage, so the caller's variable is empty afterwards.
	EXPECT_TRUE(Message.IsEmpty());
	const FString Kept(TEXT("kept"));
	// The same call with a const string has to copy it: the next broadcast sends Kept again and
	// must find it whole.
	Event.BroadcastMoved(Kept, 8);
	Event.Broadcast(Kept, 9);
	EXPECT_EQ(Kept, TEXT("kept"));
	EXPECT_EQ(Listener->Received, (TArray<FString>{TEXT("a message long enough to live outside any inline buffer:7"), TEXT("kept:8"), TEXT("kept:9")}));
}
