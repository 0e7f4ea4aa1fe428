/*
 * Turns JSON text into a tree of values by recursive descent, with one Cursor that moves forward
 * from Begin to End. ParseDocument parses one value and insists that nothing but whitespace
 * follows; ParseValue picks the method from the first character, and arrays and objects call it
 * again for their contents. Finished children wait on pending stacks shared by all nesting levels
 * until their container closes. A failure comes back as null or false through every level, while
 * Fail keeps its reason and position for DescribeError.
 */
#include "JsonParser.h"
#include "Dom/JsonObject.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace
{
	bool IsDigit(TCHAR Char) { return Char >= u'0' && Char <= u'9'; }

	// A string of exactly Count characters, allocated once.
	FString MakeString(const TCHAR* Chars, int32 Count)
	{
		FString String;
		if (Count > 0)
		{
			String.Reserve(Count);
			String.AppendChars(Chars, Count);
		}
		return String;
	}

	// The double nearest to a number that the grammar has already checked.
	double ReadDouble(const TCHAR* Start, int32 Length)
	{
		// Numbers are ASCII: narrowed onto the stack unless unusually long.
		char Short[64];
		std::string Long;
		char* Narrow = Short;
		// The comparison leaves room for the terminator: 63 characters still fit the stack buffer,
		// 64 do not.
		if (Length >= int32(sizeof(Short)))
		{
			Long.resize(size_t(Length));
			Narrow = Long.data();
		}
		for (int32 I = 0; I < Length; ++I)
		{
			Narrow[I] = char(Start[I]);
		}
		Narrow[Length] = '\0';
		double Value = 0.0;
		// On a range error from_chars leaves Value untouched, so without the fallback below 1e999
		// would read as 0.
		const std::from_chars_result Result = std::from_chars(Narrow, Narrow + Length, Value);
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Beyond a double's range: strtod gives infinity, or zero when too small.
			Value = std::strtod(Narrow, nullptr);
		}
		return Value;
	}
}

// Only the first failure is recorded, so the innermost and most precise reason survives. The
// result converts to both a null value and false, which lets every parse method return it
// directly.
FJsonParser::FFailure FJsonParser::Fail(const TCHAR* Reason, const TCHAR* Where)
{
	if (!ErrorReason)
	{
		ErrorReason = Reason;
		ErrorPosition = Where;
	}
	return FFailure();
}

FString FJsonParser::DescribeError() const
{
	if (!ErrorReason)
	{
		return FString();
	}
	int32 Line = 1;
	const TCHAR* LineStart = Begin;
	for (const TCHAR* Char = Begin; Char < ErrorPosition; ++Char)
	{
		if (*Char == u'\n')
		{
			++Line;
			LineStart = Char + 1;
		}
	}
	return FString::Printf(TEXT("%s at line %d, column %d"), ErrorReason, Line, int32(ErrorPosition - LineStart) + 1);
}

TSharedPtr<FJsonValue> FJsonParser::ParseDocument()
{
	SkipWhitespace();
	TSharedPtr<FJsonValue> Root = ParseValue(0);
	if (!Root)
	{
		return nullptr;
	}
	SkipWhitespace();
	// Text such as "1 2" parses its first value well and is refused here, at the 2.
	if (Cursor != End)
	{
		return Fail(TEXT("Unexpected text after the value"), Cursor);
	}
	return Root;
}

// Null means failure; the JSON word null gives a real FJsonValueNull. The cursor must already be
// on the value's first character, since whitespace is skipped by the callers.
TSharedPtr<FJsonValue> FJsonParser::ParseValue(int32 Depth)
{
	if (Cursor == End)
	{
		return Fail(TEXT("Unexpected end of text"), Cursor);
	}
	switch (*Cursor)
	{
	case u'{':
		return ParseObject(Depth + 1);
	case u'[':
		return ParseArray(Depth + 1);
	case u'"':
	{
		FString String;
		if (!ParseString(String))
		{
			return nullptr;
		}
		return MakeShared<FJsonValueString>(std::move(String));
	}
	case u't':
		if (!ConsumeWord(TEXT("true"), 4))
		{
			return nullptr;
		}
		return MakeShared<FJsonValueBoolean>(true);
	case u'f':
		if (!ConsumeWord(TEXT("false"), 5))
		{
			return nullptr;
		}
		return MakeShared<FJsonValueBoolean>(false);
	case u'n':
		if (!ConsumeWord(TEXT("null"), 4))
		{
			return nullptr;
		}
		return MakeShared<FJsonValueNull>();
	case u'-':
	case u'0': case u'1': case u'2': case u'3': case u'4':
	case u'5': case u'6': case u'7': case u'8': case u'9':
		return ParseNumber();
	default:
		return Fail(TEXT("Unexpected character"), Cursor);
	}
}

// What follows the word is not looked at: "truex" passes here, and the caller then refuses the x.
// The length is tested first so that the comparison stays inside the text.
bool FJsonParser::ConsumeWord(const TCHAR* Word, int32 Length)
{
	if (End - Cursor < Length || FCString::Strncmp(Cursor, Word, SIZE_T(Length)) != 0)
	{
		return Fail(TEXT("Unknown word"), Cursor);
	}
	Cursor += Length;
	return true;
}

TSharedPtr<FJsonValue> FJsonParser::ParseObject(int32 Depth)
{
	// Each level of nesting is a level of recursion, so this limit bounds the stack that a text
	// can use. The outermost container has depth 1.
	if (Depth > JsonMaxNestingDepth)
	{
		return Fail(TEXT("Arrays and objects nest too deep"), Cursor);
	}
	// Entries below these marks belong to the enclosing containers. In {"a":1,"b":[2,3]} the array
	// starts at mark 1, stacks 2 and 3, then cuts back to 1 before it is added itself, leaving
	// this object exactly two values.
	const int32 FirstName = PendingNames.Num();
	const int32 FirstValue = PendingValues.Num();
	++Cursor;
	SkipWhitespace();
	if (Cursor < End && *Cursor == u'}')
	{
		++Cursor;
		return MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
	}
	for (;;)
	{
		// This also runs after each comma, so {"a":1,} fails at the closing brace.
		if (Cursor == End || *Cursor != u'"')
		{
			return Fail(TEXT("Expected a field name"), Cursor);
		}
		FString Name;
		if (!ParseString(Name))
		{
			return nullptr;
		}
		SkipWhitespace();
		if (Cursor == End || *Cursor != u':')
		{
			return Fail(TEXT("Expected ':' after a field name"), Cursor);
		}
		++Cursor;
		SkipWhitespace();
		TSharedPtr<FJsonValue> Value = ParseValue(Depth);
		if (!Value)
		{
			return nullptr;
		}
		// Name and value are added together once the value is complete, so the count taken from
		// the names below holds for the values too.
		PendingNames.Add(std::move(Name));
		PendingValues.Add(std::move(Value));
		SkipWhitespace();
		if (Cursor < End && *Cursor == u',')
		{
			++Cursor;
			SkipWhitespace();
			continue;
		}
		if (Cursor < End && *Cursor == u'}')
		{
			++Cursor;
			break;
		}
		return Fail(TEXT("Expected ',' or '}'"), Cursor);
	}

	const int32 Count = PendingNames.Num() - FirstName;
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->Values.Reserve(Count);
	for (int32 I = 0; I < Count; ++I)
	{
		// A repeated name replaces the earlier field's value in its place.
		Object->Values.Add(std::move(PendingNames[FirstName + I]), std::move(PendingValues[FirstValue + I]));
	}
	// The moved-out entries are dropped before returning, so that the enclosing container finds
	// its own entries on top again.
	PendingNames.SetNum(FirstName);
	PendingValues.SetNum(FirstValue);
	return MakeShared<FJsonValueObject>(std::move(Object));
}

TSharedPtr<FJsonValue> FJsonParser::ParseArray(int32 Depth)
{
	if (Depth > JsonMaxNestingDepth)
	{
		return Fail(TEXT("Arrays and objects nest too deep"), Cursor);
	}
	const int32 FirstValue = PendingValues.Num();
	++Cursor;
	SkipWhitespace();
	if (Cursor < End && *Cursor == u']')
	{
		++Cursor;
		return MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>());
	}
	for (;;)
	{
		// After a comma a value is required: in [1,] the bracket reaches ParseValue and is refused
		// there.
		TSharedPtr<FJsonValue> Value = ParseValue(Depth);
		if (!Value)
		{
			return nullptr;
		}
		PendingValues.Add(std::move(Value));
		SkipWhitespace();
		if (Cursor < End && *Cursor == u',')
		{
			++Cursor;
			SkipWhitespace();
			continue;
		}
		if (Cursor < End && *Cursor == u']')
		{
			++Cursor;
			break;
		}
		return Fail(TEXT("Expected ',' or ']'"), Cursor);
	}

	// The number of elements is known by now, so the array can be reserved once at its final
	// count.
	const int32 Count = PendingValues.Num() - FirstValue;
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Reserve(Count);
	for (int32 I = 0; I < Count; ++I)
	{
		Elements.Add(std::move(PendingValues[FirstValue + I]));
	}
	PendingValues.SetNum(FirstValue);
	return MakeShared<FJsonValueArray>(std::move(Elements));
}

TSharedPtr<FJsonValue> FJsonParser::ParseNumber()
{
	const TCHAR* const Start = Cursor;
	const bool bNegative = *Cursor == u'-';
	if (bNegative)
	{
		++Cursor;
	}
	if (Cursor == End || !IsDigit(*Cursor))
	{
		return Fail(TEXT("Expected a digit"), Cursor);
	}

	// The integer part: one zero, or digits without a leading zero. Its value is
	// gathered for as long as it fits 64 bits.
	uint64 Magnitude = 0;
	bool bFits64Bits = true;
	// After a lone zero the digit loop below has nothing to read and Magnitude stays 0.
	if (*Cursor == u'0')
	{
		++Cursor;
		if (Cursor < End && IsDigit(*Cursor))
		{
			return Fail(TEXT("A number must not start with 0"), Cursor);
		}
	}
	for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
	{
		const uint64 Digit = uint64(*Cursor - u'0');
		// The test comes before the multiplication, which could wrap. With 1844674407370955161
		// gathered, a 5 still fits (18446744073709551615) but a 6 does not. Once false the flag
		// stays false, and Magnitude is no longer used.
		bFits64Bits = bFits64Bits && Magnitude <= (MAX_uint64 - Digit) / 10;
		Magnitude = Magnitude * 10 + Digit;
	}

	// The notation decides, not the value: 1.0 and 1e3 are whole but still go through the double
	// path.
	bool bIntegerLiteral = true;
	if (Cursor < End && *Cursor == u'.')
	{
		bIntegerLiteral = false;
		++Cursor;
		if (Cursor == End || !IsDigit(*Cursor))
		{
			return Fail(TEXT("Expected a digit after the decimal point"), Cursor);
		}
		while (Cursor < End && IsDigit(*Cursor))
		{
			++Cursor;
		}
	}
	if (Cursor < End && (*Cursor == u'e' || *Cursor == u'E'))
	{
		bIntegerLiteral = false;
		++Cursor;
		if (Cursor < End && (*Cursor == u'+' || *Cursor == u'-'))
		{
			++Cursor;
		}
		if (Cursor == End || !IsDigit(*Cursor))
		{
			return Fail(TEXT("Expected a digit in the exponent"), Cursor);
		}
		while (Cursor < End && IsDigit(*Cursor))
		{
			++Cursor;
		}
	}

	if (bIntegerLiteral && bFits64Bits)
	{
		// -0 has no exact integer: only its double keeps the sign.
		constexpr uint64 Int64MinMagnitude = uint64(1) << 63;
		if (!bNegative)
		{
			return MakeShared<FJsonValueNumber>(FJsonExactInteger(Magnitude));
		}
		if (Magnitude != 0 && Magnitude <= Int64MinMagnitude)
		{
			// Subtracting in unsigned arithmetic avoids signed overflow, so a magnitude of 2^63
			// gives the lowest int64, which has no positive counterpart.
			return MakeShared<FJsonValueNumber>(FJsonExactInteger(int64(0 - Magnitude)));
		}
		// Besides -0 this takes negative integers below the int64 range whose magnitude still fits
		// 64 bits.
		return MakeShared<FJsonValueNumber>(-double(Magnitude));
	}
	// The text is read again from Start, sign included, because Magnitude lacks fractions and
	// exponents and may have wrapped.
	return MakeShared<FJsonValueNumber>(ReadDouble(Start, int32(Cursor - Start)));
}

// The cursor is on the opening quote. A string without escapes is found in one scan and copied
// once; the first backslash hands over to the slower method.
bool FJsonParser::ParseString(FString& OutString)
{
	const TCHAR* const ContentStart = ++Cursor;
	for (const TCHAR* Char = ContentStart; Char < End; ++Char)
	{
		if (*Char == u'"')
		{
			OutString = MakeString(ContentStart, int32(Char - ContentStart));
			Cursor = Char + 1;
			return true;
		}
		if (*Char == u'\\')
		{
			// The cursor moves to the backslash because ParseEscapedString takes everything
			// between ContentStart and the cursor as text already checked.
			Cursor = Char;
			return ParseEscapedString(ContentStart, OutString);
		}
		if (*Char < 0x20)
		{
			return Fail(TEXT("Control character in a string"), Char);
		}
	}
	// The error points at the opening quote, since the end of the text would say little about
	// which string was left open.
	return Fail(TEXT("Unterminated string"), ContentStart - 1);
}

bool FJsonParser::ParseEscapedString(const TCHAR* ContentStart, FString& OutString)
{
	// The buffer can be shared by all strings because one string is finished before another
	// begins.
	EscapedText.Reset();
	EscapedText.AppendChars(ContentStart, int32(Cursor - ContentStart));
	while (Cursor < End)
	{
		const TCHAR Char = *Cursor;
		if (Char == u'"')
		{
			++Cursor;
			OutString = MakeString(*EscapedText, EscapedText.Len());
			return true;
		}
		if (Char < 0x20)
		{
			return Fail(TEXT("Control character in a string"), Cursor);
		}
		if (Char != u'\\')
		{
			const TCHAR* const RunStart = Cursor;
			// Plain characters are appended as a run rather than singly. The first one has passed
			// the same tests above, so the run is never empty and the outer loop moves on.
			while (Cursor < End && *Cursor != u'"' && *Cursor != u'\\' && *Cursor >= 0x20)
			{
				++Cursor;
			}
			EscapedText.AppendChars(RunStart, int32(Cursor - RunStart));
			continue;
		}
		// A backslash as the very last character leaves the loop and counts as an unterminated
		// string.
		if (++Cursor == End)
		{
			break;
		}
		TCHAR Unescaped;
		switch (*Cursor)
		{
		case u'"': Unescaped = u'"'; break;
		case u'\\': Unescaped = u'\\'; break;
		case u'/': Unescaped = u'/'; break;
		case u'b': Unescaped = u'\b'; break;
		case u'f': Unescaped = u'\f'; break;
		case u'n': Unescaped = u'\n'; break;
		case u'r': Unescaped = u'\r'; break;
		case u't': Unescaped = u'\t'; break;
		case u'u':
			if (!ParseUnicodeEscape(Unescaped))
			{
				return false;
			}
			EscapedText.AppendChar(Unescaped);
			// ParseUnicodeEscape has already moved past the escape; falling through to the shared
			// increment below would lose the next character.
			continue;
		default:
			return Fail(TEXT("Invalid escape"), Cursor - 1);
		}
		EscapedText.AppendChar(Unescaped);
		++Cursor;
	}
	return Fail(TEXT("Unterminated string"), ContentStart - 1);
}

bool FJsonParser::ParseUnicodeEscape(TCHAR& OutCodeUnit)
{
	// Cursor is on the "u". Each \uXXXX is one UTF-16 code unit, so a surrogate
	// pair written as two escapes becomes the character's two units.
	const TCHAR* const EscapeStart = Cursor - 1;
	// Five characters are needed: the "u" and its four digits.
	if (End - Cursor < 5)
	{
		return Fail(TEXT("Incomplete \\u escape"), EscapeStart);
	}
	uint32 CodeUnit = 0;
	for (int32 I = 1; I <= 4; ++I)
	{
		const TCHAR Digit = Cursor[I];
		uint32 Value;
		if (IsDigit(Digit))
		{
			Value = uint32(Digit - u'0');
		}
		else if (Digit >= u'a' && Digit <= u'f')
		{
			Value = uint32(Digit - u'a' + 10);
		}
		else if (Digit >= u'A' && Digit <= u'F')
		{
			Value = uint32(Digit - u'A' + 10);
		}
		else
		{
			return Fail(TEXT("Invalid \\u escape"), EscapeStart);
		}
		CodeUnit = CodeUnit * 16 + Value;
	}
	Cursor += 5;
	OutCodeUnit = TCHAR(CodeUnit);
	return true;
}
