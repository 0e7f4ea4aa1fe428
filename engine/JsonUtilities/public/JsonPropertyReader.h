#pragma once

#include "Dom/JsonObject.h"
#include "JsonMemberKeys.h"
#include "JsonPropertyConversion.h"

// Fills reflected values from JSON values: the walk behind FJsonObjectConverter's
// reading half, and behind any converter that wants another key style. One reader
// serves one conversion: it tracks how deep the walk is, so that JSON nested deeper
// than JsonConversionMaxDepth fails cleanly.
//
// Members are matched by key ignoring case; absent keys and JSON nulls leave values
// as they are. Whatever was read before a failure stays read.
//
// The container (type and address) is the struct or object whose members are being
// read; an object created while reading belongs to it when it is an object, and to
// the transient package otherwise.
class FJsonPropertyReader
{
public:
	explicit FJsonPropertyReader(EJsonKeyStyle InKeyStyle) : MemberKeys(InKeyStyle) {}

	// Reads the included members of Type at Data from Fields, in member order, and
	// stops once every field has been matched. Skip flags have no default here: with
	// 0, deprecated and transient members are read too. False when a present value
	// could not be read; later members are then not read.
	bool JsonFieldsToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& Fields, const UStruct* Type, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);

	// Reads a member at Data (its first element). A JSON array fills an array or set
	// member whole, or a fixed-size array element by element (a plain member takes
	// the first entry); any other value fills the first element.
	bool JsonToPropertyWithDim(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);
	// Reads exactly one element.
	bool JsonToPropertyValue(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data,
		const UStruct* ContainerType, void* ContainerData, int64 CheckFlags, int64 SkipFlags);

private:
	// What the values nested in a member are read with: the container pair as it
	// stands and the nested check flags.
	struct FNestedRead
	{
		const UStruct* ContainerType;
		void* ContainerData;
		int64 CheckFlags;
		int64 SkipFlags;
	};

	bool JsonToPropertyWithDim(const TSharedPtr<FJsonValue>& Value, const FProperty* Property, void* Data, const FNestedRead& Nested)
	{
		return JsonToPropertyWithDim(Value, Property, Data, Nested.ContainerType, Nested.ContainerData, Nested.CheckFlags, Nested.SkipFlags);
	}
	bool JsonToArray(const FJsonValue& Value, const FArrayProperty* Property, void* Data, const FNestedRead& Nested);
	bool JsonToSet(const FJsonValue& Value, const FSetProperty* Property, void* Data, const FNestedRead& Nested);
	bool JsonToMap(const FJsonValue& Value, const FMapProperty* Property, void* Data, const FNestedRead& Nested);
	bool JsonToStruct(const FJsonValue& Value, const FStructProperty* Property, void* Data, const FNestedRead& Nested);
	bool JsonToObject(const FJsonValue& Value, const FObjectProperty* Property, void* Data, const FNestedRead& Nested);
	bool JsonToNewObject(const FJsonObject& Json, const FObjectProperty* Property, void* Data, const FNestedRead& Nested);
	// Stores the value of the enumerator named Name (with or without the enum's
	// prefix, ignoring case); false, leaving the member unchanged, when none is.
	bool EnumeratorFromName(const FString& Name, const UEnum* Enum, const FNumericProperty& Property, void* Data);

	FJsonMemberKeys MemberKeys;
	// The enumerators of each enum met in this conversion, by name.
	TMap<const UEnum*, TMap<FString, int64>> EnumeratorsByEnum;
	int32 Depth = 0;
};
