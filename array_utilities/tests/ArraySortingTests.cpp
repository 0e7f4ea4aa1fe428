/*
 * Checks the sorting and filtering templates with plain C++ predicates. Besides sorted order, the
 * tests fix where equal elements end up, so they depend on the exact swaps of the sort: a stable
 * algorithm would fail them. The last two tests use predicates that change the caller's array in
 * the middle of the run.
 */
#include "ArraySorting.h"
#include "ElementOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace SortPlugin;

namespace
{
	TArray<FString> Strings(std::initializer_list<const TCHAR*> Texts)
	{
		TArray<FString> Result;
		for (const TCHAR* Text : Texts)
		{
			Result.Add(FString(Text));
		}
		return Result;
	}

	std::vector<std::u16string> Texts(const TArray<FString>& Array)
	{
		std::vector<std::u16string> Result;
		for (const FString& String : Array)
		{
			Result.emplace_back(*String);
		}
		return Result;
	}

	// Sorts a fresh array built from Input, so each expectation starts from exactly the order it
	// lists.
	std::vector<std::u16string> SortedStrings(std::initializer_list<const TCHAR*> Input, bool bIsAscending)
	{
		TArray<FString> Array = Strings(Input);
		SortInDirection(Array, bIsAscending, FStringLess());
		return Texts(Array);
	}
}

TEST(ArraySortingTest, IntegersSortSigned)
{
	TArray<int32> Ascending{-1, 5, 0};
	SortInDirection(Ascending, true, [](int32 A, int32 B) { return A < B; });
	EXPECT_EQ(Ascending, (TArray<int32>{-1, 0, 5}));

	// The predicate is still A < B; the direction comes from the flag alone.
	TArray<int32> Descending{-1, 5, 0};
	SortInDirection(Descending, false, [](int32 A, int32 B) { return A < B; });
	EXPECT_EQ(Descending, (TArray<int32>{5, 0, -1}));
}

TEST(ArraySortingTest, StringsIgnoreAsciiCaseAndTiesMoveAsTheStepsSay)
{
	// The underscore lies before the lower-case letters but after the upper-case ones, so "_x"
	// comes first only because case folds to lower.
	EXPECT_EQ(SortedStrings({TEXT("b"), TEXT("B"), TEXT("a"), TEXT("_x")}, true),
		(std::vector<std::u16string>{u"_x", u"a", u"B", u"b"}));
	// Two equal strings trade places in either direction.
	EXPECT_EQ(SortedStrings({TEXT("B"), TEXT("b")}, true), (std::vector<std::u16string>{u"b", u"B"}));
	EXPECT_EQ(SortedStrings({TEXT("B"), TEXT("b")}, false), (std::vector<std::u16string>{u"b", u"B"}));
	// The nine strings all tie, yet the upper-case one must travel from index 4 to the front.
	EXPECT_EQ(SortedStrings({TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("AB"), TEXT("ab"), TEXT("ab"), TEXT("ab"), TEXT("ab")}, true),
		(std::vector<std::u16string>{u"AB", u"ab", u"ab", u"ab", u"ab", u"ab", u"ab", u"ab", u"ab"}));
	EXPECT_EQ(SortedStrings({TEXT("abc"), TEXT(""), TEXT("ab")}, true), (std::vector<std::u16string>{u"", u"ab", u"abc"}));
	// Strings compare character by character, so "1" before "9" puts Item_10 first. The names in
	// the next test compare their numbers as numbers and come out the other way round.
	EXPECT_EQ(SortedStrings({TEXT("Item_9"), TEXT("Item_10")}, true), (std::vector<std::u16string>{u"Item_10", u"Item_9"}));
	// Units above 127 compare raw: no case folding outside ASCII.
	EXPECT_EQ(SortedStrings({TEXT("\u00e9"), TEXT("\u00c9"), TEXT("z")}, true),
		(std::vector<std::u16string>{u"z", u"\u00c9", u"\u00e9"}));
}

TEST(ArraySortingTest, NamesOrderByTextThenNumber)
{
	TArray<FName> Names{FName(TEXT("Item_10")), FName(TEXT("Item_9")), FName(TEXT("Item")), FName(TEXT("apple")), FName(TEXT("ITEM_0"))};
	SortInDirection(Names, true, FNameLess());
	std::vector<std::u16string> Spelled;
	for (const FName& Name : Names)
	{
		Spelled.emplace_back(*Name.ToString());
	}
	// One entry for every spelling of "Item", shown the way it was first added.
	EXPECT_EQ(Spelled, (std::vector<std::u16string>{u"apple", u"Item", u"Item_0", u"Item_9", u"Item_10"}));

	SortInDirection(Names, false, FNameLess());
	EXPECT_EQ(Names[0].ToString(), FString(TEXT("Item_10")));
	EXPECT_EQ(Names[4].ToString(), FString(TEXT("apple")));
}

TEST(ArraySortingTest, SignedZerosTieAndNaNIsKept)
{
	// The two zeros compare equal, so only the sign bit can tell whether they moved.
	TArray<float> Zeros{0.0f, -0.0f};
	SortInDirection(Zeros, true, [](float A, float B) { return A < B; });
	EXPECT_TRUE(std::signbit(Zeros[0]));  // the selection swapped the tie
	EXPECT_FALSE(std::signbit(Zeros[1]));

	// NaN has no place in the order, so positions are not checked. Three NaNs and a sum of 28 for
	// the other eight values show that nothing was lost or duplicated.
	TArray<float> WithNaN{3.0f, NAN, 1.0f, NAN, 2.0f, 0.0f, NAN, 5.0f, 4.0f, 7.0f, 6.0f};
	SortInDirection(WithNaN, false, [](float A, float B) { return A < B; });
	int32 NaNs = 0;
	float Sum = 0.0f;
	for (const float Value : WithNaN)
	{
		std::isnan(Value) ? void(++NaNs) : void(Sum += Value);
	}
	EXPECT_EQ(NaNs, 3);
	EXPECT_EQ(Sum, 28.0f);
}

TEST(ArraySortingTest, SortThroughCopySurvivesATestThatChangesTheArray)
{
	TArray<int32> Caller{5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 11, 10};
	SortThroughCopy(Caller, [&Caller](int32 A, int32 B)
	{
		// Growing the caller's array moves its storage while the sort runs.
		Caller.Add(A);
		return A < B;
	});
	// The elements added by the predicate are gone: the sorted copy of the original twelve
	// replaces the whole array.
	EXPECT_EQ(Caller, (TArray<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(ArraySortingTest, FilterSnapshotRunsOncePerElementWhateverTheTestDoes)
{
	TArray<FString> Caller = Strings({TEXT("keep"), TEXT("drop"), TEXT("keep too")});
	int32 Runs = 0;
	const TArray<FString> Kept = FilterSnapshot(Caller, [&](const FString& Value)
	{
		++Runs;
		// Empties the array before Value is read, so Value must refer to the snapshot and not to
		// the caller's storage.
		Caller.Empty();
		return Value.StartsWith(TEXT("keep"));
	});
	EXPECT_EQ(Runs, 3);
	EXPECT_EQ(Texts(Kept), (std::vector<std::u16string>{u"keep", u"keep too"}));
	EXPECT_TRUE(Caller.IsEmpty());
}
