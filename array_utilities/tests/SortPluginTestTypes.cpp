/*
 * Supplies what the node tests lean on: predicate functions with recorded runs, their registration
 * for lookup by name, a way to place actors, and the reflection caller FNodeCall. A predicate
 * hands its answer back through Result and leaves its traces in IntRuns, StringRuns or RunCount,
 * which the tests read afterwards. The registrant connects each function to the text that tests
 * bind by. FNodeCall looks up a node, keeps its parameters in one block, and has ProcessEvent read
 * them from there and write the results back.
 */
#include "SortPluginTestTypes.h"

#include "UObject/Registration.h"

#include <cstdlib>
#include <gtest/gtest.h>

void UPredicateProbe::IntLess(const int32& A, const int32& B, bool& Result)
{
	IntRuns.emplace_back(A, B);
	Result = A < B;
}

// Stores the value in both halves of the pair, so filter runs fit the same record as sort runs.
void UPredicateProbe::IntAboveTwo(const int32& Value, bool& Result)
{
	IntRuns.emplace_back(Value, Value);
	Result = Value > 2;
}

void UPredicateProbe::IntNeverAnswers(const int32& A, const int32& B, bool& Result)
{
	// The run is recorded so that a test can tell a silent predicate from one that was never
	// called.
	IntRuns.emplace_back(A, B);
	(void)Result;
}

void UPredicateProbe::IntLessThenDestroyed(const int32& A, const int32& B, bool& Result)
{
	IntRuns.emplace_back(A, B);
	Result = A < B;
	// Comes after Result is written, so this run still gives a real answer and only later ones
	// find the object gone.
	MarkPendingKill();
}

// Draws from the C generator, so a test that wants repeatable answers calls srand first. Equal
// arguments may get different answers.
void UPredicateProbe::IntRandomAnswer(const int32& A, const int32& B, bool& Result)
{
	(void)A;
	(void)B;
	++RunCount;
	Result = (std::rand() & 1) != 0;
}

void UPredicateProbe::IntLessGrowingArray(const int32& A, const int32& B, bool& Result)
{
	// Enough growth to move the array's storage more than once.
	for (int32 Added = 0; Added < 64; ++Added)
	{
		// ArrayToChange must be set by the test before the sort starts.
		ArrayToChange->Add(-1);
	}
	// Compared only after the growth: if A and B referred into the caller's storage, they would be
	// read here after it had moved.
	Result = A < B;
}

void UPredicateProbe::IntAboveTwoEmptyingArray(const int32& Value, bool& Result)
{
	++RunCount;
	// Emptied before Value is read below, so an element taken straight from the caller's array
	// would no longer be there.
	ArrayToChange->Empty();
	Result = Value > 2;
}

void UPredicateProbe::FloatLess(const float& A, const float& B, bool& Result)
{
	// Counted so that a test can show this function was refused for an int32 delegate.
	++RunCount;
	Result = A < B;
}

void UPredicateProbe::FloatPositive(const float& Value, bool& Result)
{
	Result = Value > 0.0f;
}

void UPredicateProbe::NameLess(const FName& A, const FName& B, bool& Result)
{
	Result = A.Compare(B) < 0;
}

void UPredicateProbe::NameIsNotNone(const FName& Value, bool& Result)
{
	Result = !Value.IsNone();
}

// Takes its strings by value and logs each run as "A,B"; b against C is stored as "b,C". The
// comparison is case-sensitive, so "C" comes before "a".
void UPredicateProbe::StringLess(FString A, FString B, bool& Result)
{
	StringRuns.Add(A + TEXT(",") + B);
	Result = A.Compare(B, ESearchCase::CaseSensitive) < 0;
}

void UPredicateProbe::StringRandomAnswer(FString A, FString B, bool& Result)
{
	(void)A;
	(void)B;
	Result = (std::rand() & 1) != 0;
}

void UPredicateProbe::StringChangesValue(FString Value, bool& Result)
{
	// Value is a by-value parameter, so this must not reach the caller's text.
	Value = TEXT("changed");
	Result = true;
}

void UPredicateProbe::VectorXLess(const FVector& A, const FVector& B, bool& Result)
{
	Result = A.X < B.X;
}

void UPredicateProbe::VectorAboveGround(const FVector& Value, bool& Result)
{
	Result = Value.Z > 0.0f;
}

void UPredicateProbe::ActorXLess(const AActor* A, const AActor* B, bool& Result)
{
	// A null on either side answers false before a location is asked for.
	Result = A && B && A->GetActorLocation().X < B->GetActorLocation().X;
}

void UPredicateProbe::ActorIsSet(const AActor* Value, bool& Result)
{
	Result = Value != nullptr;
}

void UPredicateProbe::ObjectXLess(const UObject* A, const UObject* B, bool& Result)
{
	// Cast gives null for an object that is not an actor, so such a pair answers false through the
	// null check in ActorXLess.
	ActorXLess(Cast<AActor>(A), Cast<AActor>(B), Result);
}

void UPredicateProbe::ObjectIsSet(const UObject* Value, bool& Result)
{
	Result = Value != nullptr;
}

void UPredicateProbe::IntLessByValue(int32 A, int32 B, bool& Result)
{
	IntLess(A, B, Result);
}

// Takes no Result, which makes its parameter list too short for the sort delegate.
void UPredicateProbe::IntLessWithoutResult(const int32& A, const int32& B)
{
	IntRuns.emplace_back(A, B);
}

void UPredicateProbe::Int64Less(const int64& A, const int64& B, bool& Result)
{
	// Narrowed only for the record; the answer below uses the full 64 bits.
	IntRuns.emplace_back(int32(A), int32(B));
	Result = A < B;
}

// Tests bind by the texts given here, so renaming one means changing the tests that use it.
// Parameter names are listed in the order of the function's signature, and "Missing" has to stay
// unregistered for the test that binds it.
static FPackageRegistrant SortPluginTestRegistrant(TEXT("/Script/SortPluginTests"), [](FPackageBuilder& Package)
{
	using Probe = UPredicateProbe;
	Package.Class<Probe>(TEXT("PredicateProbe"))
		.Function<&Probe::IntLess>(TEXT("IntLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntAboveTwo>(TEXT("IntAboveTwo"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::IntNeverAnswers>(TEXT("IntNeverAnswers"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntLessThenDestroyed>(TEXT("IntLessThenDestroyed"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntRandomAnswer>(TEXT("IntRandomAnswer"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntLessGrowingArray>(TEXT("IntLessGrowingArray"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntAboveTwoEmptyingArray>(TEXT("IntAboveTwoEmptyingArray"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::FloatLess>(TEXT("FloatLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::FloatPositive>(TEXT("FloatPositive"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::NameLess>(TEXT("NameLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::NameIsNotNone>(TEXT("NameIsNotNone"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::StringLess>(TEXT("StringLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::StringRandomAnswer>(TEXT("StringRandomAnswer"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::StringChangesValue>(TEXT("StringChangesValue"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::VectorXLess>(TEXT("VectorXLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::VectorAboveGround>(TEXT("VectorAboveGround"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::ActorXLess>(TEXT("ActorXLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::ActorIsSet>(TEXT("ActorIsSet"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::ObjectXLess>(TEXT("ObjectXLess"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::ObjectIsSet>(TEXT("ObjectIsSet"), {TEXT("Value"), TEXT("Result")})
		.Function<&Probe::IntLessByValue>(TEXT("IntLessByValue"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IntLessWithoutResult>(TEXT("IntLessWithoutResult"), {TEXT("A"), TEXT("B")})
		.Function<&Probe::Int64Less>(TEXT("Int64Less"), {TEXT("A"), TEXT("B"), TEXT("Result")})
		.Function<&Probe::IsLess>(TEXT("IsLess"), {TEXT("A"), TEXT("B")}, FUNC_BlueprintCallable | FUNC_BlueprintPure);
});

namespace SortPluginTest
{
	AActor* SpawnActorAt(const FVector& Location)
	{
		AActor* Actor = NewObject<AActor>();
		// An actor's location lives in its root component, so this has to come before
		// SetActorLocation, which would otherwise have nothing to move.
		Actor->SetRootComponent(NewObject<USceneComponent>(Actor));
		Actor->SetActorLocation(Location);
		return Actor;
	}

	// Block is laid out from Function, so Function has to be initialised first. NodeName must be
	// the exact name of a library function.
	FNodeCall::FNodeCall(const TCHAR* NodeName)
		: Function(USortPluginBPLibrary::StaticClass()->FindFunctionByName(FName(NodeName)))
		, Block(Function)
	{
	}

	FNodeCall& FNodeCall::Run()
	{
		// The nodes are static, so the class default object serves as the target. Return value and
		// out parameters land in the same block, which is why results are read only after Run.
		USortPluginBPLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Function, Block.GetData());
		return *this;
	}

	void* FNodeCall::SlotOfSize(const TCHAR* ParamName, SIZE_T Size) const
	{
		FProperty* Property = Function->FindPropertyByName(FName(ParamName));
		// Compares size, not type: the caller has to name the matching C++ type, since an int32
		// and a float would both pass for a four-byte parameter.
		EXPECT_TRUE(Property && SIZE_T(Property->ElementSize) == Size) << "no parameter of that size";
		return Property->ContainerPtrToValuePtr(Block.GetData());
	}
}
