#pragma once

#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Math/Vector.h"

// Element-wise edits and copies that the editing and construction nodes share.
namespace SortPlugin
{
	// Holds every element within [Min, Max]; a range that is empty or a single
	// value changes nothing.
	void ClampIntegers(TArray<int32>& Array, int32 Min, int32 Max);

	// As ClampIntegers, but written so that NaN bounds let the clamp run and a NaN
	// element becomes Min.
	void ClampFloats(TArray<float>& Array, float Min, float Max);

	// Scales every vector whose length (of X and Y alone with bOnly2D) lies outside
	// [MinSize, MaxSize] to the nearer bound; with bOnly2D, Z keeps its value. A
	// vector too short to have a direction becomes zero in the scaled components.
	// Nothing changes unless MinSize < MaxSize.
	void ClampVectorSizes(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D);

	// Copies of the elements StartIndex to EndIndex, both included; empty unless
	// 0 <= StartIndex < EndIndex < Num.
	template <typename T>
	TArray<T> ExtractRange(const TArray<T>& Array, int32 StartIndex, int32 EndIndex)
	{
		TArray<T> Result;
		if (StartIndex < 0 || StartIndex >= EndIndex || EndIndex >= Array.Num())
		{
			return Result;
		}
		for (int32 Index = StartIndex; Index <= EndIndex; ++Index)
		{
			Result.Add(Array[Index]);
		}
		return Result;
	}

	template <typename T>
	TArray<T> Reversed(const TArray<T>& Array)
	{
		TArray<T> Result;
		for (int32 Index = Array.Num() - 1; Index >= 0; --Index)
		{
			Result.Add(Array[Index]);
		}
		return Result;
	}

	// Each distinct value once, in order of first appearance; a later equal element
	// replaces the earlier one in its place, so the set spells it the latest way.
	template <typename T>
	TSet<T> ToSet(const TArray<T>& Array)
	{
		TSet<T> Result;
		for (const T& Element : Array)
		{
			Result.Add(Element);
		}
		return Result;
	}
}
