#include "ArrayStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace SortPlugin;

namespace
{
	template <typename T>
	std::vector<T> ToVector(const TArray<T>& Array)
	{
		return std::vector<T>(Array.begin(), Array.end());
	}
}

TEST(ArrayStatisticsTest, ExtremeIndexIsTheFirstOfEqualExtremes)
{
	EXPECT_EQ(FindMaximumIndex(TArray<int32>{3, 7, 7, 1}), 1);
	EXPECT_EQ(FindMinimumIndex(TArray<int32>{5, 2, 2}), 1);
	EXPECT_EQ(FindMaximumIndex(TArray<int32>{}), INDEX_NONE);
	EXPECT_EQ(FindMinimumIndex(TArray<float>{}), INDEX_NONE);
	EXPECT_EQ(FindMaximumIndex(TArray<float>{4.0f}), 0);
	EXPECT_EQ(FindMinimumIndex(TArray<int32>{MIN_int32, MIN_int32}), 0);
}

TEST(ArrayStatisticsTest, NaNNeitherReplacesNorIsReplaced)
{
	EXPECT_EQ(FindMaximumIndex(TArray<float>{NAN, 1.0f, 2.0f}), 0);
	EXPECT_EQ(FindMinimumIndex(TArray<float>{1.0f, NAN, 0.0f}), 2);
	EXPECT_EQ(FindMaximumIndex(TArray<float>{-0.0f, 0.0f}), 0);
}

TEST(ArrayStatisticsTest, AverageInSinglePrecision)
{
	EXPECT_EQ(Average(TArray<int32>{1, 2}), 1.5f);
	EXPECT_EQ(Average(TArray<float>{}), 0.0f);
	EXPECT_EQ(Average(TArray<int32>{}), 0.0f);
	// Each integer becomes a float before it is added: 2^24 + 1 is not representable.
	EXPECT_EQ(Average(TArray<int32>{16777217, 16777217}), 16777216.0f);
	EXPECT_TRUE(std::isnan(Average(TArray<float>{1.0f, NAN})));
}

TEST(ArrayStatisticsTest, FloatNormalizationDividesByTheLargestElement)
{
	struct FCase
	{
		std::vector<float> Input;
		float Min, Max;
		std::vector<float> Expected;
	};
	const FCase Cases[] = {
		{{2, 4}, 0, 1, {0, 0.5f}},
		{{0, 5, 10}, 0, 1, {0, 0.5f, 1}},
		// (x - 1) * (1 / 3) * 10 + 10, rounded at every step.
		{{1, 2, 3}, 10, 20, {10, 13.333334f, 16.666668f}},
		{{-5, 0}, 0, 1, {0, 5}},
		{{-4, -2}, 0, 1, {0, -1}},
		{{7}, 3, 5, {3}},
		{{}, 0, 1, {}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<float> Input(Case.Input.data(), int32(Case.Input.size()));
		EXPECT_EQ(ToVector(NormalizeFloats(Input, Case.Min, Case.Max)), Case.Expected);
	}

	// NaN elements stay NaN; a NaN never becomes the smallest or the largest
	// unless it comes first, and then it is both.
	const TArray<float> Later = NormalizeFloats(TArray<float>{2.0f, NAN, 4.0f}, 0.0f, 1.0f);
	ASSERT_EQ(Later.Num(), 3);
	EXPECT_EQ(Later[0], 0.0f);
	EXPECT_TRUE(std::isnan(Later[1]));
	EXPECT_EQ(Later[2], 0.5f);
	for (const float Value : NormalizeFloats(TArray<float>{NAN, 2.0f, 4.0f}, 0.0f, 1.0f))
	{
		EXPECT_TRUE(std::isnan(Value));
	}
}

TEST(ArrayStatisticsTest, IntegerNormalizationTruncatesAndNeverOverflows)
{
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{2, 4}, 0, 100)), (std::vector<int32>{0, 50}));
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{1, 2, 3}, 0, 10)), (std::vector<int32>{0, 3, 6}));
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{-3, 0}, 0, 10)), (std::vector<int32>{0, 30}));
	EXPECT_TRUE(NormalizeIntegers(TArray<int32>{}, 0, 10).IsEmpty());

	// Differences that do not fit 32 bits: every result stays a valid int32,
	// saturated where the scaled value leaves the range.
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{MIN_int32, MAX_int32}, 0, 100)), (std::vector<int32>{0, 200}));
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{MIN_int32, MAX_int32}, MIN_int32, MAX_int32)),
		(std::vector<int32>{MIN_int32, MAX_int32}));
	EXPECT_EQ(ToVector(NormalizeIntegers(TArray<int32>{0, 1}, MAX_int32, MIN_int32)), (std::vector<int32>{MAX_int32, MIN_int32}));
}

TEST(ArrayStatisticsTest, BestByDistanceTakesTheFirstOfEqualDistances)
{
	const auto Magnitude = [](int32 Value) { return std::fabs(float(Value)); };
	int32 Best = 99;
	float Distance = -1.0f;
	int32 Index = 42;

	FindBestByDistance(TArray<int32>{5, -2, 2, 7, -7}, Magnitude, std::less<float>(), Best, Distance, Index);
	EXPECT_EQ(Best, -2);
	EXPECT_EQ(Distance, 2.0f);
	EXPECT_EQ(Index, 1);

	FindBestByDistance(TArray<int32>{5, -2, 2, 7, -7}, Magnitude, std::greater<float>(), Best, Distance, Index);
	EXPECT_EQ(Best, 7);
	EXPECT_EQ(Distance, 7.0f);
	EXPECT_EQ(Index, 3);

	// An empty array writes Distance 0 and Index -1 and leaves Best alone.
	FindBestByDistance(TArray<int32>{}, Magnitude, std::less<float>(), Best, Distance, Index);
	EXPECT_EQ(Best, 7);
	EXPECT_EQ(Distance, 0.0f);
	EXPECT_EQ(Index, INDEX_NONE);

	// The first element is taken even when its distance is NaN, and stays.
	FindBestByDistance(TArray<int32>{1, 2}, [](int32 Value) { return Value == 1 ? NAN : 0.0f; },
		std::less<float>(), Best, Distance, Index);
	EXPECT_EQ(Index, 0);
	EXPECT_TRUE(std::isnan(Distance));
}
