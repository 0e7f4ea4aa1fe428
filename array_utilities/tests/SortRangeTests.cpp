#include "SortRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using SortPlugin::SortRange;

namespace
{
	using FCall = std::pair<int32, int32>;

	// A test that records every (A, B) it is asked about.
	struct FRecordingLess
	{
		std::vector<FCall>* Calls;
		bool bInvert = false;
		bool operator()(int32 A, int32 B) const
		{
			Calls->emplace_back(A, B);
			return (A < B) != bInvert;
		}
	};

	std::vector<int32> Sorted(std::vector<int32> Values, std::vector<FCall>& Calls, bool bInvert = false)
	{
		SortRange(Values.data(), int32(Values.size()), FRecordingLess{&Calls, bInvert});
		return Values;
	}

	// An element that ties with others of the same key, so where it ends shows the path taken.
	struct FTagged
	{
		int32 Key;
		int32 Tag;
	};

	std::vector<int32> TagsOf(const std::vector<FTagged>& Elements)
	{
		std::vector<int32> Tags;
		for (const FTagged& Element : Elements)
		{
			Tags.push_back(Element.Tag);
		}
		return Tags;
	}

	std::vector<FTagged> Tagged(const std::vector<int32>& Keys)
	{
		std::vector<FTagged> Elements;
		for (int32 Index = 0; Index < int32(Keys.size()); ++Index)
		{
			Elements.push_back({Keys[size_t(Index)], Index});
		}
		return Elements;
	}

	bool KeyLess(const FTagged& A, const FTagged& B) { return A.Key < B.Key; }

	std::vector<int32> Iota(int32 Num)
	{
		std::vector<int32> Values(static_cast<size_t>(Num));
		std::iota(Values.begin(), Values.end(), 0);
		return Values;
	}
}

TEST(SortRangeTest, DepthBudgetIsTwiceTheLogarithmInSinglePrecision)
{
	const std::pair<int32, uint32> Cases[] = {
		{2, 1}, {3, 2}, {8, 4}, {9, 4}, {100, 9}, {1000, 13}, {1097, 14}, {1048576, 27}, {MAX_int32, 42}};
	for (const auto& [Num, Budget] : Cases)
	{
		EXPECT_EQ(SortPlugin::SortDepthBudget(Num), Budget) << Num;
	}
}

TEST(SortRangeTest, SmallRangesMakeTheSelectionTestsInOrder)
{
	std::vector<FCall> Calls;
	EXPECT_EQ(Sorted({3, 1, 2}, Calls), (std::vector<int32>{1, 2, 3}));
	EXPECT_EQ(Calls, (std::vector<FCall>{{3, 1}, {3, 2}, {2, 1}}));

	Calls.clear();
	EXPECT_EQ(Sorted({3, 1, 2}, Calls, true), (std::vector<int32>{3, 2, 1}));
	EXPECT_EQ(Calls, (std::vector<FCall>{{3, 1}, {1, 2}, {3, 2}}));

	Calls.clear();
	EXPECT_EQ(Sorted({4, 2, 9, 1}, Calls), (std::vector<int32>{1, 2, 4, 9}));
	EXPECT_EQ(Calls, (std::vector<FCall>{{4, 2}, {4, 9}, {9, 1}, {4, 2}, {4, 1}, {1, 2}}));
}

TEST(SortRangeTest, FewerThanTwoElementsMakeNoTest)
{
	std::vector<FCall> Calls;
	EXPECT_EQ(Sorted({}, Calls), std::vector<int32>{});
	EXPECT_EQ(Sorted({7}, Calls), std::vector<int32>{7});
	EXPECT_TRUE(Calls.empty());
}

TEST(SortRangeTest, ConstantAnswersStillEndWithAPermutation)
{
	std::vector<int32> Values{1, 2, 3};
	SortRange(Values.data(), 3, [](int32, int32) { return false; });
	EXPECT_EQ(Values, (std::vector<int32>{2, 3, 1}));
	SortRange(Values.data(), 3, [](int32, int32) { return true; });
	EXPECT_EQ(Values, (std::vector<int32>{2, 3, 1}));

	// Beyond the selection size, "never less" only swaps the pivot in and back out
	// of nothing: the first and the middle element trade places.
	for (const int32 Num : {9, 10, 100, 1001})
	{
		std::vector<int32> Range = Iota(Num);
		int32 Tests = 0;
		SortRange(Range.data(), Num, [&Tests](int32, int32) { ++Tests; return false; });
		std::vector<int32> Expected = Iota(Num);
		std::swap(Expected[0], Expected[size_t(Num / 2)]);
		EXPECT_EQ(Range, Expected) << Num;
		EXPECT_EQ(Tests, 2 * (Num - 1)) << Num;
	}

	std::vector<int32> Always = Iota(50);
	SortRange(Always.data(), 50, [](int32, int32) { return true; });
	std::sort(Always.begin(), Always.end());
	EXPECT_EQ(Always, Iota(50));
}

TEST(SortRangeTest, TiesEndWhereTheStepsLeaveThem)
{
	// Two equal elements: the selection moves the first greatest to the end.
	std::vector<FTagged> Pair = Tagged({0, 0});
	SortRange(Pair.data(), 2, KeyLess);
	EXPECT_EQ(TagsOf(Pair), (std::vector<int32>{1, 0}));

	// Nine equal elements: only the pivot exchange moves anything.
	std::vector<FTagged> Nine = Tagged({0, 0, 0, 0, 0, 0, 0, 0, 0});
	SortRange(Nine.data(), 9, KeyLess);
	EXPECT_EQ(TagsOf(Nine), (std::vector<int32>{4, 1, 2, 3, 0, 5, 6, 7, 8}));
}

TEST(SortRangeTest, UsedUpBudgetHeapSortsEvenShortRanges)
{
	// Twelve elements get a budget of 4. Each range's middle element is its smallest,
	// so each partition peels off one element; the last eight, all equal, reach the
	// heap sort with the budget used up, and their final order is the heap's.
	std::vector<FTagged> Elements = Tagged({1, 5, 3, 5, 5, 5, 0, 2, 5, 5, 5, 5});
	int32 Tests = 0;
	SortRange(Elements.data(), 12, [&Tests](const FTagged& A, const FTagged& B) { ++Tests; return A.Key < B.Key; });
	EXPECT_EQ(TagsOf(Elements), (std::vector<int32>{6, 0, 7, 2, 5, 1, 3, 8, 9, 10, 11, 4}));
	EXPECT_EQ(Tests, 12 + 11 + 10 + 9 + 18);
}

TEST(SortRangeTest, HeapSortRangeTakesTheRightOfEqualChildren)
{
	std::vector<FTagged> Elements = Tagged({0, 0, 0, 0, 0});
	std::vector<std::pair<int32, int32>> Calls;
	auto Less = [&Calls](const FTagged& A, const FTagged& B)
	{
		Calls.emplace_back(A.Tag, B.Tag);
		return A.Key < B.Key;
	};
	SortPlugin::HeapSortRange(Elements.data(), 5, Less);
	EXPECT_EQ(TagsOf(Elements), (std::vector<int32>{1, 2, 3, 4, 0}));
	EXPECT_EQ(Calls, (std::vector<std::pair<int32, int32>>{
		{4, 3}, {1, 4}, {2, 1}, {0, 2},  // build: sift 1, then sift 0
		{2, 1}, {4, 2},                  // 4 to the top, sift within 4
		{2, 1}, {3, 2},                  // 3 to the top, sift within 3
		{2, 1}}));                       // 2 to the top, sift within 2
}

TEST(SortRangeTest, AgreesWithStdSortOnRandomNumbers)
{
	std::mt19937 Random(628);
	for (int32 Round = 0; Round < 300; ++Round)
	{
		const int32 Num = int32(Random() % 2000);
		const int32 Spread = (Round % 3 == 0) ? 10 : 1000000;
		std::vector<int32> Integers(static_cast<size_t>(Num));
		std::vector<float> Floats(static_cast<size_t>(Num));
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Integers[size_t(Index)] = int32(Random() % uint32(2 * Spread)) - Spread;
			Floats[size_t(Index)] = float(Integers[size_t(Index)]) / 7.0f;
		}
		std::vector<int32> ExpectedIntegers = Integers;
		std::vector<float> ExpectedFloats = Floats;
		std::sort(ExpectedIntegers.begin(), ExpectedIntegers.end());
		std::sort(ExpectedFloats.begin(), ExpectedFloats.end(), std::greater<float>());

		SortRange(Integers.data(), Num, [](int32 A, int32 B) { return A < B; });
		SortRange(Floats.data(), Num, [](float A, float B) { return A > B; });
		ASSERT_EQ(Integers, ExpectedIntegers) << Round;
		ASSERT_EQ(Floats, ExpectedFloats) << Round;
	}
}

TEST(SortRangeTest, InconsistentAnswersStayInsideTheArrayAndKeepEveryElement)
{
	// Structs are tested in place, so the addresses the test receives show that
	// neither scan ever leaves the array.
	std::mt19937 Random(7);
	for (int32 Round = 0; Round < 200; ++Round)
	{
		const int32 Num = int32(Random() % 3000);
		std::vector<FTagged> Elements = Tagged(Iota(Num));
		const FTagged* const Begin = Elements.data();
		int64 Tests = 0;
		bool bInside = true;
		SortRange(Elements.data(), Num, [&](const FTagged& A, const FTagged& B)
		{
			++Tests;
			bInside = bInside && &A >= Begin && &A < Begin + Num && &B >= Begin && &B < Begin + Num;
			return (Random() & 1) != 0;
		});
		ASSERT_TRUE(bInside) << Round;
		std::vector<int32> Tags = TagsOf(Elements);
		std::sort(Tags.begin(), Tags.end());
		ASSERT_EQ(Tags, Iota(Num)) << Round;
		ASSERT_LE(double(Tests), 10.0 * Num * std::log2(double(Num) + 2.0)) << Round;
	}
}

TEST(SortRangeTest, AdversarialInputIsHeldToNLogNTests)
{
	// McIlroy's adversary decides the values while the sort runs so that every pivot
	// is as bad as possible; replaying the values it chose forces the same path.
	// Without the depth budget this input costs about Num^2 / 2 tests.
	constexpr int32 Num = 3000;
	constexpr int32 Gas = Num - 1;
	std::vector<int32> Values(static_cast<size_t>(Num), Gas);
	int32 Solid = 0;
	int32 Candidate = 0;
	std::vector<int32> Ids = Iota(Num);
	SortRange(Ids.data(), Num, [&](int32 X, int32 Y)
	{
		if (Values[size_t(X)] == Gas && Values[size_t(Y)] == Gas)
		{
			Values[size_t(X == Candidate ? X : Y)] = Solid++;
		}
		if (Values[size_t(X)] == Gas)
		{
			Candidate = X;
		}
		else if (Values[size_t(Y)] == Gas)
		{
			Candidate = Y;
		}
		return Values[size_t(X)] < Values[size_t(Y)];
	});

	int64 Tests = 0;
	std::vector<int32> Replay = Values;
	SortRange(Replay.data(), Num, [&Tests](int32 A, int32 B) { ++Tests; return A < B; });
	EXPECT_TRUE(std::is_sorted(Replay.begin(), Replay.end()));
	EXPECT_LT(double(Tests), 5.0 * Num * std::log2(double(Num)));
}

TEST(SortRangeTest, NaNElementsAreKept)
{
	std::mt19937 Random(3);
	std::vector<float> Values;
	for (int32 Index = 0; Index < 500; ++Index)
	{
		Values.push_back(Index % 5 == 0 ? NAN : float(Random() % 100));
	}
	std::vector<float> Input = Values;
	SortRange(Values.data(), int32(Values.size()), [](float A, float B) { return A < B; });

	const auto Bits = [](std::vector<float> Floats)
	{
		std::vector<uint32> Result;
		for (const float Value : Floats)
		{
			uint32 Word;
			std::memcpy(&Word, &Value, sizeof(Word));
			Result.push_back(Word);
		}
		std::sort(Result.begin(), Result.end());
		return Result;
	};
	EXPECT_EQ(Bits(Values), Bits(Input));
}
