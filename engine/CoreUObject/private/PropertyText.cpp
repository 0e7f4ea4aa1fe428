/*
 * Cursor-style lexing over null-terminated text: a reader takes a position and returns the one it
 * stopped at, or null when the text does not fit, so calls can be chained with a null check
 * between them. Leading white space is skipped by the readers except ReadQuoted, which needs the
 * opening quote right at the cursor. ReadQuoted undoes what Escape does, and it sets Out only once
 * the closing quote is found.
 */
#include "PropertyText.h"

namespace PropertyText
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (*Buffer == u' ' || *Buffer == u'\t' || *Buffer == u'\r' || *Buffer == u'\n')
		{
			++Buffer;
		}
		return Buffer;
	}

	FString Escape(const FString& Text)
	{
		FString Result;
		Result.Reserve(Text.Len());
		for (int32 I = 0; I < Text.Len(); ++I)
		{
			switch (const TCHAR C = Text[I])
			{
			case u'\\': Result += TEXT("\\\\"); break;
			case u'\n': Result += TEXT("\\n"); break;
			case u'\r': Result += TEXT("\\r"); break;
			case u'\t': Result += TEXT("\\t"); break;
			case u'\'': Result += TEXT("\\'"); break;
			case u'"': Result += TEXT("\\\""); break;
			default: Result.AppendChar(C); break;
			}
		}
		return Result;
	}

	FString Quote(const FString& Text)
	{
		return TEXT("\"") + Escape(Text) + TEXT("\"");
	}

	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out)
	{
		if (*Buffer != u'"')
		{
			return nullptr;
		}
		FString Result;
		for (++Buffer; *Buffer != u'"'; ++Buffer)
		{
			if (!*Buffer)
			{
				return nullptr;
			}
			if (*Buffer == u'\\')
			{
				++Buffer;
				switch (*Buffer)
				{
				case u'n': Result.AppendChar(u'\n'); break;
				case u'r': Result.AppendChar(u'\r'); break;
				case u't': Result.AppendChar(u'\t'); break;
				// A backslash as the last character fails here, before the loop could step past
				// the terminator.
				case 0: return nullptr;
				// Covers the escaped backslash and both quotes, and lets an unknown escape such as
				// \q read as q.
				default: Result.AppendChar(*Buffer); break;
				}
				continue;
			}
			Result.AppendChar(*Buffer);
		}
		Out = std::move(Result);
		return Buffer + 1;
	}

	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out)
	{
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer == u'"')
		{
			return ReadQuoted(Buffer, Out);
		}
		const TCHAR* Start = Buffer;
		while (*Buffer && *Buffer != u',' && *Buffer != u')' && *Buffer != u'=' && *Buffer != u' ' && *Buffer != u'\t' && *Buffer != u'\r' && *Buffer != u'\n')
		{
			++Buffer;
		}
		// Directly at a delimiter this yields an empty token and the cursor stays put.
		Out = FString(int32(Buffer - Start), Start);
		return Buffer;
	}

	const TCHAR* ReadElement(const TCHAR* Buffer, FString& Out)
	{
		Buffer = SkipWhitespace(Buffer);
		const TCHAR* Start = Buffer;
		int32 Depth = 0;
		bool bInQuotes = false;
		for (; *Buffer; ++Buffer)
		{
			if (bInQuotes)
			{
				if (*Buffer == u'\\' && Buffer[1])
				{
					++Buffer;
				}
				else if (*Buffer == u'"')
				{
					bInQuotes = false;
				}
			}
			else if (*Buffer == u'"')
			{
				bInQuotes = true;
			}
			else if (*Buffer == u'(')
			{
				++Depth;
			}
			else if (*Buffer == u')' || *Buffer == u',')
			{
				// Separators inside parentheses belong to the element: "(A,B),C" gives "(A,B)" and
				// returns the second comma, which is left for the caller.
				if (Depth == 0)
				{
					break;
				}
				if (*Buffer == u')')
				{
					--Depth;
				}
			}
		}
		if (bInQuotes || Depth != 0)
		{
			return nullptr;
		}
		Out = FString(int32(Buffer - Start), Start).TrimEnd();
		return Buffer;
	}

	const TCHAR* Expect(const TCHAR* Buffer, TCHAR Char)
	{
		Buffer = SkipWhitespace(Buffer);
		return *Buffer == Char ? Buffer + 1 : nullptr;
	}
}
