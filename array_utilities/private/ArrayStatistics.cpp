/*
 * Rescales numbers into a new array of the same length and order: two searches find the smallest
 * and largest element, then one pass shifts, scales and offsets each element.
 */
#include "ArrayStatistics.h"

#include "Math/UnrealMathUtility.h"

namespace SortPlugin
{
	TArray<float> NormalizeFloats(const TArray<float>& Array, float Min, float Max)
	{
		TArray<float> Result;
		// Both searches give INDEX_NONE for an empty array, which must not be used as an index.
		if (Array.Num() == 0)
		{
			return Result;
		}
		const float Smallest = Array[FindMinimumIndex(Array)];
		const float Largest = Array[FindMaximumIndex(Array)];
		const float Divisor = (Largest == 0.0f || FMath::IsNaN(Largest)) ? 1.0f : Largest;
		const float Reciprocal = 1.0f / Divisor;
		const float Span = Max - Min;
		Result.Reserve(Array.Num());
		for (const float Element : Array)
		{
			// For {2, 4} with Min 0 and Max 10, 2 gives 0 and 4 gives (4 - 2) / 4 * 10 = 5.
			Result.Add((Element - Smallest) * Reciprocal * Span + Min);
		}
		return Result;
	}

	TArray<int32> NormalizeIntegers(const TArray<int32>& Array, int32 Min, int32 Max)
	{
		TArray<int32> Result;
		if (Array.Num() == 0)
		{
			return Result;
		}
		// Held in 64 bits because 2147483647 - (-2147483648) does not fit in 32.
		const int64 Smallest = Array[FindMinimumIndex(Array)];
		const int64 Largest = Array[FindMaximumIndex(Array)];
		const float Reciprocal = 1.0f / static_cast<float>(Largest == 0 ? 1 : Largest);
		const float Span = static_cast<float>(int64(Max) - int64(Min));
		const float Offset = static_cast<float>(Min);
		Result.Reserve(Array.Num());
		for (const int32 Element : Array)
		{
			const float Shifted = static_cast<float>(int64(Element) - Smallest);
			Result.Add(FMath::TruncToInt(Shifted * Reciprocal * Span + Offset));
		}
		return Result;
	}
}
