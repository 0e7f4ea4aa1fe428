#pragma once

#include "CoreMinimal.h"

#include <concepts>
#include <utility>

// An integer that a JSON number carries without rounding: any int64 or uint64.
// A double holds integers exactly only up to 2^53, so numbers read from integer
// literals and numbers made from 64-bit integers keep this beside their double.
class FJsonExactInteger
{
public:
	FJsonExactInteger() = default;

	template <std::integral IntegerType>
		requires(!std::same_as<IntegerType, bool>)
	explicit FJsonExactInteger(IntegerType Value)
		: Magnitude(Value < 0 ? 0 - uint64(Value) : uint64(Value))
		, bNegative(Value < 0)
	{
	}

	// The value in the integer type asked for; false when it does not fit.
	template <std::integral IntegerType>
	bool TryConvert(IntegerType& OutValue) const
	{
		if (bNegative)
		{
			// A negative value always fits int64 (it was made from one).
			const int64 Signed = int64(0 - Magnitude);
			if (!std::in_range<IntegerType>(Signed))
			{
				return false;
			}
			OutValue = IntegerType(Signed);
			return true;
		}
		if (!std::in_range<IntegerType>(Magnitude))
		{
			return false;
		}
		OutValue = IntegerType(Magnitude);
		return true;
	}

	// The nearest double (ties to even), as the number's double value.
	double ToDouble() const { return bNegative ? -double(Magnitude) : double(Magnitude); }
	// Decimal digits with a leading "-" when negative.
	FString ToString() const;
	// Writes the decimal digits to Out (room for 21 characters) and returns their count.
	int32 ToChars(TCHAR* Out) const;

private:
	uint64 Magnitude = 0;
	bool bNegative = false;
};
