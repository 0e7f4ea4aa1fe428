/*
 * Converts between UTF-16 text and two byte encodings: UTF-8, and a single-byte form where each
 * byte is the code unit of the same value. Both UTF-8 directions work one code point at a time
 * through the helpers above them and replace what they can't convert with '?', so a conversion
 * does not fail. Lengths are explicit, so embedded zeros pass through, and a zero or negative
 * length gives an empty result.
 */
#include "Containers/StringConv.h"

namespace
{
	bool IsHighSurrogate(uint32 C) { return C >= 0xD800 && C <= 0xDBFF; }
	bool IsLowSurrogate(uint32 C) { return C >= 0xDC00 && C <= 0xDFFF; }

	// The lead byte's high bits tell the sequence length and each later byte carries six bits.
	// 0x20AC takes the three-byte branch and becomes E2 82 AC.
	void AppendUtf8(std::string& Out, uint32 CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out += char(CodePoint);
		}
		else if (CodePoint < 0x800)
		{
			Out += char(0xC0 | (CodePoint >> 6));
			Out += char(0x80 | (CodePoint & 0x3F));
		}
		else if (CodePoint < 0x10000)
		{
			Out += char(0xE0 | (CodePoint >> 12));
			Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
			Out += char(0x80 | (CodePoint & 0x3F));
		}
		else
		{
			Out += char(0xF0 | (CodePoint >> 18));
			Out += char(0x80 | ((CodePoint >> 12) & 0x3F));
			Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
			Out += char(0x80 | (CodePoint & 0x3F));
		}
	}

	// Length of the valid UTF-8 sequence at Bytes (0 when invalid) and its code point.
	int32 DecodeUtf8(const uint8* Bytes, int32 Available, uint32& CodePoint)
	{
		const uint8 Lead = Bytes[0];
		int32 Length;
		uint32 Min;
		if (Lead < 0x80) { CodePoint = Lead; return 1; }
		else if ((Lead & 0xE0) == 0xC0) { Length = 2; CodePoint = Lead & 0x1F; Min = 0x80; }
		else if ((Lead & 0xF0) == 0xE0) { Length = 3; CodePoint = Lead & 0x0F; Min = 0x800; }
		else if ((Lead & 0xF8) == 0xF0) { Length = 4; CodePoint = Lead & 0x07; Min = 0x10000; }
		else { return 0; }
		// Checked before the loop, so that a sequence cut off by the end of the input is never
		// read past it.
		if (Length > Available)
		{
			return 0;
		}
		for (int32 I = 1; I < Length; ++I)
		{
			if ((Bytes[I] & 0xC0) != 0x80)
			{
				return 0;
			}
			CodePoint = (CodePoint << 6) | (Bytes[I] & 0x3F);
		}
		// Min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
		// refused.
		const bool bOverlong = CodePoint < Min;
		const bool bSurrogate = CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
		return (bOverlong || bSurrogate || CodePoint > 0x10FFFF) ? 0 : Length;
	}
}

namespace StringConv
{
	std::string TCharToUtf8(const TCHAR* Text, int32 Length)
	{
		std::string Out;
		Out.reserve(size_t(Length > 0 ? Length : 0));
		for (int32 I = 0; I < Length; ++I)
		{
			const uint32 C = Text[I];
			if (C < 0x80)
			{
				Out += char(C);
			}
			else if (IsHighSurrogate(C) && I + 1 < Length && IsLowSurrogate(Text[I + 1]))
			{
				// Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
				AppendUtf8(Out, 0x10000 + ((C - 0xD800) << 10) + (uint32(Text[I + 1]) - 0xDC00));
				++I;
			}
			else if (IsHighSurrogate(C) || IsLowSurrogate(C) || C == 0xFFFE || C == 0xFFFF)
			{
				Out += '?';
			}
			else
			{
				AppendUtf8(Out, C);
			}
		}
		return Out;
	}

	FString Utf8ToTChar(const char* Bytes, int32 Length)
	{
		// At most one UTF-16 unit per byte: size the output once and write it directly.
		FString Out;
		if (Length <= 0)
		{
			return Out;
		}
		TArray<TCHAR>& Chars = Out.GetCharArray();
		// One more than the byte count, for the terminator.
		Chars.SetNumUninitialized(Length + 1);
		TCHAR* Write = Chars.GetData();
		const uint8* Data = reinterpret_cast<const uint8*>(Bytes);
		for (int32 I = 0; I < Length;)
		{
			if (Data[I] < 0x80)
			{
				*Write++ = TCHAR(Data[I++]);
				continue;
			}
			uint32 CodePoint = 0;
			const int32 Used = DecodeUtf8(Data + I, Length - I, CodePoint);
			if (Used == 0)
			{
				*Write++ = u'?';
				// Only the bad byte is skipped, so decoding picks up again at the next valid lead
				// byte.
				++I;
			}
			else if (CodePoint >= 0x10000)
			{
				// The reverse of the pairing above: 0x1F600 leaves 0xF600, which splits into D83D
				// and DE00. Four bytes yield two units, within the size reserved.
				CodePoint -= 0x10000;
				*Write++ = TCHAR(0xD800 + (CodePoint >> 10));
				*Write++ = TCHAR(0xDC00 + (CodePoint & 0x3FF));
				I += Used;
			}
			else
			{
				*Write++ = TCHAR(CodePoint);
				I += Used;
			}
		}
		const int32 Written = int32(Write - Chars.GetData());
		*Write = 0;
		Chars.SetNum(Written + 1);
		return Out;
	}

	FString AnsiToTChar(const char* Bytes, int32 Length)
	{
		FString Out;
		if (Length <= 0)
		{
			return Out;
		}
		TArray<TCHAR>& Chars = Out.GetCharArray();
		Chars.SetNumUninitialized(Length + 1);
		for (int32 I = 0; I < Length; ++I)
		{
			// Without the uint8 step a signed char such as 0xE9 would widen to 0xFFE9.
			Chars[I] = TCHAR(uint8(Bytes[I]));
		}
		Chars[Length] = 0;
		return Out;
	}

	std::string TCharToAnsi(const TCHAR* Text, int32 Length)
	{
		std::string Out;
		Out.reserve(size_t(Length > 0 ? Length : 0));
		for (int32 I = 0; I < Length; ++I)
		{
			Out += Text[I] <= 0xFF ? char(Text[I]) : '?';
		}
		return Out;
	}
}
