/*
 * Runs one parser over the reader's whole text and checks the root's kind before touching the
 * caller's value.
 */
#include "Serialization/JsonReader.h"
#include "JsonParser.h"

bool TJsonReader<TCHAR>::ReadDocument(TSharedPtr<FJsonValue>& OutValue, EJson RequiredKind)
{
	FJsonParser Parser(*Text, Text.Len());
	TSharedPtr<FJsonValue> Value = Parser.ParseDocument();
	if (!Value)
	{
		ErrorMessage = Parser.DescribeError();
		return false;
	}
	if (RequiredKind != EJson::None && Value->Type != RequiredKind)
	{
		// The serializer asks for None, Object or Array, so Array is the kind left here.
		ErrorMessage = RequiredKind == EJson::Object ? TEXT("The root value is not an object") : TEXT("The root value is not an array");
		return false;
	}
	ErrorMessage.Empty();
	OutValue = std::move(Value);
	return true;
}
