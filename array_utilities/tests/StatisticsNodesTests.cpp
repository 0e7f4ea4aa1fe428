/*
 * Checks the nodes that reduce or search an array: extreme indexes, averages, normalization,
 * closest and farthest actors or locations, and pattern filters. Many of these nodes answer
 * through output parameters, so the tests fill those with values the node would not produce and
 * then see which ones it overwrote. Reusing one FNodeCall, or the same local variables, also shows
 * that nothing from an earlier call survives where it should be replaced. Where elements tie, the
 * first one is expected to win.
 */
#include "SortPluginTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using SortPluginTest::FNodeCall;
using SortPluginTest::SpawnActorAt;

TEST(StatisticsNodesTest, ExtremeIndexesAndAveragesThroughReflection)
{
	// Array is a generic parameter, so the type of the call chain depends on it, and the template
	// keyword is needed for the compiler to read Result<int32> as a template call.
	const auto Index = [](const TCHAR* Node, const auto& Array) { return FNodeCall(Node).With(TEXT("Array"), Array).Run().template Result<int32>(); };
	// The 7 appears at 1 and 2 and the lower index is expected, so an equal element must not
	// replace the current best.
	EXPECT_EQ(Index(TEXT("MaximumIntegerIndex"), TArray<int32>{3, 7, 7, 1}), 1);
	EXPECT_EQ(Index(TEXT("MinimumIntegerIndex"), TArray<int32>{5, 2, 2}), 1);
	// No comparison with NaN is true, so a NaN in first place is never displaced, even by the 2.0
	// behind it.
	EXPECT_EQ(Index(TEXT("MaximumFloatIndex"), TArray<float>{NAN, 1.0f, 2.0f}), 0);
	EXPECT_EQ(Index(TEXT("MinimumFloatIndex"), TArray<float>{}), INDEX_NONE);
	EXPECT_EQ(Index(TEXT("MaximumIntegerIndex"), TArray<int32>{8}), 0);

	// The sum 3 divided by 2 must keep its fraction; an integer division would give 1.
	EXPECT_EQ(FNodeCall(TEXT("AverageInteger")).With(TEXT("Array"), TArray<int32>{1, 2}).Run().Result<float>(), 1.5f);
	// An empty array averages to 0 and not to the NaN that 0 / 0 would give.
	EXPECT_EQ(FNodeCall(TEXT("AverageFloat")).With(TEXT("Array"), TArray<float>{}).Run().Result<float>(), 0.0f);
}

TEST(StatisticsNodesTest, NormalizationDividesByTheLargestElement)
{
	// The smallest element is subtracted before the division: (2 - 2) / 4 = 0 and (4 - 2) / 4 =
	// 0.5, so the largest element does not reach the upper bound.
	EXPECT_EQ(USortPluginBPLibrary::MinMaxFloatNormalization({2.0f, 4.0f}, 0.0f, 1.0f), (TArray<float>{0.0f, 0.5f}));
	// The results are cut off, not rounded: 1 / 3 of 10 is 3.33 and becomes 3, 2 / 3 of 10 is 6.67
	// and becomes 6.
	EXPECT_EQ(USortPluginBPLibrary::MinMaxIntegerNormalization({1, 2, 3}, 0, 10), (TArray<int32>{0, 3, 6}));
	EXPECT_TRUE(USortPluginBPLibrary::MinMaxIntegerNormalization({}, 0, 10).IsEmpty());
}

namespace
{
	struct FActorSearch
	{
		AActor* Found;
		float Distance;
		int32 Index;
	};

	// ClosestActor or FarthestActor through reflection, the outputs starting as a
	// caller's variables would hold them.
	FActorSearch SearchActors(const TCHAR* Node, const TArray<AActor*>& Array, AActor* Origin, AActor* Sentinel)
	{
		// The two nodes name their found-actor output differently, so the parameter name is chosen
		// from the node's name. Any node that does not start with "Closest" is taken to have a
		// "Farthest" output.
		const TCHAR* Output = FString(Node).StartsWith(TEXT("Closest")) ? TEXT("Closest") : TEXT("Farthest");
		FNodeCall Call(Node);
		// No distance is negative and no array here has 99 elements, so a -7 or 99 that comes back
		// means the node left that output alone. The types of the literals matter, since With
		// takes the slot's size from them.
		Call.With(TEXT("Array"), Array).With(TEXT("Origin"), Origin).With(Output, Sentinel).With(TEXT("Distance"), -7.0f).With(TEXT("Index"), 99).Run();
		return {Call.Out<AActor*>(Output), Call.Out<float>(TEXT("Distance")), Call.Out<int32>(TEXT("Index"))};
	}
}

TEST(StatisticsNodesTest, ClosestAndFarthestActors)
{
	AActor* Origin = SpawnActorAt(FVector(1.0f, 1.0f, 0.0f));
	AActor* A = SpawnActorAt(FVector(4.0f, 5.0f, 0.0f));   // 5
	AActor* B = SpawnActorAt(FVector(1.0f, 3.0f, 0.0f));   // 2
	AActor* C = SpawnActorAt(FVector(1.0f, -1.0f, 0.0f));  // 2
	AActor* Sentinel = NewObject<AActor>();

	// B and C are both at distance 2, and B wins because it comes first.
	FActorSearch Closest = SearchActors(TEXT("ClosestActor"), {A, B, C}, Origin, Sentinel);
	EXPECT_EQ(Closest.Found, B);
	EXPECT_EQ(Closest.Distance, 2.0f);
	EXPECT_EQ(Closest.Index, 1);

	FActorSearch Farthest = SearchActors(TEXT("FarthestActor"), {B, A, C}, Origin, Sentinel);
	EXPECT_EQ(Farthest.Found, A);
	EXPECT_EQ(Farthest.Distance, 5.0f);
	EXPECT_EQ(Farthest.Index, 1);

	// A null element stands at distance 0 and wins unless an earlier element is at 0 too.
	Closest = SearchActors(TEXT("ClosestActor"), {A, nullptr, Origin}, Origin, Sentinel);
	// A null result here is a real answer: had the node written nothing, Found would still be
	// Sentinel.
	EXPECT_EQ(Closest.Found, nullptr);
	EXPECT_EQ(Closest.Index, 1);
	Closest = SearchActors(TEXT("ClosestActor"), {Origin, nullptr}, Origin, Sentinel);
	EXPECT_EQ(Closest.Found, Origin);
	EXPECT_EQ(Closest.Index, 0);

	// An actor without a root component stands at (0, 0, 0).
	Farthest = SearchActors(TEXT("FarthestActor"), {NewObject<AActor>()}, SpawnActorAt(FVector(3.0f, 4.0f, 0.0f)), Sentinel);
	// The distance from (3, 4, 0) to (0, 0, 0) is 5.
	EXPECT_EQ(Farthest.Distance, 5.0f);
}

TEST(StatisticsNodesTest, ActorSearchesWithoutOriginOrElements)
{
	AActor* Sentinel = NewObject<AActor>();
	AActor* Someone = SpawnActorAt(FVector(1.0f, 0.0f, 0.0f));
	for (const TCHAR* Node : {TEXT("ClosestActor"), TEXT("FarthestActor")})
	{
		// No origin: only Index is written.
		FActorSearch Search = SearchActors(Node, {Someone}, nullptr, Sentinel);
		EXPECT_EQ(Search.Found, Sentinel);
		EXPECT_EQ(Search.Distance, -7.0f);
		EXPECT_EQ(Search.Index, INDEX_NONE);

		// No elements: Distance 0, Index -1, the found actor untouched.
		Search = SearchActors(Node, {}, Someone, Sentinel);
		EXPECT_EQ(Search.Found, Sentinel);
		// Unlike the case without an origin, Distance is written here, so the -7 is gone.
		EXPECT_EQ(Search.Distance, 0.0f);
		EXPECT_EQ(Search.Index, INDEX_NONE);
	}
}

TEST(StatisticsNodesTest, ClosestAndFarthestLocationsTakeTheFirstOfEqualDistances)
{
	const FVector Origin(1.0f, 2.0f, 3.0f);
	// The distances from Origin are 6, 2, 2 and 6, so both the closest and the farthest search
	// meet a tie.
	const TArray<FVector> Points{FVector(1.0f, 2.0f, 9.0f), FVector(1.0f, 4.0f, 3.0f), FVector(-1.0f, 2.0f, 3.0f), FVector(1.0f, 2.0f, -3.0f)};
	FVector Found(7.0f);
	float Distance = -1.0f;
	int32 Index = 42;

	USortPluginBPLibrary::ClosestLocation(Points, Origin, Found, Distance, Index);
	EXPECT_EQ(Found, Points[1]);
	EXPECT_EQ(Distance, 2.0f);
	EXPECT_EQ(Index, 1);

	USortPluginBPLibrary::FarthestLocation(Points, Origin, Found, Distance, Index);
	EXPECT_EQ(Found, Points[0]);
	EXPECT_EQ(Distance, 6.0f);
	EXPECT_EQ(Index, 0);

	// Found is reset because it still holds the previous answer. Distance and Index keep their 6
	// and 0, which the empty search must overwrite.
	Found = FVector(7.0f);
	USortPluginBPLibrary::ClosestLocation({}, Origin, Found, Distance, Index);
	EXPECT_EQ(Found, FVector(7.0f));
	EXPECT_EQ(Distance, 0.0f);
	EXPECT_EQ(Index, INDEX_NONE);
}

TEST(StatisticsNodesTest, FilterMatchFindsTheFirstMatchingElement)
{
	const TArray<FString> Fruit{TEXT("apple"), TEXT("banana"), TEXT("cherry")};
	struct FCase
	{
		const TCHAR* Pattern;
		const TCHAR* Match;
		int32 Index;
		bool bFound;
	};
	// A pattern may match anywhere in an element, as "an" does in "banana", unless it is anchored.
	// Matching sees case, so "A" finds nothing, and the malformed "(" counts as no match rather
	// than as an error.
	const FCase Cases[] = {
		{TEXT("an"), TEXT("banana"), 1, true},
		{TEXT("xyz"), TEXT(""), INDEX_NONE, false},
		{TEXT("^c"), TEXT("cherry"), 2, true},
		{TEXT("A"), TEXT(""), INDEX_NONE, false},
		{TEXT("("), TEXT(""), INDEX_NONE, false},
		{TEXT(""), TEXT("apple"), 0, true},
	};
	for (const FCase& Case : Cases)
	{
		FNodeCall Call(TEXT("FilterMatch"));
		// bFound starts as the opposite of the expected answer and Index at 77, so each case fails
		// if the node leaves either unwritten. The pattern is wrapped in an FString because With
		// deduces the slot's type from its argument.
		Call.With(TEXT("Array"), Fruit).With(TEXT("Pattern"), FString(Case.Pattern)).With(TEXT("bFound"), !Case.bFound).With(TEXT("Index"), 77).Run();
		EXPECT_TRUE(Call.Result<FString>().Equals(Case.Match, ESearchCase::CaseSensitive)) << Case.Index;
		EXPECT_EQ(Call.Out<int32>(TEXT("Index")), Case.Index);
		EXPECT_EQ(Call.Out<bool>(TEXT("bFound")), Case.bFound);
	}
}

TEST(StatisticsNodesTest, FilterMatchesReportsOnlyTheLatestCall)
{
	const TArray<FString> Words{TEXT("tea"), TEXT("coffee"), TEXT("water"), TEXT("milk")};
	FNodeCall Call(TEXT("FilterMatches"));
	Call.With(TEXT("Array"), Words).With(TEXT("Pattern"), FString(TEXT("e"))).Run();
	EXPECT_EQ(Call.Result<TArray<FString>>(), (TArray<FString>{TEXT("tea"), TEXT("coffee"), TEXT("water")}));
	EXPECT_EQ(Call.Out<TArray<int32>>(TEXT("Indexes")), (TArray<int32>{0, 1, 2}));
	EXPECT_TRUE(Call.Out<bool>(TEXT("bFound")));

	// The same variables again: the outputs hold this call's answers only.
	Call.With(TEXT("Pattern"), FString(TEXT("^m|^w"))).Run();
	// Array is still set from the first run. The matches come in array order, "water" before
	// "milk", although the pattern names m first.
	EXPECT_EQ(Call.Result<TArray<FString>>(), (TArray<FString>{TEXT("water"), TEXT("milk")}));
	EXPECT_EQ(Call.Out<TArray<int32>>(TEXT("Indexes")), (TArray<int32>{2, 3}));

	Call.With(TEXT("Pattern"), FString(TEXT("[z-a]"))).Run();
	// The reversed range [z-a] is not a valid pattern. The node must still clear both arrays and
	// bFound, which hold the answers of the run before.
	EXPECT_TRUE(Call.Result<TArray<FString>>().IsEmpty());
	EXPECT_TRUE(Call.Out<TArray<int32>>(TEXT("Indexes")).IsEmpty());
	EXPECT_FALSE(Call.Out<bool>(TEXT("bFound")));
}
