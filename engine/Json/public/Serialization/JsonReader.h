#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonTypes.h"

class FJsonSerializer;
class FJsonValue;

template <class CharType = TCHAR>
class TJsonReaderFactory;

// Holds JSON text for FJsonSerializer::Deserialize, and the reason the last read
// failed. Text is read as RFC 8259 JSON over the string's UTF-16 code units:
// - nothing but one value and white space (space, tab, line feed, carriage return);
//   no comments, trailing commas, byte order mark, single quotes or bare words;
// - numbers without leading zeros, bare points, "+" signs, NaN or Infinity; a
//   number beyond the range of a double reads as infinity (or 0 when too small);
// - strings without raw control characters; escapes \" \\ \/ \b \f \n \r \t and
//   \uXXXX. An escaped surrogate pair is the pair's two code units, which is the
//   character in UTF-16; an escaped lone surrogate is kept as its code unit (the
//   engine's UTF-8 conversions later write such a unit as "?"); \u0000 stays in
//   the string as a zero character;
// - at most JsonMaxNestingDepth arrays and objects inside one another;
// - a name given twice in one object keeps the last value, in the first's place.
// Reading never stops short of the end of the text: any failure is a false result.
template <class CharType = TCHAR>
class TJsonReader;

template <>
class TJsonReader<TCHAR>
{
public:
	// Where and why the last read failed ("" after a successful read).
	const FString& GetErrorMessage() const { return ErrorMessage; }

private:
	explicit TJsonReader(FString&& InText) : Text(std::move(InText)) {}

	// Reads the whole text as one value, of RequiredKind unless that is None; on
	// failure OutValue is left as it was.
	bool ReadDocument(TSharedPtr<FJsonValue>& OutValue, EJson RequiredKind);

	FString Text;
	FString ErrorMessage;

	friend class TJsonReaderFactory<TCHAR>;
	friend class FJsonSerializer;
};

template <>
class TJsonReaderFactory<TCHAR>
{
public:
	static TSharedRef<TJsonReader<TCHAR>> Create(const FString& JsonString) { return Create(FString(JsonString)); }
	static TSharedRef<TJsonReader<TCHAR>> Create(FString&& JsonString)
	{
		return TSharedRef<TJsonReader<TCHAR>>(new TJsonReader<TCHAR>(std::move(JsonString)));
	}
};
