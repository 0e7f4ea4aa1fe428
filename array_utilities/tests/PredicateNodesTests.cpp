/*
 * Checks the nodes that sort and filter by a bound predicate. A test binds a UPredicateProbe
 * function by name, hands the delegate to a node, and then compares both the returned array and
 * the runs the probe recorded. The exact runs matter because a predicate can have side effects, so
 * the order of comparisons is part of what these tests fix. Further cases cover predicates that
 * cannot run, give no answer, lose their object, change the caller's array or contradict
 * themselves. Records add up within a test, so a test that compares runs again clears them first.
 */
#include "SortPluginTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using SortPluginTest::Bound;
using SortPluginTest::FNodeCall;
using FRuns = std::vector<std::pair<int32, int32>>;

namespace
{
	// Gives each test its own probe, so records start empty. The probe is rooted for the length of
	// the test, which keeps garbage collection from taking it while only delegates and this plain
	// pointer refer to it.
	class PredicateNodesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Probe = NewObject<UPredicateProbe>();
			Probe->AddToRoot();
		}
		void TearDown() override { Probe->RemoveFromRoot(); }

		// Binding goes by name alone and does not fail here for an unknown or unsuitable function;
		// that shows only when a node uses the delegate.
		FIntSortDelegate IntSort(const TCHAR* FunctionName) const { return Bound<FIntSortDelegate>(Probe, FunctionName); }

		// PredicateSortInteger called through reflection.
		TArray<int32> SortIntegers(const TArray<int32>& Array, const FIntSortDelegate& Predicate, bool bInvert) const
		{
			return FNodeCall(TEXT("PredicateSortInteger"))
				.With(TEXT("Array"), Array)
				.With(TEXT("PredicateFunction"), Predicate)
				.With(TEXT("InvertResult"), bInvert)
				.Run()
				.Result<TArray<int32>>();
		}

		UPredicateProbe* Probe = nullptr;
	};
}

TEST_F(PredicateNodesTest, SortRunsThePredicateForEveryTestInOrder)
{
	// Short arrays are sorted by selecting the largest element and swapping it to the end. 3 beats
	// 1 and 2 and changes places with 2, then (2, 1) settles the rest.
	EXPECT_EQ(SortIntegers({3, 1, 2}, IntSort(TEXT("IntLess")), false), (TArray<int32>{1, 2, 3}));
	EXPECT_EQ(Probe->IntRuns, (FRuns{{3, 1}, {3, 2}, {2, 1}}));

	Probe->IntRuns.clear();
	// Inverting flips each answer, not the finished array, so the runs differ: 3 < 1 becomes true,
	// 1 is the new candidate, and the second run is (1, 2) instead of (3, 2).
	EXPECT_EQ(SortIntegers({3, 1, 2}, IntSort(TEXT("IntLess")), true), (TArray<int32>{3, 2, 1}));
	EXPECT_EQ(Probe->IntRuns, (FRuns{{3, 1}, {1, 2}, {3, 2}}));

	Probe->IntRuns.clear();
	EXPECT_EQ(SortIntegers({4, 2, 9, 1}, IntSort(TEXT("IntLess")), false), (TArray<int32>{1, 2, 4, 9}));
	// The candidate changes to 9 after (4, 9), so the next run is (9, 1). Four elements take 3 + 2
	// + 1 runs.
	EXPECT_EQ(Probe->IntRuns, (FRuns{{4, 2}, {4, 9}, {9, 1}, {4, 2}, {4, 1}, {1, 2}}));
}

TEST_F(PredicateNodesTest, SortRunsThroughPartitionsAndTheHeapSort)
{
	// Four partitions each peel off the smallest element; the last eight reach the
	// heap sort with the budget used up (18 runs, where selection would make 28).
	EXPECT_EQ(SortIntegers({1, 5, 3, 5, 5, 5, 0, 2, 5, 5, 5, 5}, IntSort(TEXT("IntLess")), false),
		(TArray<int32>{0, 1, 2, 3, 5, 5, 5, 5, 5, 5, 5, 5}));
	// Each block is one partition, around 0, 1, 2 and 3 in turn, with 12, 11, 10 and 9 runs. The
	// first pivot, 0, comes from the middle of the array, index 6.
	FRuns Expected{{0, 5}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {2, 0}, {1, 0}, {5, 0}, {5, 0}, {5, 0}, {3, 0}, {5, 0},
		{1, 3}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {2, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {3, 1},
		{2, 5}, {5, 2}, {5, 2}, {5, 2}, {5, 2}, {3, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2},
		{3, 5}, {5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}};
	// Only eight fives are left by now, so each remaining run is (5, 5) and just their number can
	// be checked.
	Expected.insert(Expected.end(), 18, {5, 5});
	EXPECT_EQ(Probe->IntRuns, Expected);
}

TEST_F(PredicateNodesTest, PredicatesThatCannotRunAnswerInvertResult)
{
	struct FCase
	{
		const char* What;
		FIntSortDelegate Predicate;
	};
	UPredicateProbe* Gone = NewObject<UPredicateProbe>();
	// Bound while the object is still alive, so the delegate is a good one that goes stale
	// afterwards.
	const FIntSortDelegate ToGone = Bound<FIntSortDelegate>(Gone, TEXT("IntLess"));
	Gone->MarkPendingKill();
	const FCase Cases[] = {
		{"unbound", FIntSortDelegate()},
		{"no such function", IntSort(TEXT("Missing"))},
		{"object gone", ToGone},
		{"fewer parameters", IntSort(TEXT("IntLessWithoutResult"))},
		{"other parameter type", IntSort(TEXT("Int64Less"))},
		{"other parameter kind of the same size", IntSort(TEXT("FloatLess"))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// When every test answers false, the first element stays the candidate and is swapped to
		// the end: 1, 2, 3 becomes 3, 2, 1 and then 2, 3, 1.
		EXPECT_EQ(SortIntegers({1, 2, 3}, Case.Predicate, false), (TArray<int32>{2, 3, 1}));
		// When every test answers true, the candidate moves on to the last element each time, so
		// nothing changes place.
		EXPECT_EQ(SortIntegers({1, 2, 3}, Case.Predicate, true), (TArray<int32>{1, 2, 3}));
	}
	// The bound functions record either in IntRuns or in RunCount, so both have to stay empty to
	// prove that none ran.
	EXPECT_TRUE(Probe->IntRuns.empty());
	EXPECT_EQ(Probe->RunCount, 0);
	EXPECT_TRUE(Gone->IntRuns.empty());
}

TEST_F(PredicateNodesTest, APredicateThatNeverSetsResultAnswersFalse)
{
	// The order matches that of a predicate that cannot run, but here three runs are recorded: the
	// function is called and its untouched Result reads as false.
	EXPECT_EQ(SortIntegers({1, 2, 3}, IntSort(TEXT("IntNeverAnswers")), false), (TArray<int32>{2, 3, 1}));
	EXPECT_EQ(Probe->IntRuns.size(), 3u);
	EXPECT_EQ(SortIntegers({1, 2, 3}, IntSort(TEXT("IntNeverAnswers")), true), (TArray<int32>{1, 2, 3}));
}

TEST_F(PredicateNodesTest, APredicateWhoseObjectDiesStopsRunningAndTheSortEnds)
{
	// The first run answers (3, 1) false and destroys the object; every later test
	// answers false without a run.
	EXPECT_EQ(SortIntegers({3, 1, 2}, IntSort(TEXT("IntLessThenDestroyed")), false), (TArray<int32>{1, 2, 3}));
	EXPECT_EQ(Probe->IntRuns, (FRuns{{3, 1}}));

	UPredicateProbe* Short = NewObject<UPredicateProbe>();
	TArray<int32> Many;
	for (int32 Value = 0; Value < 500; ++Value)
	{
		// 7919 shares no factor with 500, so this visits each value from 0 to 499 once, in
		// scattered order.
		Many.Add((Value * 7919) % 500);
	}
	USortPluginBPLibrary::PredicateSortIntegerRef(Many, Bound<FIntSortDelegate>(Short, TEXT("IntLessThenDestroyed")), false);
	EXPECT_EQ(Short->IntRuns.size(), 1u);
	// With constant answers the order means nothing. Sorting again and comparing with 0 to 499
	// shows that no element was lost or doubled.
	std::sort(Many.begin(), Many.end());
	for (int32 Value = 0; Value < 500; ++Value)
	{
		ASSERT_EQ(Many[Value], Value);
	}
}

TEST_F(PredicateNodesTest, RefSortChangesTheCallersArrayOnly)
{
	TArray<int32> Caller{3, 1, 2};
	const TArray<int32> Sorted = USortPluginBPLibrary::PredicateSortInteger(Caller, IntSort(TEXT("IntLess")), false);
	EXPECT_EQ(Caller, (TArray<int32>{3, 1, 2}));
	EXPECT_EQ(Sorted, (TArray<int32>{1, 2, 3}));
	USortPluginBPLibrary::PredicateSortIntegerRef(Caller, IntSort(TEXT("IntLess")), false);
	EXPECT_EQ(Caller, (TArray<int32>{1, 2, 3}));

	// An empty or single-element sort and an empty filter have nothing to ask, so no run may be
	// recorded after this point.
	Probe->IntRuns.clear();
	TArray<int32> Empty;
	USortPluginBPLibrary::PredicateSortIntegerRef(Empty, IntSort(TEXT("IntLess")), false);
	EXPECT_TRUE(USortPluginBPLibrary::PredicateSortInteger({7}, IntSort(TEXT("IntLess")), false) == TArray<int32>{7});
	EXPECT_TRUE(USortPluginBPLibrary::PredicateFilterInteger({}, Bound<FIntFilterDelegate>(Probe, TEXT("IntAboveTwo")), true).IsEmpty());
	EXPECT_TRUE(Probe->IntRuns.empty());
}

TEST_F(PredicateNodesTest, APredicateThatChangesTheCallersArrayCannotCorruptTheNode)
{
	// Fourteen elements are too many for the short-array selection, so partitioning also runs
	// while the caller's array grows.
	TArray<int32> Caller{9, 3, 7, 1, 8, 2, 6, 4, 5, 0, 11, 10, 13, 12};
	Probe->ArrayToChange = &Caller;
	USortPluginBPLibrary::PredicateSortIntegerRef(Caller, IntSort(TEXT("IntLessGrowingArray")), false);
	// Each run appended 64 elements of -1, yet none remain: the node works on its own elements and
	// replaces the caller's array when it is done.
	EXPECT_EQ(Caller, (TArray<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

	TArray<int32> Filtered{5, 1, 7, 3};
	Probe->ArrayToChange = &Filtered;
	const TArray<int32> Kept = USortPluginBPLibrary::PredicateFilterInteger(Filtered,
		Bound<FIntFilterDelegate>(Probe, TEXT("IntAboveTwoEmptyingArray")), false);
	EXPECT_EQ(Kept, (TArray<int32>{5, 7, 3}));
	// All four elements were visited although the first run emptied the array. The sort above does
	// not touch RunCount, so the count belongs to the filter alone.
	EXPECT_EQ(Probe->RunCount, 4);
}

TEST_F(PredicateNodesTest, InconsistentAnswersEndWithAPermutation)
{
	// A fixed seed lets a failing sequence of random answers be repeated.
	srand(628);
	TArray<int32> Integers;
	for (int32 Value = 0; Value < 3000; ++Value)
	{
		Integers.Add(Value);
	}
	// Random answers can break any ordering rule, so the sort must not count on a consistent
	// predicate to stay within bounds or to finish.
	USortPluginBPLibrary::PredicateSortIntegerRef(Integers, IntSort(TEXT("IntRandomAnswer")), false);
	EXPECT_GT(Probe->RunCount, 3000);
	std::sort(Integers.begin(), Integers.end());
	for (int32 Value = 0; Value < 3000; ++Value)
	{
		ASSERT_EQ(Integers[Value], Value);
	}

	TArray<FString> Strings;
	for (int32 Value = 0; Value < 1000; ++Value)
	{
		Strings.Add(FString::Printf(TEXT("text %d"), Value));
	}
	const TArray<FString> Shuffled = USortPluginBPLibrary::PredicateSortString(Strings,
		Bound<FStringSortDelegate>(Probe, TEXT("StringRandomAnswer")), true);
	ASSERT_EQ(Shuffled.Num(), Strings.Num());
	TArray<FString> Restored(Shuffled);
	// Both arrays go through the same ordinary sort, so they are equal exactly when the shuffled
	// one holds the same texts.
	USortPluginBPLibrary::SortStringRef(Restored, true);
	TArray<FString> Expected(Strings);
	USortPluginBPLibrary::SortStringRef(Expected, true);
	EXPECT_EQ(Restored, Expected);
}

TEST_F(PredicateNodesTest, FilterRunsOncePerElementAndKeepsOrder)
{
	const FIntFilterDelegate AboveTwo = Bound<FIntFilterDelegate>(Probe, TEXT("IntAboveTwo"));
	const auto Filter = [&](bool bInvert)
	{
		return FNodeCall(TEXT("PredicateFilterInteger"))
			.With(TEXT("Array"), TArray<int32>{5, 1, 7, 3})
			.With(TEXT("PredicateFunction"), AboveTwo)
			.With(TEXT("InvertResult"), bInvert)
			.Run()
			.Result<TArray<int32>>();
	};
	EXPECT_EQ(Filter(false), (TArray<int32>{5, 7, 3}));
	// IntAboveTwo records its one value twice to fit the pair, so (5, 5) is a single run on 5.
	EXPECT_EQ(Probe->IntRuns, (FRuns{{5, 5}, {1, 1}, {7, 7}, {3, 3}}));
	EXPECT_EQ(Filter(true), (TArray<int32>{1}));
}

TEST_F(PredicateNodesTest, StringFiltersKeepTheCallersTexts)
{
	const TArray<FString> Texts{TEXT("b"), TEXT("a"), TEXT("c")};
	// An unbound predicate answers false, so the filter keeps nothing; inverted, it keeps
	// everything.
	EXPECT_TRUE(USortPluginBPLibrary::PredicateFilterString(Texts, FStringFilterDelegate(), false).IsEmpty());
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterString(Texts, FStringFilterDelegate(), true), Texts);

	// The bound function changes only its own copy of Value.
	FNodeCall Call(TEXT("PredicateFilterString"));
	// InvertResult is not set, and the expected result relies on it reading as false.
	Call.With(TEXT("Array"), Texts).With(TEXT("PredicateFunction"), Bound<FStringFilterDelegate>(Probe, TEXT("StringChangesValue"))).Run();
	const TArray<FString> Kept = Call.Result<TArray<FString>>();
	ASSERT_EQ(Kept.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// FString's == ignores case, so exact spelling has to be asked for.
		EXPECT_TRUE(Kept[Index].Equals(Texts[Index], ESearchCase::CaseSensitive));
	}
	// The parameter block is read back too, to show that the input array in it was not altered.
	EXPECT_EQ(Call.Out<TArray<FString>>(TEXT("Array")), Texts);
}

TEST_F(PredicateNodesTest, StringSortsHandEachRunItsOwnCopies)
{
	// Case-sensitive order puts capitals before small letters, hence C, a, b.
	const TArray<FString> Sorted = USortPluginBPLibrary::PredicateSortString({TEXT("b"), TEXT("C"), TEXT("a")},
		Bound<FStringSortDelegate>(Probe, TEXT("StringLess")), false);
	ASSERT_EQ(Sorted.Num(), 3);
	EXPECT_TRUE(Sorted[0].Equals(TEXT("C"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Sorted[1].Equals(TEXT("a"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Sorted[2].Equals(TEXT("b"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Probe->StringRuns.Num(), 3);
	EXPECT_TRUE(Probe->StringRuns[0].Equals(TEXT("b,C"), ESearchCase::CaseSensitive));
}

TEST_F(PredicateNodesTest, EveryDelegateTypeRunsItsBoundFunction)
{
	EXPECT_EQ(USortPluginBPLibrary::PredicateSortFloat({2.5f, -1.0f, 0.5f}, Bound<FFloatSortDelegate>(Probe, TEXT("FloatLess")), false),
		(TArray<float>{-1.0f, 0.5f, 2.5f}));
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterFloat({2.5f, -1.0f, 0.5f}, Bound<FFloatFilterDelegate>(Probe, TEXT("FloatPositive")), false),
		(TArray<float>{2.5f, 0.5f}));

	const FName Item2(TEXT("Item_2"));
	const FName Item10(TEXT("Item_10"));
	// The suffix compares as a number, so 2 comes before 10, where plain text would put "10"
	// first. None follows because its text sorts after "Item".
	EXPECT_EQ(USortPluginBPLibrary::PredicateSortName({Item10, Item2, NAME_None}, Bound<FNameSortDelegate>(Probe, TEXT("NameLess")), false),
		(TArray<FName>{Item2, Item10, NAME_None}));
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterName({Item10, NAME_None, Item2}, Bound<FNameFilterDelegate>(Probe, TEXT("NameIsNotNone")), false),
		(TArray<FName>{Item10, Item2}));

	const FVector Low(1.0f, 0.0f, -1.0f);
	const FVector High(3.0f, 0.0f, 2.0f);
	EXPECT_EQ(USortPluginBPLibrary::PredicateSortVector({High, Low}, Bound<FVectorSortDelegate>(Probe, TEXT("VectorXLess")), false),
		(TArray<FVector>{Low, High}));
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterVector({High, Low}, Bound<FVectorFilterDelegate>(Probe, TEXT("VectorAboveGround")), false),
		(TArray<FVector>{High}));

	AActor* Near = SortPluginTest::SpawnActorAt(FVector(1.0f, 0.0f, 0.0f));
	AActor* Middle = SortPluginTest::SpawnActorAt(FVector(2.0f, 0.0f, 0.0f));
	AActor* Far = SortPluginTest::SpawnActorAt(FVector(3.0f, 0.0f, 0.0f));
	// Near appears twice to show that sorting keeps duplicates.
	const TArray<AActor*> Actors{Far, Near, Middle, Near};
	const TArray<AActor*> ByActor = USortPluginBPLibrary::PredicateSortActor(Actors, Bound<FActorSortDelegate>(Probe, TEXT("ActorXLess")), false);
	const TArray<UObject*> ByObject = USortPluginBPLibrary::PredicateSortObject({Far, Near, Middle, Near}, Bound<FObjectSortDelegate>(Probe, TEXT("ObjectXLess")), false);
	EXPECT_EQ(ByActor, (TArray<AActor*>{Near, Near, Middle, Far}));
	ASSERT_EQ(ByObject.Num(), ByActor.Num());
	// The two arrays hold different pointer types, so they are compared element by element.
	for (int32 Index = 0; Index < ByActor.Num(); ++Index)
	{
		EXPECT_EQ(ByObject[Index], ByActor[Index]);
	}
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterActor({Far, nullptr, Near}, Bound<FActorFilterDelegate>(Probe, TEXT("ActorIsSet")), false),
		(TArray<AActor*>{Far, Near}));
	EXPECT_EQ(USortPluginBPLibrary::PredicateFilterObject({nullptr, Middle}, Bound<FObjectFilterDelegate>(Probe, TEXT("ObjectIsSet")), true),
		(TArray<UObject*>{nullptr}));

	// An actor delegate bound to a function of object parameters takes other types.
	EXPECT_TRUE(USortPluginBPLibrary::PredicateFilterActor({Far}, Bound<FActorFilterDelegate>(Probe, TEXT("ObjectIsSet")), false).IsEmpty());
}
