#pragma once

#include "CoreTypes.h"

// C-string helpers on TCHAR text, with the C runtime's rules for numbers
// (leading white space, an optional sign, digits up to the first other character).
struct FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);

	// Like _wtoi64: 0 when no digits; saturates at the int64 limits on overflow.
	static int64 Atoi64(const TCHAR* String);
	// Like _wtoi: the int64 reading narrowed as the C runtime's int conversion.
	static int32 Atoi(const TCHAR* String);
	// Like _wtof: decimal or hexadecimal floating point, "inf" and "nan"; 0 when none.
	static double Atod(const TCHAR* String);
	static float Atof(const TCHAR* String) { return float(Atod(String)); }
	static uint64 Strtoui64(const TCHAR* String, const TCHAR** End, int32 Base);
	static bool IsNumeric(const TCHAR* String);
};
