#pragma once

#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// An 8-bit sRGB colour. The members lie in the order B, G, R, A, as in the
// engine on little-endian machines, so the four bytes read as 0xAARRGGBB.
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	// "RGB" (each digit doubled), "RRGGBB" (both opaque) or "RRGGBBAA", with an
	// optional leading "#". A character that is not a hexadecimal digit counts
	// as 0; a text of any other length gives all components 0.
	static FColor FromHex(const FString& HexString);

	constexpr bool operator==(const FColor& Other) const = default;
	friend uint32 GetTypeHash(const FColor& Color)
	{
		return uint32(Color.B) | uint32(Color.G) << 8 | uint32(Color.R) << 16 | uint32(Color.A) << 24;
	}
};

// A colour in linear space with float components.
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}

	// The colour an sRGB colour stands for: R, G and B through the sRGB transfer
	// curve, alpha scaled linearly to 0..1.
	static FLinearColor FromSRGBColor(const FColor& Color);

	constexpr bool operator==(const FLinearColor& Other) const = default;
	friend uint32 GetTypeHash(const FLinearColor& Color)
	{
		return HashCombine(HashCombine(GetTypeHash(Color.R), GetTypeHash(Color.G)), HashCombine(GetTypeHash(Color.B), GetTypeHash(Color.A)));
	}
};
