#include "Serialization/JsonOutputStream.h"
#include "Dom/JsonExactInteger.h"
#include "JsonDoubleText.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
	// Whether a character must be written as an escape inside a JSON string.
	bool NeedsEscape(TCHAR Char)
	{
		return Char < 0x20 || Char == u'"' || Char == u'\\';
	}

	// The first character from Text on that needs an escape, or End. Eight
	// characters are looked at in one step where the processor allows.
	const TCHAR* FindEscape(const TCHAR* Text, const TCHAR* End)
	{
#if defined(__SSE2__)
		const __m128i LastControl = _mm_set1_epi16(0x1F);
		const __m128i Quote = _mm_set1_epi16(u'"');
		const __m128i Backslash = _mm_set1_epi16(u'\\');
		for (; End - Text >= 8; Text += 8)
		{
			const __m128i Block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text));
			// Unsigned: a character is a control character when subtracting 0x1F
			// with saturation leaves zero.
			const __m128i Control = _mm_cmpeq_epi16(_mm_subs_epu16(Block, LastControl), _mm_setzero_si128());
			const __m128i Special = _mm_or_si128(Control, _mm_or_si128(_mm_cmpeq_epi16(Block, Quote), _mm_cmpeq_epi16(Block, Backslash)));
			if (const int Mask = _mm_movemask_epi8(Special))
			{
				return Text + __builtin_ctz(unsigned(Mask)) / 2;
			}
		}
#endif
		while (Text < End && !NeedsEscape(*Text))
		{
			++Text;
		}
		return Text;
	}

	// The two-character escape of a character, or 0 when it takes the \u form.
	TCHAR ShortEscape(TCHAR Char)
	{
		switch (Char)
		{
		case u'\b': return u'b';
		case u'\t': return u't';
		case u'\n': return u'n';
		case u'\f': return u'f';
		case u'\r': return u'r';
		case u'"': return u'"';
		case u'\\': return u'\\';
		default: return 0;
		}
	}
}

void FJsonOutputStream::Grow(int32 Needed)
{
	// A new piece, twice the last one up to LargestPieceLength, or as large as
	// Needed. The full piece keeps its text where it is: nothing is copied until
	// the whole text is put together once, at the end.
	if (Capacity > 0)
	{
		WrittenBefore += Used;
		if (WrittenBefore > MAX_int32)
		{
			// An FString holds at most MAX_int32 characters; like every engine
			// container, the stream treats more as running out of memory.
			throw std::bad_alloc();
		}
		Buffer.SetNum(Used);
		FullPieces.Add(std::move(Buffer));
	}
	constexpr int32 FirstPieceLength = 256;
	constexpr int32 LargestPieceLength = 512 * 1024;
	const int32 Length = std::max(Needed, Capacity > 0 ? std::min(Capacity * 2, LargestPieceLength) : FirstPieceLength);
	Buffer = TArray<TCHAR>();
	Buffer.AddUninitialized(Length);
	Chars = Buffer.GetData();
	Capacity = Length;
	Used = 0;
}

void FJsonOutputStream::AppendLineBreak(int32 Tabs)
{
	Tabs = Tabs > 0 ? Tabs : 0;
	EnsureRoom(2 + Tabs);
	TCHAR* Out = Chars + Used;
	*Out++ = u'\r';
	*Out++ = u'\n';
	for (int32 I = 0; I < Tabs; ++I)
	{
		*Out++ = u'\t';
	}
	Used = int32(Out - Chars);
}

void FJsonOutputStream::AppendQuoted(const TCHAR* Text, int32 Count)
{
	// Room for the usual string, one without escapes, is made once. Runs of plain
	// characters are found and copied whole; only the characters that need an
	// escape are looked at one by one.
	EnsureRoom(Count + 2);
	Chars[Used++] = u'"';
	const TCHAR* const End = Text + Count;
	while (Text < End)
	{
		const TCHAR* const RunEnd = FindEscape(Text, End);
		const int32 RunLength = int32(RunEnd - Text);
		FMemory::Memcpy(Chars + Used, Text, SIZE_T(RunLength) * sizeof(TCHAR));
		Used += RunLength;
		Text = RunEnd;
		if (Text == End)
		{
			break;
		}
		// An escape takes up to six characters: make room for it, the rest of the
		// text and the closing quote.
		const TCHAR Char = *Text++;
		EnsureRoom(6 + int32(End - Text) + 1);
		TCHAR* Out = Chars + Used;
		*Out++ = u'\\';
		if (const TCHAR Short = ShortEscape(Char))
		{
			*Out++ = Short;
		}
		else
		{
			static constexpr TCHAR HexDigits[] = u"0123456789abcdef";
			*Out++ = u'u';
			*Out++ = u'0';
			*Out++ = u'0';
			*Out++ = HexDigits[Char >> 4];
			*Out++ = HexDigits[Char & 0xF];
		}
		Used = int32(Out - Chars);
	}
	Chars[Used++] = u'"';
}

void FJsonOutputStream::AppendDouble(double Value)
{
	// Whole numbers below 2^53 print as their digits under "%.17g" too; taking them
	// as integers skips the general formatting. -0 keeps its sign that way.
	constexpr double ExactIntegerLimit = 9007199254740992.0;
	if (std::fabs(Value) < ExactIntegerLimit && Value == std::trunc(Value) && !(Value == 0.0 && std::signbit(Value)))
	{
		AppendInteger(FJsonExactInteger(int64(Value)));
		return;
	}
	EnsureRoom(JsonDoubleText::MaxLength);
	Used += JsonDoubleText::WriteSeventeenDigits(Value, Chars + Used);
}

void FJsonOutputStream::AppendInteger(const FJsonExactInteger& Value)
{
	constexpr int32 MaxChars = 21;
	EnsureRoom(MaxChars);
	Used += Value.ToChars(Chars + Used);
}

void FJsonOutputStream::MoveTo(FString& Out)
{
	// The string's characters are exactly the text plus its terminating zero.
	AppendChar(0);
	if (FullPieces.IsEmpty())
	{
		// A short text is its one piece: handed over without a copy.
		Buffer.SetNum(Used);
		Buffer.Shrink();
	}
	else
	{
		// The last piece can still carry the text past what an FString holds, which
		// counts as running out of memory, as in Grow.
		if (WrittenBefore + Used > MAX_int32)
		{
			throw std::bad_alloc();
		}
		TArray<TCHAR> Whole;
		Whole.Reserve(int32(WrittenBefore + Used));
		for (const TArray<TCHAR>& Piece : FullPieces)
		{
			Whole.Append(Piece.GetData(), Piece.Num());
		}
		Whole.Append(Chars, Used);
		Buffer = std::move(Whole);
	}
	if (Buffer.Num() == 1)
	{
		Buffer.Empty();
	}
	Out.GetCharArray() = std::move(Buffer);
	FullPieces.Empty();
	WrittenBefore = 0;
	Chars = nullptr;
	Used = 0;
	Capacity = 0;
}
