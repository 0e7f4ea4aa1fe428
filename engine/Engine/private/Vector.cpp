#include "Math/Vector.h"

namespace
{
	// The engine estimates the reciprocal square root in hardware, whose last bits
	// differ between processors; the exact reciprocal is the same everywhere.
	float InvSqrt(float Value)
	{
		return 1.0f / FMath::Sqrt(Value);
	}
}

FVector FVector::GetSafeNormal(float Tolerance) const
{
	const float SquareSum = SizeSquared();
	if (SquareSum == 1.0f)
	{
		return *this;
	}
	if (SquareSum < Tolerance)
	{
		return ZeroVector;
	}
	return *this * InvSqrt(SquareSum);
}

FVector FVector::GetSafeNormal2D(float Tolerance) const
{
	const float SquareSum = SizeSquared2D();
	if (SquareSum == 1.0f)
	{
		return FVector(X, Y, 0.0f);
	}
	if (SquareSum < Tolerance)
	{
		return ZeroVector;
	}
	const float Scale = InvSqrt(SquareSum);
	return FVector(X * Scale, Y * Scale, 0.0f);
}

bool FVector::Normalize(float Tolerance)
{
	const float SquareSum = SizeSquared();
	if (SquareSum <= Tolerance)
	{
		return false;
	}
	*this *= InvSqrt(SquareSum);
	return true;
}
