#pragma once

#include "Dom/JsonObject.h"
#include "UObject/ObjectMacros.h"

// A struct member that holds arbitrary JSON: the struct/JSON converters write the
// wrapped object's fields in the member's place and read any JSON object into it.
// JsonString is the reflected text form (what the editor shows and saves); the
// converters use JsonObject only, and the two functions below keep them in step.
USTRUCT(BlueprintType)
struct FJsonObjectWrapper
{
	DECLARE_USTRUCT(FJsonObjectWrapper)

	UPROPERTY(EditAnywhere) FString JsonString;
	TSharedPtr<FJsonObject> JsonObject;

	// The wrapped object as condensed JSON text; false (OutJson unchanged) when no
	// object is set.
	bool JsonObjectToString(FString& OutJson) const;
	// Parses Json into the wrapped object; false (object unchanged) unless Json is a
	// JSON object.
	bool JsonObjectFromString(const FString& Json);
};
