// The engine's UTF-8 decoder on any bytes. Its result is the one a plain reading of the
// rule gives, one position at a time: a well-formed sequence (shortest form, no
// surrogate, at most U+10FFFF) becomes its code point in UTF-16, and every other byte
// becomes one "?" with decoding going on at the next byte. Decoding also splits at
// any ASCII byte: the two halves decode to the two halves of the whole.
#include "FuzzTarget.h"

namespace
{
	// The code point of the well-formed sequence at Bytes and its length; 0 when there is none.
	size_t ReadSequence(std::string_view Bytes, uint32& CodePoint)
	{
		const uint8 Lead = uint8(Bytes[0]);
		const size_t Length = Lead >= 0xF0 && Lead <= 0xF7 ? 4 : Lead >= 0xE0 && Lead <= 0xEF ? 3 : Lead >= 0xC0 && Lead <= 0xDF ? 2 : 0;
		if (Length == 0 || Length > Bytes.size())
		{
			return 0;
		}
		CodePoint = Lead & (0x7F >> Length);
		for (size_t Index = 1; Index < Length; ++Index)
		{
			if ((uint8(Bytes[Index]) & 0xC0) != 0x80)
			{
				return 0;
			}
			CodePoint = (CodePoint << 6) | (uint8(Bytes[Index]) & 0x3F);
		}
		const uint32 Shortest[] = {0, 0, 0x80, 0x800, 0x10000};
		const bool bSurrogate = CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
		return CodePoint < Shortest[Length] || bSurrogate || CodePoint > 0x10FFFF ? 0 : Length;
	}

	std::u16string Reference(std::string_view Bytes)
	{
		std::u16string Out;
		while (!Bytes.empty())
		{
			uint32 CodePoint = 0;
			const size_t Length = uint8(Bytes[0]) < 0x80 ? 1 : ReadSequence(Bytes, CodePoint);
			if (Length == 1)
			{
				Out += char16_t(uint8(Bytes[0]));
			}
			else if (Length == 0)
			{
				Out += u'?';
			}
			else if (CodePoint >= 0x10000)
			{
				Out += char16_t(0xD800 + ((CodePoint - 0x10000) >> 10));
				Out += char16_t(0xDC00 + ((CodePoint - 0x10000) & 0x3FF));
			}
			else
			{
				Out += char16_t(CodePoint);
			}
			Bytes.remove_prefix(Length == 0 ? 1 : Length);
		}
		return Out;
	}

	std::u16string Units(const FString& Text)
	{
		return std::u16string(Text.View());
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
	const std::u16string Decoded = Units(FString::FromUtf8(Bytes));
	FUZZ_CHECK(Decoded == Reference(Bytes));
	const size_t Split = Bytes.find_first_of("\r\n ");
	if (Split != std::string_view::npos)
	{
		FUZZ_CHECK(Units(FString::FromUtf8(Bytes.substr(0, Split))) + Units(FString::FromUtf8(Bytes.substr(Split))) == Decoded);
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	return {
		"plain ASCII text long enough to fill more than one block of sixteen bytes\r\n",
		"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac",
		"\xc0\xaf \xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xf8\x88\x80\x80\x80 \xff\xfe",
		"truncated \xe2\x82",
		std::string(40, '\x80') + "\xc3",
	};
}
