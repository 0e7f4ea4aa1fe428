/*
 * Forwards conversions to a temporary FJsonPropertyWriter or FJsonPropertyReader. Both are built
 * with EJsonKeyStyle::AuthoredName, so text written here can be read back under the same keys; a
 * different style in one direction would break that round trip. Arguments and results pass through
 * unchanged, and no state is kept between calls.
 */
#include "ZkJsonConverter.h"

#include "JsonPropertyReader.h"
#include "JsonPropertyWriter.h"

// Each call is one conversion: a new walker bounds its own recursion.

bool FZkJsonConverter::StructToJsonFields(const UStruct* Type, const void* Data, TMap<FString, TSharedPtr<FJsonValue>>& OutFields, int64 CheckFlags, int64 SkipFlags)
{
	return FJsonPropertyWriter(EJsonKeyStyle::AuthoredName).StructToJsonFields(Type, Data, OutFields, CheckFlags, SkipFlags);
}

TSharedPtr<FJsonValue> FZkJsonConverter::PropertyToJsonWithDim(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	// A caller that loops over members itself gets a fresh walker on each call, so neither the
	// nesting depth nor the objects being written carry over from one call to the next.
	return FJsonPropertyWriter(EJsonKeyStyle::AuthoredName).PropertyToJsonWithDim(Property, Value, CheckFlags, SkipFlags, OuterProperty);
}

TSharedPtr<FJsonValue> FZkJsonConverter::PropertyValueToJson(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty)
{
	return FJsonPropertyWriter(EJsonKeyStyle::AuthoredName).PropertyValueToJson(Property, Value, CheckFlags, SkipFlags, OuterProperty);
}

bool FZkJsonConverter::JsonFieldsToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& Fields, const UStruct* Type, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	// Type and Data say what to fill, the container pair who owns created objects. They are
	// separate so that a nested value can name an outer owner; the JsonToStruct node passes the
	// same struct for both.
	return FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonFieldsToStruct(Fields, Type, Data, ContainerType, ContainerData, CheckFlags, SkipFlags);
}

bool FZkJsonConverter::JsonToPropertyWithDim(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	return FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonToPropertyWithDim(Value, Property, Data, ContainerType, ContainerData, CheckFlags, SkipFlags);
}

bool FZkJsonConverter::JsonToPropertyValue(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
	const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags)
{
	return FJsonPropertyReader(EJsonKeyStyle::AuthoredName).JsonToPropertyValue(Value, Property, Data, ContainerType, ContainerData, CheckFlags, SkipFlags);
}
