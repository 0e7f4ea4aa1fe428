/*
 * Checks clamping, slicing, reversing, set building, splitting and random arrays through plain C++
 * calls. Helpers first copy the results into standard vectors, so that gtest compares them element
 * by element and in order. Several tests loop over a table of inputs and expected outputs. The
 * random tests that look at drawn values share the C library's global rand state and seed it
 * before drawing.
 */
#include "ArrayEditing.h"
#include "ArrayRandom.h"
#include "StringSplitting.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

using namespace SortPlugin;

namespace
{
	template <typename T>
	std::vector<T> ToVector(const TArray<T>& Array)
	{
		return std::vector<T>(Array.begin(), Array.end());
	}

	// Keeps the set's iteration order, which the set test compares along with the contents.
	template <typename T>
	std::vector<T> ToVector(const TSet<T>& Set)
	{
		std::vector<T> Result;
		for (const T& Element : Set)
		{
			Result.push_back(Element);
		}
		return Result;
	}

	// Reads each string through its character pointer up to the terminator, so text after an
	// embedded zero would not show.
	std::vector<std::u16string> Texts(const TArray<FString>& Strings)
	{
		std::vector<std::u16string> Result;
		for (const FString& String : Strings)
		{
			Result.emplace_back(*String);
		}
		return Result;
	}
}

TEST(ArrayEditingTest, ClampIntegersOnlyOverAProperRange)
{
	TArray<int32> Values{1, 5, 9};
	ClampIntegers(Values, 3, 7);
	EXPECT_EQ(ToVector(Values), (std::vector<int32>{3, 5, 7}));

	// Equal bounds count as improper too: 5..5 does not turn every element into 5.
	for (const auto& [Min, Max] : {std::pair{5, 5}, std::pair{7, 3}})
	{
		TArray<int32> Unchanged{1, 5, 9};
		ClampIntegers(Unchanged, Min, Max);
		EXPECT_EQ(ToVector(Unchanged), (std::vector<int32>{1, 5, 9}));
	}
}

TEST(ArrayEditingTest, ClampFloatsTurnsNaNIntoMinAndLetsNaNBoundsThrough)
{
	TArray<float> Values{NAN, -1.0f, 0.5f, 2.0f, INFINITY};
	ClampFloats(Values, 0.0f, 1.0f);
	EXPECT_EQ(ToVector(Values), (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f, 1.0f}));

	// Reversed bounds leave the array alone, yet the NaN bounds below are applied. The check that
	// skips improper bounds must therefore be one that NaN does not trip; requiring Min < Max
	// would reject NaN, since that comparison is then false.
	TArray<float> Reversed{0.5f};
	ClampFloats(Reversed, 1.0f, 0.0f);
	EXPECT_EQ(ToVector(Reversed), std::vector<float>{0.5f});

	// A NaN Min fails every "Min <= x" test, so every element becomes NaN.
	TArray<float> NaNMin{0.5f, 3.0f};
	ClampFloats(NaNMin, NAN, 1.0f);
	EXPECT_TRUE(std::isnan(NaNMin[0]) && std::isnan(NaNMin[1]));

	// A NaN Max never lowers anything.
	TArray<float> NaNMax{-2.0f, 3.0f};
	ClampFloats(NaNMax, 0.0f, NAN);
	EXPECT_EQ(ToVector(NaNMax), (std::vector<float>{0.0f, 3.0f}));
}

TEST(ArrayEditingTest, ExtractNeedsStartBeforeEndWithinTheArray)
{
	const TArray<int32> Values{10, 11, 12, 13};
	struct FCase
	{
		int32 Start, End;
		std::vector<int32> Expected;
	};
	// Both ends are included, so 1..2 gives two elements. Start must lie strictly below End, which
	// makes 2..2 empty, and an End of 4 in an array of four gives nothing instead of being cut to
	// 3.
	const FCase Cases[] = {
		{1, 2, {11, 12}}, {0, 3, {10, 11, 12, 13}}, {2, 2, {}}, {1, 4, {}}, {-1, 2, {}}, {3, 1, {}},
		{MIN_int32, MAX_int32, {}}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToVector(ExtractRange(Values, Case.Start, Case.End)), Case.Expected) << Case.Start << ".." << Case.End;
	}
	EXPECT_TRUE(ExtractRange(TArray<FString>{}, 0, 1).IsEmpty());
}

TEST(ArrayEditingTest, ReversedCopiesInReverseOrder)
{
	EXPECT_EQ(Texts(Reversed(TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")})), (std::vector<std::u16string>{u"c", u"b", u"a"}));
	EXPECT_TRUE(Reversed(TArray<FString>{}).IsEmpty());
}

TEST(ArrayEditingTest, SetsKeepFirstPositionsAndLastSpellings)
{
	// "B" equals "b" when case is ignored: it keeps position 0 but replaces the spelling there.
	const TSet<FString> Strings = ToSet(TArray<FString>{TEXT("b"), TEXT("a"), TEXT("B")});
	std::vector<std::u16string> Spelled;
	for (const FString& String : Strings)
	{
		Spelled.emplace_back(*String);
	}
	EXPECT_EQ(Spelled, (std::vector<std::u16string>{u"B", u"a"}));

	const TSet<FName> Names = ToSet(TArray<FName>{FName(TEXT("Item")), FName(TEXT("ITEM")), FName(TEXT("Item_2"))});
	// Item and ITEM are one name; the number in Item_2 makes it a second one.
	EXPECT_EQ(Names.Num(), 2);

	EXPECT_EQ(ToVector(ToSet(TArray<int32>{3, 1, 3, 2, 1})), (std::vector<int32>{3, 1, 2}));
	EXPECT_EQ(ToSet(TArray<float>{}).Num(), 0);
}

TEST(ArrayEditingTest, SplitStringPieces)
{
	struct FCase
	{
		const TCHAR* String;
		const TCHAR* Separator;
		ESearchCase::Type SearchCase;
		bool bRemoveEmpty;
		std::vector<std::u16string> Expected;
	};
	// The three commas in "a,,b," make four pieces, the last one empty. An empty input is itself
	// one empty piece, which disappears when empty pieces are removed. An empty separator matches
	// nothing and leaves the string whole.
	const FCase Cases[] = {
		{TEXT("a,,b,"), TEXT(","), ESearchCase::CaseSensitive, false, {u"a", u"", u"b", u""}},
		{TEXT("a,,b,"), TEXT(","), ESearchCase::CaseSensitive, true, {u"a", u"b"}},
		{TEXT(",a"), TEXT(","), ESearchCase::CaseSensitive, false, {u"", u"a"}},
		{TEXT(""), TEXT(","), ESearchCase::CaseSensitive, false, {u""}},
		{TEXT(""), TEXT(","), ESearchCase::CaseSensitive, true, {}},
		{TEXT("aXbxc"), TEXT("X"), ESearchCase::IgnoreCase, false, {u"a", u"b", u"c"}},
		{TEXT("aXbxc"), TEXT("X"), ESearchCase::CaseSensitive, false, {u"a", u"bxc"}},
		{TEXT("one--two----three"), TEXT("--"), ESearchCase::CaseSensitive, false, {u"one", u"two", u"", u"three"}},
		{TEXT("abc"), TEXT(""), ESearchCase::IgnoreCase, false, {u"abc"}},
		{TEXT("abc"), TEXT(""), ESearchCase::CaseSensitive, true, {u"abc"}},
		{TEXT(""), TEXT(""), ESearchCase::CaseSensitive, true, {}},
		{TEXT("abc"), TEXT("abcd"), ESearchCase::CaseSensitive, false, {u"abc"}},
		// Only ASCII letters fold: these two Cyrillic letters are different separators.
		{TEXT("a\u0416b\u0436c"), TEXT("\u0416"), ESearchCase::IgnoreCase, false, {u"a", u"b\u0436c"}},
	};
	for (size_t Index = 0; Index < std::size(Cases); ++Index)
	{
		const FCase& Case = Cases[Index];
		EXPECT_EQ(Texts(SplitBySeparator(FString(Case.String), FString(Case.Separator), Case.SearchCase, Case.bRemoveEmpty)),
			Case.Expected) << "case " << Index;
	}

	// A separator that is nothing but a zero character matches nothing either.
	FString ZeroSeparator;
	ZeroSeparator.AppendChar(TCHAR(0));
	EXPECT_EQ(Texts(SplitBySeparator(FString(TEXT("a,b")), ZeroSeparator, ESearchCase::CaseSensitive, false)),
		std::vector<std::u16string>{u"a,b"});
}

TEST(ArrayEditingTest, RandomArraysAreEmptyForBadSizesAndBounds)
{
	EXPECT_TRUE(RandomFloats(0, 0.0f, 1.0f).IsEmpty());
	EXPECT_TRUE(RandomFloats(-5, 0.0f, 1.0f).IsEmpty());
	// Equal bounds give no elements, although one value would fit them.
	EXPECT_TRUE(RandomFloats(3, 2.0f, 2.0f).IsEmpty());
	EXPECT_TRUE(RandomFloats(3, 3.0f, 2.0f).IsEmpty());
	EXPECT_TRUE(RandomIntegers(MIN_int32, 0, 1).IsEmpty());
	EXPECT_TRUE(RandomIntegers(3, 4, 4).IsEmpty());
	EXPECT_TRUE(RandomIntegers(3, 5, 4).IsEmpty());
}

TEST(ArrayEditingTest, RandomFloatsScaleOneDrawEach)
{
	srand(628);
	std::vector<float> Expected;
	for (int32 Draw = 0; Draw < 50; ++Draw)
	{
		// The mask leaves 0 to 32767, scaled to 0 to 1. With a span of 8, a draw of 0 gives -3 and
		// 32767 gives about 5. The comparison below is exact, so the library has to round in the
		// same steps.
		const float Unit = float(rand() & 0x7FFF) * (1.0f / 32767.0f);
		Expected.push_back(Unit * (5.0f - -3.0f) + -3.0f);
	}
	// The same seed replays the same sequence; a second rand call per element would shift the
	// later values.
	srand(628);
	EXPECT_EQ(ToVector(RandomFloats(50, -3.0f, 5.0f)), Expected);
}

TEST(ArrayEditingTest, RandomValuesStayWithinTheirBounds)
{
	srand(1);
	// Seeing both values shows that the upper bound is included as well as the lower.
	bool bSawMin = false;
	bool bSawMax = false;
	for (const int32 Value : RandomIntegers(2000, 0, 1))
	{
		ASSERT_TRUE(Value == 0 || Value == 1);
		bSawMin |= Value == 0;
		bSawMax |= Value == 1;
	}
	EXPECT_TRUE(bSawMin && bSawMax);

	// Spans wider than the int32 range are still drawn within the bounds.
	int32 Negative = 0;
	for (const int32 Value : RandomIntegers(2000, MIN_int32, MAX_int32))
	{
		Negative += Value < 0;
	}
	// About 1000 of the 2000 draws should be negative; the limits leave wide room for chance.
	EXPECT_GT(Negative, 800);
	EXPECT_LT(Negative, 1200);
	for (const int32 Value : RandomIntegers(500, MAX_int32 - 1, MAX_int32))
	{
		ASSERT_GE(Value, MAX_int32 - 1);
	}

	// Spans that overflow single precision give finite values within the bounds.
	for (const float Value : RandomFloats(500, -FLT_MAX, FLT_MAX))
	{
		// The bounds are the ends of the finite float range, so being finite already means being
		// within them.
		ASSERT_TRUE(std::isfinite(Value));
	}
}
