#pragma once

#include "Containers/Array.h"

#include <functional>

// Searches and statistics over arrays that the nodes only read.
namespace SortPlugin
{
	// The index of the element that no other element beats, the first one among
	// equals; INDEX_NONE for an empty array. A candidate is replaced only when a
	// later element is strictly better, so a NaN never replaces one and a NaN
	// candidate is never replaced.
	template <typename T, typename BetterType>
	int32 FindExtremeIndex(const TArray<T>& Array, BetterType IsBetter)
	{
		if (Array.Num() == 0)
		{
			return INDEX_NONE;
		}
		int32 Best = 0;
		for (int32 Index = 1; Index < Array.Num(); ++Index)
		{
			if (IsBetter(Array[Index], Array[Best]))
			{
				Best = Index;
			}
		}
		return Best;
	}

	template <typename T>
	int32 FindMaximumIndex(const TArray<T>& Array)
	{
		return FindExtremeIndex(Array, std::greater<T>());
	}

	template <typename T>
	int32 FindMinimumIndex(const TArray<T>& Array)
	{
		return FindExtremeIndex(Array, std::less<T>());
	}

	// The single-precision mean; 0 for an empty array.
	template <typename T>
	float Average(const TArray<T>& Array)
	{
		float Sum = 0.0f;
		for (const T& Element : Array)
		{
			Sum += static_cast<float>(Element);
		}
		return Sum / static_cast<float>(Array.Num() > 0 ? Array.Num() : 1);
	}

	// Takes the element whose distance to an origin is the best one: the element at
	// index 0 always, a later one only when strictly better, so the first of equal
	// distances wins. Best is written only when an element is taken; Distance is the
	// best distance, 0 when the array is empty; Index stays INDEX_NONE then.
	template <typename T, typename DistanceType, typename BetterType>
	void FindBestByDistance(const TArray<T>& Array, DistanceType DistanceOf, BetterType IsBetter,
		T& Best, float& Distance, int32& Index)
	{
		Index = INDEX_NONE;
		float BestDistance = 0.0f;
		for (int32 Candidate = 0; Candidate < Array.Num(); ++Candidate)
		{
			const float CandidateDistance = DistanceOf(Array[Candidate]);
			if (Candidate == 0 || IsBetter(CandidateDistance, BestDistance))
			{
				Index = Candidate;
				BestDistance = CandidateDistance;
				Best = Array[Candidate];
			}
		}
		Distance = BestDistance;
	}

	// Maps every element into [Min, Max] by (x - smallest) / largest: the divisor is the
	// largest element itself, 1 when that is 0 or NaN.
	TArray<float> NormalizeFloats(const TArray<float>& Array, float Min, float Max);

	// The integer form: differences in 64 bits, the scaling in single precision, each
	// result truncated toward zero and held within the int32 range.
	TArray<int32> NormalizeIntegers(const TArray<int32>& Array, int32 Min, int32 Max);
}
