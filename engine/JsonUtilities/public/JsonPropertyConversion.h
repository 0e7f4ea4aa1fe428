#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

// What the struct/JSON walk (FJsonPropertyWriter, FJsonPropertyReader) shares with
// its callers: how keys are formed, the class-name field, and the flag masks.

// How a conversion names the fields that stand for members.
enum class EJsonKeyStyle : uint8
{
	// The name the member was authored under, case kept: members of Blueprint-defined
	// structs drop the suffix their stored names carry.
	AuthoredName,
	// The stored name with its first letter lowered and every "ID" written "Id": the
	// engine converter's standardised case.
	StandardizedCase,
};

// The key of a member of a struct or class in the given style.
FString JsonKeyForProperty(const FProperty& Property, EJsonKeyStyle KeyStyle);

// The first field of an object written for an instanced object: the name of the
// object's class, which reading uses to make an object of that class again.
extern const FString JsonClassNameKey;

// Structs, containers and instanced objects nest at most this deep inside the value
// being converted; a deeper value (or an instanced object that refers back to one
// being written) fails the conversion instead of exhausting the stack. The JSON
// writers accept every document this bound lets through.
inline constexpr int32 JsonConversionMaxDepth = 128;

// The flag masks are the engine's property flags seen as signed 64-bit values; -1 (all
// bits) is a value of its own: check flags -1 let every member through, skip flags -1
// let none through.
namespace JsonPropertyFlags
{
	// Skipped when writing with skip flags 0.
	inline constexpr int64 DefaultWriteSkipFlags = int64(CPF_Deprecated | CPF_Transient);

	// The check flags for values nested in a member: parameter flags mean nothing there.
	inline constexpr int64 NestedCheckFlags(int64 CheckFlags)
	{
		return CheckFlags & ~int64(CPF_ParmFlags);
	}

	// Whether a member takes part in a conversion with these masks.
	inline bool IsMemberIncluded(const FProperty& Property, int64 CheckFlags, int64 SkipFlags)
	{
		const bool bChecked = CheckFlags == 0 || CheckFlags == -1 || Property.HasAnyPropertyFlags(EPropertyFlags(CheckFlags));
		const bool bSkipped = SkipFlags == -1 || Property.HasAnyPropertyFlags(EPropertyFlags(SkipFlags));
		return bChecked && !bSkipped;
	}
}
