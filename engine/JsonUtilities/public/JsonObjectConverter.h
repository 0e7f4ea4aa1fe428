#pragma once

#include "Dom/JsonObject.h"
#include "UObject/UnrealType.h"

// The engine's converter between struct values and JSON: keys are the members'
// stored names in the standardised case (StandardizeCase), at every level. Values
// map as FJsonPropertyWriter and FJsonPropertyReader describe.
//
// The flag masks select members: with CheckFlags other than 0 only members sharing a
// flag with it are converted, and members sharing a flag with SkipFlags never are.
// Writing with SkipFlags 0 leaves out deprecated and transient members.
class FJsonObjectConverter
{
public:
	// The first character lowered when it is A to Z, then every "ID" written "Id".
	static FString StandardizeCase(const FString& StringIn);

	// Writes the members of Struct into OutJsonObject's fields; false when a member
	// cannot be converted.
	static bool UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, const TSharedRef<FJsonObject>& OutJsonObject, int64 CheckFlags = 0, int64 SkipFlags = 0);
	template <typename InStructType>
	static TSharedPtr<FJsonObject> UStructToJsonObject(const InStructType& InStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		const TSharedRef<FJsonObject> JsonObject = MakeShared<FJsonObject>();
		return UStructToJsonObject(TBaseStructure<InStructType>::Get(), &InStruct, JsonObject, CheckFlags, SkipFlags) ? JsonObject.ToSharedPtr() : nullptr;
	}

	// Replaces OutJsonString with the struct as JSON text, pretty (tab-indented from
	// Indent, CR LF line ends) or condensed; false, leaving it unchanged, on failure.
	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags = 0, int64 SkipFlags = 0, int32 Indent = 0, bool bPrettyPrint = true);
	template <typename InStructType>
	static bool UStructToJsonObjectString(const InStructType& InStruct, FString& OutJsonString, int64 CheckFlags = 0, int64 SkipFlags = 0, int32 Indent = 0, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(TBaseStructure<InStructType>::Get(), &InStruct, OutJsonString, CheckFlags, SkipFlags, Indent, bPrettyPrint);
	}

	// Reads the fields of JsonObject into the members of OutStruct; members without a
	// field keep their values. False when a present value cannot be read (members
	// read before it keep their new values).
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0);
	template <typename OutStructType>
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, OutStructType* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectToUStruct(JsonObject, TBaseStructure<OutStructType>::Get(), OutStruct, CheckFlags, SkipFlags);
	}

	// As JsonObjectToUStruct from JSON text, which must be an object: false, leaving
	// the struct unchanged, for any other text.
	static bool JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0);
	template <typename OutStructType>
	static bool JsonObjectStringToUStruct(const FString& JsonString, OutStructType* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectStringToUStruct(JsonString, TBaseStructure<OutStructType>::Get(), OutStruct, CheckFlags, SkipFlags);
	}

	// A localised text written as an object keyed by culture ({"en": "Hello"}): the
	// entry of the first culture in the current culture's fallback chain; false when
	// none is there.
	static bool GetTextFromObject(const TSharedRef<FJsonObject>& Obj, FText& TextOut);
};
