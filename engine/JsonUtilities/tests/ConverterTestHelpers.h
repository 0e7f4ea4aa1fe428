#pragma once

#include "Json.h"
#include "JsonPropertyReader.h"
#include "JsonPropertyWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace ConverterTest
{
	inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}

	inline FString Condensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	// The walk with authored keys (a native struct's stored names, unchanged), as
	// condensed text; "<failed>" when the walk fails.
	inline FString WriteStruct(const UStruct* Type, const void* Data, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		if (!FJsonPropertyWriter(EJsonKeyStyle::AuthoredName).StructToJsonFields(Type, Data, Object->Values, CheckFlags, SkipFlags))
		{
			return TEXT("<failed>");
		}
		return Condensed(Object);
	}

	template <typename T>
	FString Write(const T& Value, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return WriteStruct(TBaseStructure<T>::Get(), &Value, CheckFlags, SkipFlags);
	}

	// Reads JSON text into Value with authored keys; the text must be an object.
	template <typename T>
	bool Read(const FString& Json, T& Value, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		const TSharedPtr<FJsonObject> Object = ParseObject(Json);
		EXPECT_TRUE(Object.IsValid()) << "not a JSON object: " << Json.ToUtf8();
		UScriptStruct* Struct = TBaseStructure<T>::Get();
		return Object && FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonFieldsToStruct(Object->Values, Struct, &Value, Struct, &Value, CheckFlags, SkipFlags);
	}

	inline std::string Utf8(const FString& Text) { return Text.ToUtf8(); }
}

// FString compares ignoring case; JSON text must match exactly.
#define EXPECT_JSON_TEXT(Actual, Expected) \
	EXPECT_EQ(ConverterTest::Utf8(Actual), ConverterTest::Utf8(FString(Expected)))
