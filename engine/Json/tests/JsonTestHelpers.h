#pragma once

#include "Json.h"

#include <string>

namespace JsonTest
{
	// The value of a whole text, or null when the reader rejects it.
	inline TSharedPtr<FJsonValue> Parse(const FString& Text)
	{
		TSharedPtr<FJsonValue> Value;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Value);
		return Value;
	}

	inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}

	template <class PrintPolicy>
	FString Write(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text));
		return Text;
	}

	inline FString WritePretty(const TSharedPtr<FJsonValue>& Value) { return Write<TPrettyJsonPrintPolicy<TCHAR>>(Value); }
	inline FString WriteCondensed(const TSharedPtr<FJsonValue>& Value) { return Write<TCondensedJsonPrintPolicy<TCHAR>>(Value); }

	// For readable failure messages.
	inline std::string Utf8(const FString& Text) { return Text.ToUtf8(); }
}

// FString compares ignoring case; JSON text must match exactly.
#define EXPECT_JSON_TEXT(Actual, Expected) \
	EXPECT_TRUE((Actual).Equals((Expected), ESearchCase::CaseSensitive)) \
		<< "actual:   " << JsonTest::Utf8(Actual) << "\nexpected: " << JsonTest::Utf8(Expected)
