/*
 * Measures, compares, searches and converts zero-terminated TCHAR strings. The whole-string
 * comparisons run the counted ones without a real limit, and the searches run them at each
 * position. Atoi narrows the result of Atoi64, while Atod and Strtoui64 copy the leading ASCII
 * characters into a narrow string for the C library to read.
 */
#include "Misc/CString.h"
#include "Misc/Char.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

bool FChar::IsWhitespace(TCHAR C)
{
	return std::iswspace(wint_t(C)) != 0;
}

int32 FCString::Strlen(const TCHAR* String)
{
	int32 Length = 0;
	if (String)
	{
		while (String[Length])
		{
			++Length;
		}
	}
	return Length;
}

// The terminator test stops the loop when both strings end together, and a shorter string differs
// at its own terminator, so neither is read beyond its end. A Count of 0 compares as equal.
int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T I = 0; I < Count; ++I)
	{
		if (A[I] != B[I] || !A[I])
		{
			return int32(A[I]) - int32(B[I]);
		}
	}
	return 0;
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T I = 0; I < Count; ++I)
	{
		const TCHAR CA = FChar::ToLower(A[I]);
		const TCHAR CB = FChar::ToLower(B[I]);
		if (CA != CB || !CA)
		{
			return int32(CA) - int32(CB);
		}
	}
	return 0;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return Strncmp(A, B, SIZE_T(-1));
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	return Strnicmp(A, B, SIZE_T(-1));
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLength = Strlen(Find);
	for (; *String; ++String)
	{
		if (Strncmp(String, Find, SIZE_T(FindLength)) == 0)
		{
			return String;
		}
	}
	// An empty Find already matches at the first character, so this case is left for an empty
	// String, where the match is its terminator.
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLength = Strlen(Find);
	for (; *String; ++String)
	{
		if (Strnicmp(String, Find, SIZE_T(FindLength)) == 0)
		{
			return String;
		}
	}
	return FindLength == 0 ? String : nullptr;
}

namespace
{
	const TCHAR* SkipWhitespace(const TCHAR* String)
	{
		while (*String && FChar::IsWhitespace(*String))
		{
			++String;
		}
		return String;
	}
}

int64 FCString::Atoi64(const TCHAR* String)
{
	if (!String)
	{
		return 0;
	}
	String = SkipWhitespace(String);
	bool bNegative = false;
	if (*String == u'-' || *String == u'+')
	{
		bNegative = *String == u'-';
		++String;
	}
	uint64 Magnitude = 0;
	bool bOverflow = false;
	for (; FChar::IsDigit(*String); ++String)
	{
		const uint64 Digit = uint64(*String - u'0');
		// Tested before multiplying, so that the sum cannot wrap: after 1844674407370955161 a 5
		// still fits, a 6 does not.
		if (Magnitude > (uint64(MAX_uint64) - Digit) / 10)
		{
			bOverflow = true;
			break;
		}
		Magnitude = Magnitude * 10 + Digit;
	}
	// The negative range reaches one further, to 2^63. Negating in unsigned arithmetic below
	// handles that value without signed overflow.
	const uint64 Limit = bNegative ? uint64(MAX_int64) + 1 : uint64(MAX_int64);
	if (bOverflow || Magnitude > Limit)
	{
		return bNegative ? MIN_int64 : MAX_int64;
	}
	return bNegative ? int64(0 - Magnitude) : int64(Magnitude);
}

int32 FCString::Atoi(const TCHAR* String)
{
	const int64 Value = Atoi64(String);
	// Clamps instead of cutting bits off: "3000000000" gives 2147483647.
	return Value > MAX_int32 ? MAX_int32 : Value < MIN_int32 ? MIN_int32 : int32(Value);
}

double FCString::Atod(const TCHAR* String)
{
	if (!String)
	{
		return 0.0;
	}
	// strtod in the C locale reads exactly the forms the C runtime's _wtof accepts.
	// Only ASCII can be part of a number, so the prefix up to the first other
	// character is all it needs to see.
	String = SkipWhitespace(String);
	std::string Narrow;
	for (const TCHAR* C = String; *C && *C < 0x80; ++C)
	{
		Narrow += char(*C);
	}
	return std::strtod(Narrow.c_str(), nullptr);
}

// Each narrow character stands for one TCHAR, so the offset where strtoull stopped is valid in
// String too: for "12px" in base 10, End points at the "p". If no number is found, End is String
// itself.
uint64 FCString::Strtoui64(const TCHAR* String, const TCHAR** End, int32 Base)
{
	std::string Narrow;
	const TCHAR* C = String;
	for (; *C && *C < 0x80; ++C)
	{
		Narrow += char(*C);
	}
	char* NarrowEnd = nullptr;
	const uint64 Value = std::strtoull(Narrow.c_str(), &NarrowEnd, Base);
	if (End)
	{
		*End = String + (NarrowEnd - Narrow.c_str());
	}
	return Value;
}

// Checks the form only: an optional sign, then digits with at most one dot. Exponents and spaces
// are refused; empty text passes.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (*String == u'-' || *String == u'+')
	{
		++String;
	}
	bool bHasDot = false;
	for (; *String; ++String)
	{
		if (*String == u'.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*String))
		{
			return false;
		}
	}
	return true;
}
