#include "Misc/Guid.h"
#include "Misc/Char.h"

#include <openssl/rand.h>
#include <random>

namespace
{
	// The shape of each format: '#' stands for the next hexadecimal digit of A, B,
	// C and D (most significant first), every other character for itself.
	const TCHAR* GetLayout(EGuidFormats Format)
	{
		switch (Format)
		{
		case EGuidFormats::DigitsWithHyphens: return TEXT("########-####-####-####-############");
		case EGuidFormats::DigitsWithHyphensInBraces: return TEXT("{########-####-####-####-############}");
		case EGuidFormats::DigitsWithHyphensInParentheses: return TEXT("(########-####-####-####-############)");
		case EGuidFormats::HexValuesInBraces: return TEXT("{0x########,0x####,0x####,{0x##,0x##,0x##,0x##,0x##,0x##,0x##,0x##}}");
		case EGuidFormats::UniqueObjectGuid: return TEXT("########-########-########-########");
		case EGuidFormats::Digits: break;
		}
		return TEXT("################################");
	}

	constexpr TCHAR DigitMark = u'#';
	constexpr EGuidFormats AllFormats[] = {
		EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens, EGuidFormats::DigitsWithHyphensInBraces,
		EGuidFormats::DigitsWithHyphensInParentheses, EGuidFormats::HexValuesInBraces, EGuidFormats::UniqueObjectGuid};

	// Digit I (0 to 31) of the GUID, counting from the top nibble of A.
	uint32 GetNibble(const FGuid& Guid, int32 Index)
	{
		const uint32 Words[] = {Guid.A, Guid.B, Guid.C, Guid.D};
		return (Words[Index / 8] >> (28 - 4 * (Index % 8))) & 0xF;
	}

	uint32 HexDigitValue(TCHAR Char)
	{
		return FChar::IsDigit(Char) ? uint32(Char - u'0') : uint32(FChar::ToUpper(Char) - u'A' + 10);
	}
}

FGuid FGuid::NewGuid()
{
	uint32 Words[4] = {};
	if (RAND_bytes(reinterpret_cast<unsigned char*>(Words), int(sizeof(Words))) != 1)
	{
		std::random_device Device;
		for (uint32& Word : Words)
		{
			Word = Device();
		}
	}
	// Version 4 in the top nibble of B's low half and the RFC 4122 variant in the
	// top bits of C: the text form reads as a standard random UUID, and the GUID
	// can never be all zero.
	Words[1] = (Words[1] & 0xFFFF0FFFu) | 0x00004000u;
	Words[2] = (Words[2] & 0x3FFFFFFFu) | 0x80000000u;
	return FGuid(Words[0], Words[1], Words[2], Words[3]);
}

FString FGuid::ToString(EGuidFormats Format) const
{
	static constexpr TCHAR HexDigits[] = u"0123456789ABCDEF";
	FString Result;
	int32 Digit = 0;
	for (const TCHAR* C = GetLayout(Format); *C; ++C)
	{
		Result.AppendChar(*C == DigitMark ? HexDigits[GetNibble(*this, Digit++)] : *C);
	}
	return Result;
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	const TCHAR* Layout = GetLayout(Format);
	if (GuidString.Len() != FCString::Strlen(Layout))
	{
		return false;
	}
	uint32 Words[4] = {};
	int32 Digit = 0;
	for (int32 I = 0; Layout[I]; ++I)
	{
		const TCHAR Char = GuidString[I];
		if (Layout[I] != DigitMark)
		{
			if (Char != Layout[I])
			{
				return false;
			}
			continue;
		}
		if (!FChar::IsHexDigit(Char))
		{
			return false;
		}
		Words[Digit / 8] = (Words[Digit / 8] << 4) | HexDigitValue(Char);
		++Digit;
	}
	OutGuid = FGuid(Words[0], Words[1], Words[2], Words[3]);
	return true;
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	for (const EGuidFormats Format : AllFormats)
	{
		if (ParseExact(GuidString, Format, OutGuid))
		{
			return true;
		}
	}
	return false;
}
