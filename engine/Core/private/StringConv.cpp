#include "Containers/StringConv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

	// The length of the sequence a lead byte starts; 0 for bytes that start none
	// (continuation bytes, the overlong leads C0 and C1, and F5 to FF, beyond U+10FFFF).
	constexpr int32 SequenceLength(uint8 Lead)
	{
		return Lead < 0x80 ? 1 : Lead < 0xC2 ? 0 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : Lead < 0xF5 ? 4 : 0;
	}

	// The range the second byte must lie in after Lead: narrower than a continuation
	// byte's where the lead alone would allow overlong forms, surrogates or code points
	// beyond U+10FFFF.
	constexpr bool IsValidSecondByte(uint8 Lead, uint8 Second)
	{
		switch (Lead)
		{
		case 0xE0: return Second >= 0xA0 && Second <= 0xBF;
		case 0xED: return Second >= 0x80 && Second <= 0x9F;
		case 0xF0: return Second >= 0x90 && Second <= 0xBF;
		case 0xF4: return Second >= 0x80 && Second <= 0x8F;
		default: return (Second & 0xC0) == 0x80;
		}
	}

	// Length of the valid UTF-8 sequence at Bytes (0 when invalid) and its code point.
	int32 DecodeUtf8(const uint8* Bytes, int32 Available, uint32& CodePoint)
	{
		const uint8 Lead = Bytes[0];
		const int32 Length = SequenceLength(Lead);
		if (Length < 2 || Length > Available || !IsValidSecondByte(Lead, Bytes[1]))
		{
			CodePoint = Lead;
			return Length == 1 ? 1 : 0;
		}
		CodePoint = Lead & (0x7F >> Length);
		for (int32 I = 1; I < Length; ++I)
		{
			if ((Bytes[I] & 0xC0) != 0x80)
			{
				return 0;
			}
			CodePoint = (CodePoint << 6) | (Bytes[I] & 0x3F);
		}
		return Length;
	}

	// Whether the byte at Read may start a valid multi-byte sequence: a lead byte followed
	// by a continuation byte. Every other byte decodes on its own: itself when ASCII, "?"
	// otherwise.
	bool MayStartSequence(const uint8* Read, const uint8* End)
	{
		return SequenceLength(*Read) >= 2 && End - Read >= 2 && (Read[1] & 0xC0) == 0x80;
	}

	// Decodes the bytes at the start of Bytes (up to End) that decode on their own, a
	// block at a time, into Write; stops at the first byte that may start a multi-byte
	// sequence and returns how many bytes it took. Write has room for a unit per byte.
	int32 DecodeSingleBytes(const uint8* Bytes, const uint8* End, TCHAR* Write)
	{
		const uint8* Read = Bytes;
#if defined(__SSE2__)
		const __m128i Zero = _mm_setzero_si128();
		const __m128i Question = _mm_set1_epi8('?');
		// Signed compares: bytes from 0x80 up are negative.
		const __m128i BelowLeads = _mm_set1_epi8(int8(0xC1));
		const __m128i AboveLeads = _mm_set1_epi8(int8(0xF5));
		const __m128i ContinuationBits = _mm_set1_epi8(int8(0xC0));
		const __m128i Continuation = _mm_set1_epi8(int8(0x80));
		while (End - Read >= 17)
		{
			const __m128i Block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Read));
			const __m128i Next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Read + 1));
			const __m128i NotAscii = _mm_cmpgt_epi8(Zero, Block);
			const __m128i Lead = _mm_and_si128(_mm_cmpgt_epi8(Block, BelowLeads), _mm_cmplt_epi8(Block, AboveLeads));
			const __m128i NextContinues = _mm_cmpeq_epi8(_mm_and_si128(Next, ContinuationBits), Continuation);
			const int StartsSequence = _mm_movemask_epi8(_mm_and_si128(Lead, NextContinues));
			const __m128i Units = _mm_or_si128(_mm_andnot_si128(NotAscii, Block), _mm_and_si128(NotAscii, Question));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(Write), _mm_unpacklo_epi8(Units, Zero));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(Write + 8), _mm_unpackhi_epi8(Units, Zero));
			if (StartsSequence != 0)
			{
				const int Taken = __builtin_ctz(unsigned(StartsSequence));
				return int32(Read + Taken - Bytes);
			}
			Read += 16;
			Write += 16;
		}
#endif
		for (; Read < End && !MayStartSequence(Read, End); ++Read)
		{
			*Write++ = *Read < 0x80 ? TCHAR(*Read) : u'?';
		}
		return int32(Read - Bytes);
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
		// Reserved exactly: a body's text lines are millions of such strings, and the
		// growth slack of an ordinary addition would be half as much again.
		TArray<TCHAR>& Chars = Out.GetCharArray();
		Chars.Reserve(Length + 1);
		Chars.SetNumUninitialized(Length + 1);
		TCHAR* Write = Chars.GetData();
		const uint8* Data = reinterpret_cast<const uint8*>(Bytes);
		const uint8* const End = Data + Length;
		// Every byte that starts no valid sequence becomes one "?", and decoding goes on
		// with the byte after it.
		for (int32 I = 0; I < Length;)
		{
			// Text of many multi-byte sequences in a row decodes them one after another.
			if (!MayStartSequence(Data + I, End))
			{
				const int32 Single = DecodeSingleBytes(Data + I, End, Write);
				I += Single;
				Write += Single;
				if (I >= Length)
				{
					break;
				}
			}
			uint32 CodePoint = 0;
			const int32 Used = DecodeUtf8(Data + I, Length - I, CodePoint);
			if (Used == 0)
			{
				*Write++ = u'?';
				++I;
			}
			else if (CodePoint >= 0x10000)
			{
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
		// Text of multi-byte sequences needs fewer units than bytes: give back what is
		// plainly too much (a shrink in place, no copy).
		if (int64(Written + 1) * 4 < int64(Chars.Max()) * 3)
		{
			Chars.Shrink();
		}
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
