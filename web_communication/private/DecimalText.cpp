#include "DecimalText.h"

#include "Misc/Char.h"

#include <cstdlib>
#include <string>

FString int64ToString(int64 Value)
{
	// Digits are produced from the magnitude as unsigned, so the minimum value needs no
	// special case.
	uint64 Magnitude = Value < 0 ? 0 - uint64(Value) : uint64(Value);
	TCHAR Digits[20];
	int32 Count = 0;
	do
	{
		Digits[Count++] = TCHAR(u'0' + Magnitude % 10);
		Magnitude /= 10;
	} while (Magnitude > 0);

	FString Text;
	Text.Reserve(Count + 1);
	if (Value < 0)
	{
		Text.AppendChar(u'-');
	}
	while (Count > 0)
	{
		Text.AppendChar(Digits[--Count]);
	}
	return Text;
}

std::optional<int64> ReadLeadingInt64(const FString& Text)
{
	const int32 Length = Text.Len();
	int32 Index = 0;
	while (Index < Length && FChar::IsWhitespace(Text[Index]))
	{
		++Index;
	}
	bool bNegative = false;
	if (Index < Length && (Text[Index] == u'+' || Text[Index] == u'-'))
	{
		bNegative = Text[Index] == u'-';
		++Index;
	}
	if (Index >= Length || !FChar::IsDigit(Text[Index]))
	{
		return std::nullopt;
	}
	// Accumulated as a magnitude up to one past the largest int64, where the minimum
	// still fits: anything beyond saturates like the C library does.
	constexpr uint64 Limit = uint64(MAX_int64) + 1;
	uint64 Magnitude = 0;
	for (; Index < Length && FChar::IsDigit(Text[Index]); ++Index)
	{
		const uint64 Digit = uint64(Text[Index] - u'0');
		Magnitude = Magnitude > (Limit - Digit) / 10 ? Limit : Magnitude * 10 + Digit;
	}
	if (bNegative)
	{
		return Magnitude >= Limit ? MIN_int64 : -int64(Magnitude);
	}
	return Magnitude >= Limit ? MAX_int64 : int64(Magnitude);
}

double ReadLeadingDouble(const FString& Text)
{
	// The process keeps the "C" locale (nothing here or in the engine sets another), so
	// the decimal point is ".".
	const std::string Utf8 = Text.ToUtf8();
	return std::strtod(Utf8.c_str(), nullptr);
}
