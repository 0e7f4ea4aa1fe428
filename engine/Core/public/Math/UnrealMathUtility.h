#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <cstdlib>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float BIG_NUMBER = 3.4e+38f;

// Scalar math with the engine's conventions. Single-precision callers stay in
// single precision: every float function here computes in float.
struct FMath
{
	// On ties the first argument wins; a NaN first argument gives the second.
	template <typename T>
	static constexpr T Min(const T A, const T B) { return A <= B ? A : B; }
	template <typename T>
	static constexpr T Max(const T A, const T B) { return A >= B ? A : B; }
	// A NaN X gives MaxValue.
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : X < MaxValue ? X : MaxValue;
	}
	template <typename T>
	static constexpr T Abs(const T A) { return A >= T(0) ? A : -A; }
	template <typename T>
	static constexpr T Square(const T A) { return A * A; }

	static float Sqrt(float Value) { return std::sqrt(Value); }
	static double Sqrt(double Value) { return std::sqrt(Value); }
	static float Loge(float Value) { return std::log(Value); }
	static double Loge(double Value) { return std::log(Value); }
	static bool IsNaN(float Value) { return std::isnan(Value); }
	static bool IsNaN(double Value) { return std::isnan(Value); }
	static bool IsFinite(float Value) { return std::isfinite(Value); }
	static bool IsFinite(double Value) { return std::isfinite(Value); }

	static constexpr bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static constexpr bool IsNearlyEqual(double A, double B, double ErrorTolerance = SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static constexpr bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }
	static constexpr bool IsNearlyZero(double Value, double ErrorTolerance = SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }

	// Float to integer conversions. Values beyond the int32 range saturate and NaN
	// gives 0, where a plain cast would be undefined.
	static int32 TruncToInt(float F) { return SaturateToInt32(F); }
	static int32 TruncToInt(double F) { return SaturateToInt32(F); }
	static int32 FloorToInt(float F) { return SaturateToInt32(std::floor(F)); }
	static int32 FloorToInt(double F) { return SaturateToInt32(std::floor(F)); }
	static int32 CeilToInt(float F) { return SaturateToInt32(std::ceil(F)); }
	static int32 CeilToInt(double F) { return SaturateToInt32(std::ceil(F)); }
	// Halves round up (toward positive infinity): -1.5 gives -1, 2.5 gives 3.
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static float FloorToFloat(float F) { return std::floor(F); }

	// The C runtime's process-wide generator; nothing here seeds it.
	static int32 Rand() { return std::rand(); }
	static void RandInit(int32 Seed) { std::srand(uint32(Seed)); }
	// One draw in [0, 1], both ends reachable: the draw's low 15 bits times the
	// float nearest 1/32767. Fifteen bits is what every C runtime's rand gives
	// (RAND_MAX is at least 32767), so a seeded sequence is the same everywhere.
	static float FRand() { return float(Rand() & 0x7FFF) * (1.0f / 32767.0f); }
	// An integer in [0, A), or 0 without a draw when A is not positive.
	static int32 RandHelper(int32 A) { return A > 0 ? Min(TruncToInt(FRand() * float(A)), A - 1) : 0; }
	// An integer in [Min, Max], both ends reachable. The span Max - Min + 1 wraps
	// as in int32: when it is not positive (Max below Min, or the full int32
	// range) the result is Min and nothing is drawn.
	static int32 RandRange(int32 MinValue, int32 MaxValue)
	{
		const int32 Span = int32(uint32(MaxValue) - uint32(MinValue) + 1u);
		return MinValue + RandHelper(Span);
	}
	static float FRandRange(float MinValue, float MaxValue) { return MinValue + (MaxValue - MinValue) * FRand(); }
	static float RandRange(float MinValue, float MaxValue) { return FRandRange(MinValue, MaxValue); }

private:
	static constexpr int32 SaturateToInt32(double Value)
	{
		return Value != Value ? 0
			: Value >= double(MAX_int32) ? MAX_int32
			: Value <= double(MIN_int32) ? MIN_int32
			: int32(Value);
	}
};
