#pragma once

#include "CoreMinimal.h"

#include <optional>

// Decimal numbers as they travel in headers, "Range" values and pages.

// The decimal text of Value: "-" before a negative value, no grouping, no leading zeros.
FString int64ToString(int64 Value);

// Reads a signed decimal number at the start of Text the way the C library's _wtoi64
// does: leading white space skipped, an optional sign, then digits up to the first
// other character; a value beyond the 64-bit range saturates. Empty when no digit
// follows, so callers tell "0" from "not a number"; value_or(0) gives _wtoi64's result.
std::optional<int64> ReadLeadingInt64(const FString& Text);

// Reads a decimal floating-point number at the start of Text the way the C library's
// _wtof does: leading white space skipped, digits with an optional fraction and
// exponent up to the first other character; 0 when there is none. "inf" and "nan"
// read as such, so callers that need a finite value check for it.
double ReadLeadingDouble(const FString& Text);
