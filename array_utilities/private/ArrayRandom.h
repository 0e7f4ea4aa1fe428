#pragma once

#include "Containers/Array.h"
#include "Math/Vector.h"

// Random arrays drawn from the C runtime's process-wide generator. The module never
// seeds it: a game that calls srand gets repeatable arrays, one that does not shares
// the sequence with everything else in the process.
namespace SortPlugin
{
	// Size values from [MinValue, MaxValue]; empty when Size <= 0 or MinValue >= MaxValue.
	TArray<float> RandomFloats(int32 Size, float MinValue, float MaxValue);

	// Size integers from [MinValue, MaxValue], both bounds reachable, one draw each;
	// empty when Size <= 0 or MinValue >= MaxValue. The span is taken in 64 bits, so
	// bounds that span more than the int32 range still give values within them.
	TArray<int32> RandomIntegers(int32 Size, int32 MinValue, int32 MaxValue);

	// Size vectors within the box from MinValue to MaxValue, three draws each in the
	// order Z, Y, X; empty when Size <= 0 or a component of MaxValue is below that of
	// MinValue (equal components give a constant component).
	TArray<FVector> RandomVectors(int32 Size, const FVector& MinValue, const FVector& MaxValue);
}
