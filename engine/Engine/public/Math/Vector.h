#pragma once

#include "CoreMinimal.h"
#include "Math/UnrealMathUtility.h"
#include "UObject/ObjectMacros.h"

// A point or direction in 3-D space with single-precision components. Every
// operation computes in float, component by component in X, Y, Z order, so
// results match other single-precision code bit for bit.
USTRUCT()
struct FVector
{
	UPROPERTY() float X = 0.0f;
	UPROPERTY() float Y = 0.0f;
	UPROPERTY() float Z = 0.0f;

	static const FVector ZeroVector;
	static const FVector OneVector;

	// Zero, unlike the engine's uninitialised default: a vector read before it is
	// written holds no garbage.
	constexpr FVector() = default;
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	constexpr explicit FVector(EForceInit) {}

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	// One division, then three multiplications by the reciprocal, as the engine does.
	constexpr FVector operator/(float Scale) const
	{
		const float RScale = 1.0f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	friend constexpr FVector operator*(float Scale, const FVector& V) { return V * Scale; }

	constexpr FVector& operator+=(const FVector& V) { return *this = *this + V; }
	constexpr FVector& operator-=(const FVector& V) { return *this = *this - V; }
	constexpr FVector& operator*=(float Scale) { return *this = *this * Scale; }
	constexpr FVector& operator/=(float Scale) { return *this = *this / Scale; }

	// Exact comparison: 0 equals -0, NaN equals nothing.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
	// Every component within Tolerance of the other's.
	constexpr bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f && Z == 0.0f; }
	constexpr bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}

	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size() const { return FMath::Sqrt(SizeSquared()); }
	// The length of the X, Y part, ignoring Z.
	constexpr float SizeSquared2D() const { return X * X + Y * Y; }
	float Size2D() const { return FMath::Sqrt(SizeSquared2D()); }

	static constexpr float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	static float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }

	// A unit vector in this direction; the zero vector when the squared length is
	// below Tolerance (too short to have a direction), this vector itself when its
	// squared length is exactly 1.
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const;
	// The same for the X, Y part; Z of the result is 0.
	FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const;
	// Scales this vector to unit length when its squared length is above Tolerance
	// and returns true; otherwise leaves it unchanged and returns false.
	bool Normalize(float Tolerance = SMALL_NUMBER);

	// "X=1.000 Y=2.000 Z=3.000", for messages.
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), double(X), double(Y), double(Z)); }
};

inline constexpr FVector FVector::ZeroVector{0.0f, 0.0f, 0.0f};
inline constexpr FVector FVector::OneVector{1.0f, 1.0f, 1.0f};

// Equal vectors hash alike: -0 hashes as 0, since the two compare equal.
inline uint32 GetTypeHash(const FVector& Vector)
{
	return HashCombine(HashCombine(GetTypeHash(Vector.X + 0.0f), GetTypeHash(Vector.Y + 0.0f)), GetTypeHash(Vector.Z + 0.0f));
}
