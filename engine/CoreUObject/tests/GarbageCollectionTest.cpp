/*
 * Checks which objects survive CollectGarbage and what becomes of references to those that do not.
 * A test roots an object with AddToRoot, hangs others from it, keeps weak pointers as witnesses,
 * collects, and looks at the witnesses, since a raw pointer to a freed object must not be
 * followed. Roots are removed again at the end because the object array is shared by the tests of
 * the process. Lookups by name, path and enum value are covered here too.
 */
#include "TestTypes.h"
#include "UObject/UserDefinedStruct.h"

#include <gtest/gtest.h>

TEST(GarbageCollectionTest, KeepsRootedAndReachableFreesTheRest)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestObject* ViaProperty = NewObject<UTestObject>();
	UTestObject* ViaArray = NewObject<UTestObject>();
	UTestObject* ViaMap = NewObject<UTestObject>();
	UTestObject* ViaNative = NewObject<UTestObject>();
	UTestObject* Chained = NewObject<UTestObject>();
	UTestObject* Garbage = NewObject<UTestObject>();
	// One reference of each sort hangs from Root: a property, an array element, a map value and
	// NativeHeld. Chained hangs from ViaProperty alone, so it survives only if the collector goes
	// on from one reached object to the next. Garbage is referenced by nothing.
	Root->Held = ViaProperty;
	Root->HeldArray.Add(ViaArray);
	Root->HeldMap.Add(TEXT("k"), ViaMap);
	Root->NativeHeld = ViaNative;
	ViaProperty->Held = Chained;

	// The order matters: the first five are reachable and index 5 is Garbage, as the loop bound
	// and the checks after it assume.
	const FWeakObjectPtr Weak[] = {ViaProperty, ViaArray, ViaMap, ViaNative, Chained, Garbage};
	CollectGarbage();
	for (int32 I = 0; I < 5; ++I)
	{
		EXPECT_NE(Weak[I].Get(), nullptr) << I;
	}
	EXPECT_EQ(Weak[5].Get(), nullptr);
	// Null alone would also fit a weak pointer that was never set; IsStale shows that it did refer
	// to something.
	EXPECT_TRUE(Weak[5].IsStale());

	// A freed slot reused by a new object must not revive the old weak pointer.
	UTestObject* Newcomer = NewObject<UTestObject>();
	// The new object may take over the same index, but it gets another serial number, and the old
	// pointer still carries the former one.
	EXPECT_EQ(Weak[5].Get(), nullptr);
	(void)Newcomer;

	// With the root gone, nothing holds the group any more, so one collection frees the objects
	// that hung from it, directly or through ViaProperty.
	Root->RemoveFromRoot();
	CollectGarbage();
	for (const FWeakObjectPtr& Pointer : Weak)
	{
		EXPECT_EQ(Pointer.Get(), nullptr);
	}
}

TEST(GarbageCollectionTest, PendingKillReferencesAreCleared)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestObject* Doomed = NewObject<UTestObject>();
	Root->Held = Doomed;
	Root->HeldArray.Add(Doomed);
	const FWeakObjectPtr Weak(Doomed);
	Doomed->MarkPendingKill();
	// A weak pointer gives null from the moment of marking, before any collection has run and
	// while Root still refers to the object.
	EXPECT_EQ(Weak.Get(), nullptr);
	CollectGarbage();
	// A strong reference does not save an object that is pending kill: the collector sets the
	// reference to null instead.
	EXPECT_EQ(Root->Held, nullptr);
	// The array keeps its length and the element is nulled in place, so code that walks it has to
	// expect null entries.
	ASSERT_EQ(Root->HeldArray.Num(), 1);
	EXPECT_EQ(Root->HeldArray[0], nullptr);
	Root->RemoveFromRoot();
}

TEST(GarbageCollectionTest, EventsSkipBindingsWhoseObjectWasFreed)
{
	UTestObject* Source = NewObject<UTestObject>();
	Source->AddToRoot();
	UTestObject* Alive = NewObject<UTestObject>();
	Alive->AddToRoot();
	UTestObject* Dead = NewObject<UTestObject>();
	// A binding holds its object weakly, so being bound to Source does not keep Dead alive through
	// the collection.
	Source->OnEvent.AddUniqueDynamic(Dead, FName(TEXT("HandleEvent")));
	Source->OnEvent.AddUniqueDynamic(Alive, FName(TEXT("HandleEvent")));
	// Adding the same object and function again changes nothing; otherwise Alive would receive
	// "ping:7" twice.
	Source->OnEvent.AddUniqueDynamic(Alive, FName(TEXT("HandleEvent")));
	CollectGarbage();

	Source->OnEvent.Broadcast(TEXT("ping"), 7);
	EXPECT_EQ(Alive->Received, (TArray<FString>{TEXT("ping:7")}));
	// Counted after the broadcast: the binding to Dead is gone from the list and the one to Alive
	// remains.
	EXPECT_EQ(Source->OnEvent.GetAllBindings().Num(), 1);

	// A single-cast delegate reads its out parameter back.
	FTestIntDelegate IsEven;
	IsEven.BindUFunction(Alive, FName(TEXT("IsEven")));
	bool bResult = false;
	EXPECT_TRUE(IsEven.ExecuteIfBound(4, bResult));
	EXPECT_TRUE(bResult);
	IsEven.BindUFunction(Alive, FName(TEXT("NoSuchFunction")));
	// IsBound stays true for a function name that does not exist, so it tells nothing about
	// whether the function can be found.
	EXPECT_TRUE(IsEven.IsBound());

	Source->RemoveFromRoot();
	Alive->RemoveFromRoot();
	CollectGarbage();
	// Alive was unrooted and collected, and the delegate did not hold on to it, so it now counts
	// as unbound and ExecuteIfBound returns false.
	EXPECT_FALSE(IsEven.IsBound());
	bResult = false;
	EXPECT_FALSE(IsEven.ExecuteIfBound(4, bResult));
}

TEST(ObjectTest, NamesPathsAndLookups)
{
	// With no outer given, the object goes into the transient package, which is where its path
	// comes from.
	UTestObject* Named = NewObject<UTestObject>(nullptr, FName(TEXT("Findable")));
	EXPECT_EQ(Named->GetPathName(), TEXT("/Engine/Transient.Findable"));
	EXPECT_EQ(StaticFindObject(UTestObject::StaticClass(), nullptr, TEXT("/Engine/Transient.Findable")), Named);
	EXPECT_EQ(FindObject<UTestObject>(GetTransientPackage(), TEXT("Findable")), Named);
	// A class is found by its short name or by its full path; both leave out the leading U of the
	// C++ type.
	EXPECT_EQ(FindClassByName(TEXT("TestObject")), UTestObject::StaticClass());
	EXPECT_EQ(FindClassByName(TEXT("/Script/CoreUObjectTests.TestObject")), UTestObject::StaticClass());
	EXPECT_EQ(UTestObject::StaticClass()->GetPathName(), TEXT("/Script/CoreUObjectTests.TestObject"));

	UTestObject* Unnamed = NewObject<UTestObject>();
	// An unnamed object is called after its class plus a suffix, and the suffix differs between
	// objects.
	EXPECT_TRUE(Unnamed->GetName().StartsWith(TEXT("TestObject_")));
	EXPECT_NE(Unnamed->GetFName(), NewObject<UTestObject>()->GetFName());

	EXPECT_TRUE(UTestObject::StaticClass()->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(UObject::StaticClass()->IsChildOf(UTestObject::StaticClass()));
	UObject* Defaults = UTestObject::StaticClass()->GetDefaultObject();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Defaults->GetClass(), UTestObject::StaticClass());

	UEnum* Color = StaticEnum<ETestColor>();
	ASSERT_NE(Color, nullptr);
	// GetNameByValue gives the name with its enum prefix and GetNameStringByValue the bare one.
	// The reverse lookup takes either form.
	EXPECT_EQ(Color->GetNameByValue(1), FName(TEXT("ETestColor::Green")));
	EXPECT_EQ(Color->GetNameStringByValue(2), TEXT("Blue"));
	EXPECT_EQ(Color->GetValueByName(FName(TEXT("Green"))), 1);
	EXPECT_EQ(Color->GetValueByName(FName(TEXT("ETestColor::Blue"))), 2);
	// An unknown name gives INDEX_NONE, which is -1, and an unknown value gives an empty string.
	EXPECT_EQ(Color->GetValueByName(FName(TEXT("Purple"))), INDEX_NONE);
	EXPECT_EQ(Color->GetNameStringByValue(9), TEXT(""));
}

// Values of a struct made at run time may outlive every object that mentions the type,
// so the type stays through collections, as compiled-in types do.
TEST(GarbageCollectionTest, KeepsStructsMadeAtRunTime)
{
	UUserDefinedStruct* Struct = UUserDefinedStruct::Create(CreatePackage(TEXT("/Game/Collected")), TEXT("S_Kept"));
	Struct->AddMember<int32>(TEXT("Value"));
	Struct->Link();
	// The raw pointer in this function means nothing to the collector, and the struct is not added
	// to the root set here, so it has to survive for being a type.
	const FWeakObjectPtr Weak = Struct;
	CollectGarbage();
	EXPECT_EQ(Weak.Get(), Struct);
	EXPECT_NE(Struct->FindPropertyByName(FName(TEXT("Value"))), nullptr);
}
