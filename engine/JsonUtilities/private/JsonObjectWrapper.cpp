/*
 * Converts the wrapped JSON object to condensed text and back; writing fails when no object is
 * held.
 */
#include "JsonObjectWrapper.h"

#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

bool FJsonObjectWrapper::JsonObjectToString(FString& OutJson) const
{
	return JsonObject && FJsonSerializer::Serialize(JsonObject.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&OutJson));
}

bool FJsonObjectWrapper::JsonObjectFromString(const FString& Json)
{
	// Parsed into a local pointer, so a failed read keeps the old object.
	TSharedPtr<FJsonObject> Parsed;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Json), Parsed) || !Parsed)
	{
		return false;
	}
	JsonObject = Parsed;
	return true;
}
