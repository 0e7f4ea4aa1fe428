#include "ArrayRandom.h"

#include "Math/UnrealMathUtility.h"

#include <new>

namespace SortPlugin
{
	namespace
	{
		// Size values from Draw, in draw order. Room for all of them is taken first: a
		// Size that memory cannot hold gives an empty array instead of ending the game.
		template <typename T, typename DrawType>
		TArray<T> DrawValues(int32 Size, DrawType Draw)
		{
			TArray<T> Result;
			try
			{
				Result.Reserve(Size);
			}
			catch (const std::bad_alloc&)
			{
				return Result;
			}
			for (int32 Count = 0; Count < Size; ++Count)
			{
				Result.Add(Draw());
			}
			return Result;
		}

		// One draw scaled into [Min, Max] in single precision. Bounds so far apart that
		// their difference overflows to infinity are scaled in double instead, so
		// finite bounds never give an infinite or NaN value.
		float RandomFloatInRange(float Min, float Max)
		{
			const float Unit = FMath::FRand();
			const float Span = Max - Min;
			if (!FMath::IsFinite(Span) && FMath::IsFinite(Min) && FMath::IsFinite(Max))
			{
				return static_cast<float>(static_cast<double>(Unit) * (static_cast<double>(Max) - Min) + Min);
			}
			return Unit * Span + Min;
		}
	}

	TArray<float> RandomFloats(int32 Size, float MinValue, float MaxValue)
	{
		if (Size <= 0 || MinValue >= MaxValue)
		{
			return {};
		}
		return DrawValues<float>(Size, [MinValue, MaxValue] { return RandomFloatInRange(MinValue, MaxValue); });
	}

	TArray<int32> RandomIntegers(int32 Size, int32 MinValue, int32 MaxValue)
	{
		if (Size <= 0 || MinValue >= MaxValue)
		{
			return {};
		}
		const int64 Span = int64(MaxValue) - int64(MinValue) + 1;
		const float SpanAsFloat = static_cast<float>(Span);
		return DrawValues<int32>(Size, [MinValue, Span, SpanAsFloat]
		{
			// FRand() can be exactly 1, which would land one past MaxValue.
			const int64 Step = static_cast<int64>(FMath::FRand() * SpanAsFloat);
			return static_cast<int32>(MinValue + (Step < Span - 1 ? Step : Span - 1));
		});
	}

	TArray<FVector> RandomVectors(int32 Size, const FVector& MinValue, const FVector& MaxValue)
	{
		if (Size <= 0 || MaxValue.X < MinValue.X || MaxValue.Y < MinValue.Y || MaxValue.Z < MinValue.Z)
		{
			return {};
		}
		return DrawValues<FVector>(Size, [&MinValue, &MaxValue]
		{
			const float Z = RandomFloatInRange(MinValue.Z, MaxValue.Z);
			const float Y = RandomFloatInRange(MinValue.Y, MaxValue.Y);
			const float X = RandomFloatInRange(MinValue.X, MaxValue.X);
			return FVector(X, Y, Z);
		});
	}
}
