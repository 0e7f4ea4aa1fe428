/*
 * Names the root kind each overload needs, lets the reader check it, and unwraps the root after
 * success.
 */
#include "Serialization/JsonSerializer.h"

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue)
{
	return Reader->ReadDocument(OutValue, EJson::None);
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
	TSharedPtr<FJsonValue> Root;
	if (!Reader->ReadDocument(Root, EJson::Object))
	{
		return false;
	}
	OutObject = Root->AsObject();
	return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
{
	TSharedPtr<FJsonValue> Root;
	if (!Reader->ReadDocument(Root, EJson::Array))
	{
		return false;
	}
	// Copies the element pointers, because the array belongs to Root, which is released on return.
	OutArray = Root->AsArray();
	return true;
}
