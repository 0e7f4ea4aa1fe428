#include "Math/UnrealMathUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

TEST(MathTest, FloatToIntegerConversionsFollowTheirRoundingAndSaturate)
{
	struct FCase { float Value; int32 Trunc; int32 Floor; int32 Ceil; int32 Round; };
	const FCase Cases[] = {
		{3.9f, 3, 3, 4, 4},
		{-3.9f, -3, -4, -3, -4},
		{2.5f, 2, 2, 3, 3},
		{-1.5f, -1, -2, -1, -1},   // halves round up, not away from zero
		{-0.5f, 0, -1, 0, 0},
		{0.0f, 0, 0, 0, 0},
		{1e20f, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
		{-1e20f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
		{std::numeric_limits<float>::infinity(), MAX_int32, MAX_int32, MAX_int32, MAX_int32},
		{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
	}
}

// Twice the natural logarithm of a count, in single precision and truncated:
// the depth budget of the sorting nodes. Near a whole number the precision
// decides: for 1,202,604 single precision gives 28 where double gives 27.
TEST(MathTest, LogeStaysInSinglePrecision)
{
	struct FCase { int32 Num; int32 Budget; };
	const FCase Cases[] = {{2, 1}, {3, 2}, {8, 4}, {9, 4}, {100, 9}, {1000, 13}, {1097, 14}, {1048576, 27}, {1202604, 28}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::TruncToInt(2.0f * FMath::Loge(float(Case.Num))), Case.Budget) << Case.Num;
	}
}

TEST(MathTest, FRandUsesFifteenBitsAndReachesBothEnds)
{
	EXPECT_EQ(32767.0f * (1.0f / 32767.0f), 1.0f);
	FMath::RandInit(12345);
	bool bSawZero = false;
	bool bSawOne = false;
	for (int32 I = 0; I < 2000000 && !(bSawZero && bSawOne); ++I)
	{
		const float Value = FMath::FRand();
		ASSERT_GE(Value, 0.0f);
		ASSERT_LE(Value, 1.0f);
		bSawZero |= Value == 0.0f;
		bSawOne |= Value == 1.0f;
	}
	EXPECT_TRUE(bSawZero);
	EXPECT_TRUE(bSawOne);

	// Exactly one draw of the C runtime per FRand, low 15 bits scaled.
	FMath::RandInit(7);
	const int32 Draw = std::rand();
	FMath::RandInit(7);
	EXPECT_EQ(FMath::FRand(), float(Draw & 0x7FFF) * (1.0f / 32767.0f));
}

TEST(MathTest, RandRangeReachesBothBoundsAndSkipsSpansThatDoNotFit)
{
	FMath::RandInit(99);
	bool bSeen[2] = {};
	for (int32 I = 0; I < 1000; ++I)
	{
		const int32 Value = FMath::RandRange(0, 1);
		ASSERT_TRUE(Value == 0 || Value == 1);
		bSeen[Value] = true;
	}
	EXPECT_TRUE(bSeen[0] && bSeen[1]);

	for (int32 I = 0; I < 1000; ++I)
	{
		const int32 Value = FMath::RandRange(MIN_int32 + 1, MAX_int32); // the widest span that fits
		ASSERT_GE(Value, MIN_int32 + 1);
	}

	// The full int32 range wraps the span to 0, and a reversed range makes it
	// negative: the minimum comes back and the generator is not touched.
	FMath::RandInit(5);
	EXPECT_EQ(FMath::RandRange(MIN_int32, MAX_int32), MIN_int32);
	EXPECT_EQ(FMath::RandRange(10, 3), 10);
	const int32 NextDraw = std::rand();
	FMath::RandInit(5);
	EXPECT_EQ(std::rand(), NextDraw);

	FMath::RandInit(5);
	for (int32 I = 0; I < 1000; ++I)
	{
		const float Value = FMath::FRandRange(-2.0f, 3.0f);
		ASSERT_GE(Value, -2.0f);
		ASSERT_LE(Value, 3.0f);
	}
}

TEST(MathTest, ComparisonsAndClampKeepTheEngineOrderOfTests)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(FMath::Clamp(5, 1, 3), 3);
	EXPECT_EQ(FMath::Clamp(-5, 1, 3), 1);
	EXPECT_EQ(FMath::Clamp(NaN, 0.0f, 1.0f), 1.0f);
	EXPECT_EQ(FMath::Min(NaN, 2.0f), 2.0f);
	EXPECT_EQ(FMath::Max(NaN, 2.0f), 2.0f);
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.0f + 1e-9f));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0f, 1.001f));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.001f, 0.01f));
	EXPECT_TRUE(FMath::IsNearlyZero(-1e-9f));
	EXPECT_FALSE(FMath::IsNearlyZero(NaN));
	EXPECT_EQ(FMath::Abs(-3), 3);
	EXPECT_EQ(FMath::Square(-3.0f), 9.0f);
	EXPECT_EQ(FMath::Sqrt(16.0f), 4.0f);
}
