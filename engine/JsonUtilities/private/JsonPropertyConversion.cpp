/*
 * Picks a property's JSON field name: its authored name, or its standardized name when the key
 * style asks for that.
 */
#include "JsonPropertyConversion.h"

#include "JsonObjectConverter.h"

const FString JsonClassNameKey(TEXT("_ClassName"));

FString JsonKeyForProperty(const FProperty& Property, EJsonKeyStyle KeyStyle)
{
	switch (KeyStyle)
	{
	case EJsonKeyStyle::StandardizedCase:
		return FJsonObjectConverter::StandardizeCase(Property.GetName());
	case EJsonKeyStyle::AuthoredName:
		break;
	}
	return Property.GetAuthoredName();
}
