#pragma once

#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// Text forms of a GUID. Every form lists the 32 hexadecimal digits of A, B, C
// and D in that order; they differ only in the separators around them.
enum class EGuidFormats
{
	// 00000000000000000000000000000000
	Digits,
	// 00000000-0000-0000-0000-000000000000
	DigitsWithHyphens,
	// {00000000-0000-0000-0000-000000000000}
	DigitsWithHyphensInBraces,
	// (00000000-0000-0000-0000-000000000000)
	DigitsWithHyphensInParentheses,
	// {0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}
	HexValuesInBraces,
	// 00000000-00000000-00000000-00000000
	UniqueObjectGuid,
};

// A 128-bit identifier; all zero means "no GUID".
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// A random (version 4) GUID; never the invalid all-zero one.
	static FGuid NewGuid();

	constexpr bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { *this = FGuid(); }

	// Upper-case hexadecimal digits.
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Accepts any of the formats; OutGuid is written only on success.
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	// Accepts exactly the given format; hexadecimal digits in either case.
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	constexpr bool operator==(const FGuid&) const = default;
	constexpr auto operator<=>(const FGuid&) const = default;

	friend uint32 GetTypeHash(const FGuid& Guid)
	{
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}
};
