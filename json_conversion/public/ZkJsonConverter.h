#pragma once

#include "Dom/JsonObject.h"
#include "UObject/UnrealType.h"

// The module's converter between struct values (or instanced objects) and JSON
// objects. Keys are the members' authored names, case kept, at every level: members
// of Blueprint-defined structs are keyed as their authors named them, without the
// suffix their stored names carry. Values map as the engine's converter maps them
// (FJsonPropertyWriter, FJsonPropertyReader); this is that walk with authored keys.
//
// The flag masks are the engine's property flags: with CheckFlags other than 0 only
// members sharing a flag with it are converted; members sharing a flag with SkipFlags
// never are; -1 means every member for CheckFlags and none for SkipFlags. Writing with
// SkipFlags 0 leaves out deprecated and transient members; reading has no such default.
class FZkJsonConverter
{
public:
	// Writing. A key equal to an earlier one, ignoring case, replaces that field in its
	// place. False (or a null value) when a member cannot be converted: an instanced
	// object that refers back to one being written, or nesting beyond
	// JsonConversionMaxDepth; fields added before stay.
	static bool StructToJsonFields(const UStruct* Type, const void* Data, TMap<FString, TSharedPtr<FJsonValue>>& OutFields, int64 CheckFlags, int64 SkipFlags);
	static TSharedPtr<FJsonValue> PropertyToJsonWithDim(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);
	static TSharedPtr<FJsonValue> PropertyValueToJson(const FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags, const FProperty* OuterProperty);

	// Reading. Members without a field and fields holding null keep their values. The
	// container (type, address) owns objects created for instanced members when it is
	// an object; otherwise the transient package does. False when a present value
	// cannot be read; what was read before stays.
	static bool JsonFieldsToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& Fields, const UStruct* Type, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);
	static bool JsonToPropertyWithDim(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);
	static bool JsonToPropertyValue(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);
};
