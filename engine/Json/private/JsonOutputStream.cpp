#include "Serialization/JsonOutputStream.h"
#include "Dom/JsonExactInteger.h"

#include <charconv>
#include <cmath>
#include <new>

namespace
{
	// Whether a character must be written as an escape inside a JSON string.
	bool NeedsEscape(TCHAR Char)
	{
		return Char < 0x20 || Char == u'"' || Char == u'\\';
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
	// Growing by half keeps appending amortised constant with little spare room.
	const int64 Wanted = int64(Used) + Needed;
	int64 NewCapacity = Capacity > 0 ? int64(Capacity) + Capacity / 2 : 256;
	if (NewCapacity < Wanted)
	{
		NewCapacity = Wanted;
	}
	if (NewCapacity > MAX_int32)
	{
		// An FString holds at most MAX_int32 characters; like every engine
		// container, the stream treats more as running out of memory.
		if (Wanted > MAX_int32)
		{
			throw std::bad_alloc();
		}
		NewCapacity = MAX_int32;
	}
	Buffer.AddUninitialized(int32(NewCapacity) - Buffer.Num());
	Chars = Buffer.GetData();
	Capacity = Buffer.Num();
}

void FJsonOutputStream::AppendRepeated(TCHAR Char, int32 Count)
{
	if (Count <= 0)
	{
		return;
	}
	EnsureRoom(Count);
	for (int32 I = 0; I < Count; ++I)
	{
		Chars[Used + I] = Char;
	}
	Used += Count;
}

void FJsonOutputStream::AppendQuoted(const TCHAR* Text, int32 Count)
{
	// Room for the usual string, one without escapes, is made once; characters are
	// copied while they are checked.
	EnsureRoom(Count + 2);
	TCHAR* Out = Chars + Used;
	*Out++ = u'"';
	for (int32 I = 0; I < Count; ++I)
	{
		const TCHAR Char = Text[I];
		if (!NeedsEscape(Char))
		{
			*Out++ = Char;
			continue;
		}
		// An escape takes up to six characters: make room for it, the rest of the
		// text and the closing quote.
		Used = int32(Out - Chars);
		EnsureRoom(6 + (Count - I - 1) + 1);
		Out = Chars + Used;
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
	}
	*Out++ = u'"';
	Used = int32(Out - Chars);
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
	// std::to_chars with a precision prints exactly what printf's "%.17g" prints.
	char Narrow[32];
	const std::to_chars_result Result = std::to_chars(Narrow, Narrow + sizeof(Narrow), Value, std::chars_format::general, 17);
	const int32 Count = int32(Result.ptr - Narrow);
	EnsureRoom(Count);
	for (int32 I = 0; I < Count; ++I)
	{
		Chars[Used + I] = TCHAR(Narrow[I]);
	}
	Used += Count;
}

void FJsonOutputStream::AppendInteger(const FJsonExactInteger& Value)
{
	constexpr int32 MaxChars = 21;
	EnsureRoom(MaxChars);
	Used += Value.ToChars(Chars + Used);
}

void FJsonOutputStream::MoveTo(FString& Out)
{
	// The string's characters are exactly this buffer plus its terminating zero.
	AppendChar(0);
	Buffer.SetNum(Used);
	Buffer.Shrink();
	if (Used == 1)
	{
		Buffer.Empty();
	}
	Out.GetCharArray() = std::move(Buffer);
	Chars = nullptr;
	Used = 0;
	Capacity = 0;
}
