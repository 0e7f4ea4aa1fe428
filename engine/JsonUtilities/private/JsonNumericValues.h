#pragma once

#include "Dom/JsonValue.h"
#include "UObject/UnrealType.h"

// Numbers and enumerators between number properties and JSON values.
namespace JsonNumericValues
{
	// Whether an integer kind is unsigned (read and written over its whole range).
	bool IsUnsignedInteger(const FNumericProperty& Property);

	// Stores a JSON value in a number member: floating point from the value's number;
	// integers as IntegerFromJson does. False for a kind that is neither.
	bool JsonToNumber(const FJsonValue& Value, const FNumericProperty& Property, void* Data);

	// Stores a JSON value in an integer member: a string by its leading digits as the C
	// runtime's _wtoi64 reads them (unsigned kinds read non-negative text over their
	// whole range); an integer literal exactly; any other number truncated toward zero.
	// What lies beyond 64 bits is clamped to the 64-bit range of the member's
	// signedness, NaN gives 0, and the member's own type then keeps the low bits.
	void JsonToInteger(const FJsonValue& Value, const FNumericProperty& Property, void* Data);

	// The enumerator name of a value without the enum's prefix; "" when no enumerator
	// has that value (or no enum is given).
	FString EnumeratorName(const UEnum* Enum, int64 Value);

	// The value of each enumerator by its name, with and without the enum's prefix,
	// looked up ignoring case; a name that two enumerators share gives the first's
	// value.
	TMap<FString, int64> EnumeratorValuesByName(const UEnum* Enum);
}
