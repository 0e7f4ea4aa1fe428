#pragma once

#include "CoreTypes.h"

// Character classification on UTF-16 code units. Case mapping is ASCII only, which
// is what the engine's string comparisons that ignore case rely on.
struct FChar
{
	static constexpr TCHAR ToUpper(TCHAR C) { return (C >= u'a' && C <= u'z') ? TCHAR(C - 32) : C; }
	static constexpr TCHAR ToLower(TCHAR C) { return (C >= u'A' && C <= u'Z') ? TCHAR(C + 32) : C; }
	static constexpr bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }
	static constexpr bool IsAlpha(TCHAR C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
	static constexpr bool IsAlnum(TCHAR C) { return IsDigit(C) || IsAlpha(C); }
	static constexpr bool IsHexDigit(TCHAR C)
	{
		return IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
	}
	static constexpr bool IsUpper(TCHAR C) { return C >= u'A' && C <= u'Z'; }
	static constexpr bool IsLower(TCHAR C) { return C >= u'a' && C <= u'z'; }
	// White space as the C runtime's iswspace sees it in the default locale.
	static bool IsWhitespace(TCHAR C);
	static constexpr bool IsLinebreak(TCHAR C) { return C == u'\n' || C == u'\r' || (C >= 0x0b && C <= 0x0c) || C == 0x85 || C == 0x2028 || C == 0x2029; }
	static constexpr int32 ConvertCharDigitToInt(TCHAR C) { return int32(C) - int32(u'0'); }
};
