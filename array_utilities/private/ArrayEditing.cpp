/*
 * Clamps numbers and vector lengths in place, one element at a time, keeping no state between
 * calls; each function returns before its loop when the lower bound reaches or exceeds the upper.
 */
#include "ArrayEditing.h"

namespace SortPlugin
{
	void ClampIntegers(TArray<int32>& Array, int32 Min, int32 Max)
	{
		if (Min >= Max)
		{
			return;
		}
		for (int32& Element : Array)
		{
			if (Element < Min)
			{
				Element = Min;
			}
			else if (Element > Max)
			{
				Element = Max;
			}
		}
	}

	void ClampFloats(TArray<float>& Array, float Min, float Max)
	{
		if (Min >= Max)
		{
			return;
		}
		for (float& Element : Array)
		{
			// A NaN Max fails the second test, so then only Min limits the elements.
			if (!(Min <= Element))
			{
				Element = Min;
			}
			else if (Element > Max)
			{
				Element = Max;
			}
		}
	}

	void ClampVectorSizes(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D)
	{
		if (MinSize >= MaxSize)
		{
			return;
		}
		for (FVector& Vector : Array)
		{
			const float Size = bOnly2D ? Vector.Size2D() : Vector.Size();
			if (MinSize <= Size && Size <= MaxSize)
			{
				continue;
			}
			// With MaxSize 2, (3, 4, 0) has size 5 and direction (0.6, 0.8, 0), so it becomes
			// (1.2, 1.6, 0).
			const FVector Direction = Size > SMALL_NUMBER ? Vector / Size : FVector::ZeroVector;
			const FVector Clamped = Direction * (Size < MinSize ? MinSize : MaxSize);
			Vector.X = Clamped.X;
			Vector.Y = Clamped.Y;
			if (!bOnly2D)
			{
				Vector.Z = Clamped.Z;
			}
		}
	}
}
