/*
 * Reads colours from hexadecimal text and converts 8-bit sRGB colours to linear floats. The
 * conversion looks red, green and blue up in a table that is filled on first use, so the power
 * function runs once per level and not per colour.
 */
#include "Math/Color.h"
#include "Misc/Char.h"

#include <array>
#include <cmath>

namespace
{
	uint8 HexDigitValue(TCHAR Digit)
	{
		if (FChar::IsDigit(Digit))
		{
			return uint8(Digit - u'0');
		}
		if (Digit >= u'a' && Digit <= u'f')
		{
			return uint8(Digit - u'a' + 10);
		}
		if (Digit >= u'A' && Digit <= u'F')
		{
			return uint8(Digit - u'A' + 10);
		}
		// Other characters count as 0, so they never make FromHex fail.
		return 0;
	}

	uint8 HexByte(const TCHAR* Digits)
	{
		return uint8(HexDigitValue(Digits[0]) << 4 | HexDigitValue(Digits[1]));
	}

	// The sRGB transfer curve for each of the 256 levels, computed once.
	const std::array<float, 256>& SRGBToLinearTable()
	{
		static const std::array<float, 256> Table = []
		{
			std::array<float, 256> Levels{};
			for (int32 Level = 0; Level < 256; ++Level)
			{
				const double Encoded = Level / 255.0;
				// Levels 0 to 10 lie on the straight part of the curve (10 / 255 is about 0.039),
				// the rest on the power part.
				Levels[Level] = float(Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4));
			}
			return Levels;
		}();
		return Table;
	}
}

FColor FColor::FromHex(const FString& HexString)
{
	const TCHAR* Digits = *HexString;
	int32 Length = HexString.Len();
	if (Length > 0 && Digits[0] == u'#')
	{
		++Digits;
		--Length;
	}
	switch (Length)
	{
	case 3:
		// Times 17 doubles the digit: "8" becomes 8 * 17 = 136, which is 0x88.
		return FColor(uint8(HexDigitValue(Digits[0]) * 17), uint8(HexDigitValue(Digits[1]) * 17), uint8(HexDigitValue(Digits[2]) * 17));
	case 6:
		return FColor(HexByte(Digits), HexByte(Digits + 2), HexByte(Digits + 4));
	case 8:
		return FColor(HexByte(Digits), HexByte(Digits + 2), HexByte(Digits + 4), HexByte(Digits + 6));
	default:
		return FColor(0, 0, 0, 0);
	}
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	const std::array<float, 256>& Table = SRGBToLinearTable();
	// Alpha is not on the sRGB curve, so it is only scaled to 0..1.
	return FLinearColor(Table[Color.R], Table[Color.G], Table[Color.B], float(Color.A) / 255.0f);
}
