#include "JsonDoubleText.h"

#include <bit>
#include <charconv>

namespace
{
	constexpr uint64 TenToThe16 = 10000000000000000ull;
	constexpr uint64 TenToThe17 = 100000000000000000ull;

	using uint128 = unsigned __int128;

	constexpr uint128 PowerOfTen(int32 Exponent)
	{
		uint128 Power = 1;
		for (int32 I = 0; I < Exponent; ++I)
		{
			Power *= 10;
		}
		return Power;
	}

	// 10^0 to 10^20: with a 53-bit significand the product stays below 2^121.
	constexpr int32 LargestScale = 20;
	constexpr auto PowersOfTen = []
	{
		struct FTable
		{
			uint128 Values[LargestScale + 1];
		} Table{};
		for (int32 Exponent = 0; Exponent <= LargestScale; ++Exponent)
		{
			Table.Values[Exponent] = PowerOfTen(Exponent);
		}
		return Table;
	}();

	// Significand * 10^Scale * 2^BinaryExponent split into its whole part and
	// whether the rest is below, at or above one half: exact, as the shift loses
	// nothing that is not looked at.
	struct FScaled
	{
		uint128 Whole;
		int32 RestAgainstHalf; // -1 below, 0 exactly one half, 1 above
	};
	FScaled Scale(uint64 Significand, int32 BinaryExponent, int32 Scale)
	{
		const uint128 Product = Significand * PowersOfTen.Values[Scale];
		if (BinaryExponent >= 0)
		{
			return FScaled{Product << BinaryExponent, -1};
		}
		const int32 Shift = -BinaryExponent;
		const uint128 Whole = Product >> Shift;
		const uint128 Rest = Product - (Whole << Shift);
		const uint128 Half = uint128(1) << (Shift - 1);
		return FScaled{Whole, Rest < Half ? -1 : (Rest == Half ? 0 : 1)};
	}

	// The everyday case: a normal number whose "%.17g" text has no exponent
	// (decimal exponent -4 to 16). Its seventeen digits are the exact value scaled
	// by a power of ten and rounded half to even, as printf rounds. False for any
	// other number.
	bool TryWriteFixed(double Value, TCHAR* Out, int32& OutLength)
	{
		const uint64 Bits = std::bit_cast<uint64>(Value);
		const int32 BiasedExponent = int32((Bits >> 52) & 0x7FF);
		if (BiasedExponent == 0 || BiasedExponent == 0x7FF)
		{
			return false; // zero, subnormal, infinite or not a number
		}
		const uint64 Significand = (Bits & ((uint64(1) << 52) - 1)) | (uint64(1) << 52);
		const int32 BinaryExponent = BiasedExponent - 1075;
		if (BinaryExponent > 2 || BinaryExponent < -70)
		{
			return false; // far outside 1e-4 to 1e17
		}
		// A first guess of the decimal exponent from the binary one, then corrected
		// until the whole part has exactly seventeen digits.
		int32 DecimalExponent = int32(double(BinaryExponent + 52) * 0.30102999566398120);
		if (BinaryExponent + 52 < 0)
		{
			--DecimalExponent; // the conversion truncated toward zero
		}
		FScaled Scaled{};
		for (int32 Attempt = 0;; ++Attempt)
		{
			const int32 ScaleExponent = 16 - DecimalExponent;
			if (ScaleExponent < 0 || ScaleExponent > LargestScale || Attempt == 3)
			{
				return false;
			}
			Scaled = Scale(Significand, BinaryExponent, ScaleExponent);
			if (Scaled.Whole >= TenToThe17)
			{
				++DecimalExponent;
			}
			else if (Scaled.Whole < TenToThe16)
			{
				--DecimalExponent;
			}
			else
			{
				break;
			}
		}
		uint64 Digits = uint64(Scaled.Whole); // below 10^17 now
		if (Scaled.RestAgainstHalf > 0 || (Scaled.RestAgainstHalf == 0 && (Digits & 1)))
		{
			++Digits;
		}
		if (Digits == TenToThe17)
		{
			// Rounded up to the next power of ten.
			Digits = TenToThe16;
			++DecimalExponent;
		}
		if (DecimalExponent < -4 || DecimalExponent > 16)
		{
			return false;
		}

		TCHAR Text[17];
		for (int32 Index = 16; Index >= 0; --Index)
		{
			Text[Index] = TCHAR(u'0' + Digits % 10);
			Digits /= 10;
		}
		// "%g" drops trailing zeros of the fraction, and the point when none is left.
		const int32 WholeDigits = DecimalExponent >= 0 ? DecimalExponent + 1 : 0;
		int32 Significant = 17;
		while (Significant > WholeDigits && Text[Significant - 1] == u'0')
		{
			--Significant;
		}
		TCHAR* Write = Out;
		if (Bits >> 63)
		{
			*Write++ = u'-';
		}
		if (WholeDigits > 0)
		{
			for (int32 Index = 0; Index < WholeDigits; ++Index)
			{
				*Write++ = Text[Index];
			}
		}
		else
		{
			*Write++ = u'0';
		}
		if (Significant > WholeDigits)
		{
			*Write++ = u'.';
			for (int32 Zero = 0; Zero < -DecimalExponent - 1; ++Zero)
			{
				*Write++ = u'0';
			}
			for (int32 Index = WholeDigits; Index < Significant; ++Index)
			{
				*Write++ = Text[Index];
			}
		}
		OutLength = int32(Write - Out);
		return true;
	}
}

int32 JsonDoubleText::WriteSeventeenDigits(double Value, TCHAR* Out)
{
	int32 Length = 0;
	if (TryWriteFixed(Value, Out, Length))
	{
		return Length;
	}
	// std::to_chars with a precision prints exactly what printf's "%.17g" prints.
	char Narrow[MaxLength];
	const std::to_chars_result Result = std::to_chars(Narrow, Narrow + sizeof(Narrow), Value, std::chars_format::general, 17);
	Length = int32(Result.ptr - Narrow);
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Out[Index] = TCHAR(Narrow[Index]);
	}
	return Length;
}
