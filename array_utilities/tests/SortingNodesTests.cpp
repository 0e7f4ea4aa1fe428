/*
 * Runs the library's sort nodes for integers, floats, strings, names, vectors and actors, some
 * through reflection with FNodeCall and the rest as direct static calls. Expected arrays are
 * compared element by element, so they fix where ties end up as well as the sorted order. Those
 * tie positions follow from the sort's own steps, and a different algorithm would fail these tests
 * even with correctly sorted output. The random test avoids that dependence by using numbers whose
 * equal values can't be told apart. Strings go through the helpers at the top, because their
 * comparison must see case.
 */
#include "SortPluginTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using SortPluginTest::FNodeCall;
using SortPluginTest::SpawnActorAt;

namespace
{
	TArray<FString> Texts(std::initializer_list<const TCHAR*> Values)
	{
		TArray<FString> Result;
		for (const TCHAR* Value : Values)
		{
			Result.Add(FString(Value));
		}
		return Result;
	}

	// Equality that sees case, which the strings' own == ignores.
	bool SameSpelling(const TArray<FString>& A, const TArray<FString>& B)
	{
		// The lengths must match before the loop starts, since it indexes B with positions taken
		// from A.
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (!A[Index].Equals(B[Index], ESearchCase::CaseSensitive))
			{
				return false;
			}
		}
		return true;
	}

	// Goes through reflection, so a renamed node or parameter shows up here at run time and not as
	// a compile error. The FNodeCall is a temporary that With and Run hand on by reference; Result
	// returns a copy of the array, so nothing points into the parameter block once the statement
	// ends.
	TArray<FString> SortStrings(const TArray<FString>& Array, bool bIsAscending)
	{
		return FNodeCall(TEXT("SortString")).With(TEXT("Array"), Array).With(TEXT("bIsAscending"), bIsAscending).Run().Result<TArray<FString>>();
	}
}

TEST(SortingNodesTest, IntegersSortSignedBothWays)
{
	const auto Sort = [](bool bIsAscending)
	{
		return FNodeCall(TEXT("SortInteger")).With(TEXT("Array"), TArray<int32>{-1, 5, 0}).With(TEXT("bIsAscending"), bIsAscending).Run().Result<TArray<int32>>();
	};
	EXPECT_EQ(Sort(true), (TArray<int32>{-1, 0, 5}));
	EXPECT_EQ(Sort(false), (TArray<int32>{5, 0, -1}));
}

TEST(SortingNodesTest, CopyFormsLeaveTheCallersArrayAndRefFormsChangeIt)
{
	TArray<int32> Caller{3, 1, 2};
	// The first call must leave 3, 1, 2 in Caller, or the in-place call after it would start from
	// an already sorted array and prove nothing.
	EXPECT_EQ(USortPluginBPLibrary::SortInteger(Caller, true), (TArray<int32>{1, 2, 3}));
	EXPECT_EQ(Caller, (TArray<int32>{3, 1, 2}));
	USortPluginBPLibrary::SortIntegerRef(Caller, true);
	EXPECT_EQ(Caller, (TArray<int32>{1, 2, 3}));

	FNodeCall RefCall(TEXT("SortFloatRef"));
	// A reference parameter has no separate return value: the array set in the block is the one
	// the node sorts, so the result is read back under the same name, "Array".
	RefCall.With(TEXT("Array"), TArray<float>{2.0f, -0.5f}).With(TEXT("bIsAscending"), true).Run();
	EXPECT_EQ(RefCall.Out<TArray<float>>(TEXT("Array")), (TArray<float>{-0.5f, 2.0f}));
}

TEST(SortingNodesTest, StringsFoldAsciiCaseAndKeepTheStepsTieOrder)
{
	// The underscore sorts before the letters, which holds when case is folded down ('_' is 0x5F,
	// 'a' is 0x61) and would not if it were folded up ('A' is 0x41). The tie is traceable too: the
	// first "b" is the greatest and trades with "_x", giving _x, B, a, b; then "B" trades with
	// "a", giving _x, a, B, b.
	EXPECT_TRUE(SameSpelling(SortStrings(Texts({TEXT("b"), TEXT("B"), TEXT("a"), TEXT("_x")}), true), Texts({TEXT("_x"), TEXT("a"), TEXT("B"), TEXT("b")})));
	// The two strings tie in either direction, and the selection moves the first of a tie to the
	// end, so they trade places whether the order is ascending or descending.
	EXPECT_TRUE(SameSpelling(SortStrings(Texts({TEXT("B"), TEXT("b")}), true), Texts({TEXT("b"), TEXT("B")})));
	EXPECT_TRUE(SameSpelling(SortStrings(Texts({TEXT("B"), TEXT("b")}), false), Texts({TEXT("b"), TEXT("B")})));
	// Nine elements are too many for the selection, so the range is partitioned. With all of them
	// equal, the only lasting move is the exchange of the first element with the middle one, index
	// 9 / 2 = 4, which brings "AB" to the front.
	EXPECT_TRUE(SameSpelling(
		SortStrings(Texts({TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("AB"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab")}), true),
		Texts({TEXT("AB"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab")})));
	// Digits compare as characters, not as numbers: '1' is less than '9', so "Item_10" comes
	// first. Names order the same two texts the other way round.
	EXPECT_TRUE(SameSpelling(SortStrings(Texts({TEXT("Item_9"), TEXT("Item_10")}), true), Texts({TEXT("Item_10"), TEXT("Item_9")})));
}

TEST(SortingNodesTest, NamesWithTheSameTextSortByNumber)
{
	// An FName splits a trailing "_9" off its text and keeps it as a number, and its text ignores
	// case. All three names therefore share one text, and the number decides: "item", which has
	// none, comes before 9 and 10.
	const FName Item9(TEXT("Item_9"));
	const FName Item10(TEXT("Item_10"));
	const FName Plain(TEXT("item"));
	EXPECT_EQ(USortPluginBPLibrary::SortName({Item10, Item9, Plain}, true), (TArray<FName>{Plain, Item9, Item10}));
	EXPECT_EQ(USortPluginBPLibrary::SortName({Item9, Plain, Item10}, false), (TArray<FName>{Item10, Item9, Plain}));
}

TEST(SortingNodesTest, VectorsSortByDistanceToTheOrigin)
{
	const FVector One(1.0f, 0.0f, 0.0f);
	const FVector Two(2.0f, 0.0f, 0.0f);
	const FVector Three(3.0f, 0.0f, 0.0f);
	EXPECT_EQ(USortPluginBPLibrary::SortVector({Three, One, Two}, FVector::ZeroVector, true), (TArray<FVector>{One, Two, Three}));
	// Distances are measured from the point passed in: seen from Three they are 0, 2 and 1, so the
	// order is Three, Two, One.
	EXPECT_EQ(USortPluginBPLibrary::SortVector({Three, One, Two}, Three, true), (TArray<FVector>{Three, Two, One}));
	EXPECT_EQ(USortPluginBPLibrary::SortVector({Three, One, Two}, FVector::ZeroVector, false), (TArray<FVector>{Three, Two, One}));

	// Equal float distances tie; the selection moves the first of them to the end.
	const FVector OnY(0.0f, 1.0f, 0.0f);
	EXPECT_EQ(USortPluginBPLibrary::SortVector({One, OnY}, FVector::ZeroVector, true), (TArray<FVector>{OnY, One}));
	EXPECT_EQ(USortPluginBPLibrary::SortVector({One, OnY}, FVector::ZeroVector, false), (TArray<FVector>{OnY, One}));

	TArray<FVector> InPlace{Two, One};
	USortPluginBPLibrary::SortVectorRef(InPlace, FVector::ZeroVector, true);
	EXPECT_EQ(InPlace, (TArray<FVector>{One, Two}));
}

TEST(SortingNodesTest, ActorsSortByDistanceWithNullsAtZero)
{
	AActor* Origin = SpawnActorAt(FVector(0.0f, 0.0f, 0.0f));
	AActor* Near = SpawnActorAt(FVector(0.0f, 1.0f, 0.0f));
	AActor* Far = SpawnActorAt(FVector(5.0f, 0.0f, 0.0f));
	AActor* AlsoNear = SpawnActorAt(FVector(-1.0f, 0.0f, 0.0f));
	AActor* AtOrigin = NewObject<AActor>();  // no root component: stands at the origin

	// Far is at distance 5, Near at 1 and the null element counts as 0, so null comes first when
	// ascending and last when descending.
	EXPECT_EQ(USortPluginBPLibrary::SortActor({Far, nullptr, Near}, Origin, true), (TArray<AActor*>{nullptr, Near, Far}));
	EXPECT_EQ(USortPluginBPLibrary::SortActor({Far, nullptr, Near}, Origin, false), (TArray<AActor*>{Far, Near, nullptr}));
	// Equal distances (a null element and a rootless actor at the origin, two actors at 1) tie.
	EXPECT_EQ(USortPluginBPLibrary::SortActor({Near, AlsoNear}, Origin, true), (TArray<AActor*>{AlsoNear, Near}));
	// Both elements are at distance 0, so the selection swaps them. Null gets no special place at
	// either end.
	EXPECT_EQ(USortPluginBPLibrary::SortActor({nullptr, AtOrigin}, Origin, true), (TArray<AActor*>{AtOrigin, nullptr}));

	TArray<AActor*> InPlace{Far, Near};
	USortPluginBPLibrary::SortActorRef(InPlace, Origin, true);
	EXPECT_EQ(InPlace, (TArray<AActor*>{Near, Far}));
}

TEST(SortingNodesTest, NullActorLeavesTheOrderAlone)
{
	// The input is in the wrong order for an ascending sort, so a node that sorted despite the
	// null origin would be noticed.
	AActor* Near = SpawnActorAt(FVector(1.0f, 0.0f, 0.0f));
	AActor* Far = SpawnActorAt(FVector(9.0f, 0.0f, 0.0f));
	EXPECT_EQ(USortPluginBPLibrary::SortActor({Far, Near}, nullptr, true), (TArray<AActor*>{Far, Near}));
	TArray<AActor*> InPlace{Far, Near};
	USortPluginBPLibrary::SortActorRef(InPlace, nullptr, true);
	EXPECT_EQ(InPlace, (TArray<AActor*>{Far, Near}));
}

TEST(SortingNodesTest, EmptyAndSingleArraysComeBackUnchanged)
{
	AActor* Origin = SpawnActorAt(FVector::ZeroVector);
	EXPECT_TRUE(USortPluginBPLibrary::SortInteger({}, true).IsEmpty());
	EXPECT_EQ(USortPluginBPLibrary::SortInteger({4}, false), TArray<int32>{4});
	// NaN is not equal to itself, so comparing whole arrays would fail even for an untouched
	// element; the count is checked instead.
	EXPECT_EQ(USortPluginBPLibrary::SortFloat({NAN}, true).Num(), 1);
	EXPECT_TRUE(USortPluginBPLibrary::SortName({}, true).IsEmpty());
	EXPECT_TRUE(SameSpelling(USortPluginBPLibrary::SortString(Texts({TEXT("x")}), false), Texts({TEXT("x")})));
	EXPECT_TRUE(USortPluginBPLibrary::SortVector({}, FVector::ZeroVector, true).IsEmpty());
	EXPECT_EQ(USortPluginBPLibrary::SortActor({Origin}, Origin, true), TArray<AActor*>{Origin});
	TArray<FString> Empty;
	USortPluginBPLibrary::SortStringRef(Empty, true);
	EXPECT_TRUE(Empty.IsEmpty());
}

TEST(SortingNodesTest, FloatsWithNaNAndSignedZerosKeepEveryElement)
{
	// Each comparison with NaN is false, so the elements have no consistent order and no positions
	// are checked. What must hold is that none is lost or doubled: ten elements, two NaNs, two
	// zeros.
	const TArray<float> Sorted = USortPluginBPLibrary::SortFloat({3.0f, NAN, -0.0f, 1.0f, 0.0f, NAN, -2.0f, INFINITY, -INFINITY, 5.0f}, true);
	ASSERT_EQ(Sorted.Num(), 10);
	int32 NaNs = 0;
	int32 Zeros = 0;
	for (const float Value : Sorted)
	{
		NaNs += std::isnan(Value);
		// Negative zero equals positive zero, so this counts both.
		Zeros += Value == 0.0f;
	}
	EXPECT_EQ(NaNs, 2);
	EXPECT_EQ(Zeros, 2);
}

TEST(SortingNodesTest, AgreeWithStdSortOnRandomArrays)
{
	std::mt19937 Random(4101);
	for (int32 Round = 0; Round < 100; ++Round)
	{
		const int32 Num = int32(Random() % 3000);
		TArray<int32> Integers;
		TArray<float> Floats;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			// The shift narrows the range as rounds go by: at 0 the values span all of int32, at
			// 23 they lie between -256 and 255, which fills longer arrays with duplicates.
			Integers.Add(int32(Random()) >> (Round % 24));
			// Multiples of 0.125 from -125 to 125 are exact in a float, and no NaN or negative
			// zero can occur, so equal values are identical and the order of ties can't cause a
			// mismatch.
			Floats.Add(float(int32(Random() % 2001) - 1000) * 0.125f);
		}
		for (const bool bIsAscending : {true, false})
		{
			// The expected arrays are copies because the same unsorted input serves both
			// directions.
			TArray<int32> ExpectedIntegers(Integers);
			TArray<float> ExpectedFloats(Floats);
			if (bIsAscending)
			{
				std::sort(ExpectedIntegers.begin(), ExpectedIntegers.end());
				std::sort(ExpectedFloats.begin(), ExpectedFloats.end());
			}
			else
			{
				std::sort(ExpectedIntegers.begin(), ExpectedIntegers.end(), std::greater<int32>());
				std::sort(ExpectedFloats.begin(), ExpectedFloats.end(), std::greater<float>());
			}
			ASSERT_EQ(USortPluginBPLibrary::SortInteger(Integers, bIsAscending), ExpectedIntegers) << Round;
			ASSERT_EQ(USortPluginBPLibrary::SortFloat(Floats, bIsAscending), ExpectedFloats) << Round;
		}
	}
}
