/*
 * Converts between structs, JSON objects and JSON text. The string functions go through a
 * temporary FJsonObject and the object functions, which hand the member-by-member work to
 * FJsonPropertyWriter and FJsonPropertyReader. Both directions use the standardized key style, so
 * the field names written are those looked up when reading.
 */
#include "JsonObjectConverter.h"

#include "JsonPropertyReader.h"
#include "JsonPropertyWriter.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// The stand-in engine runs in its default culture, English (United States).
	const TCHAR* const CultureFallbackChain[] = {TEXT("en-US"), TEXT("en")};

	template <class PrintPolicy>
	bool SerializeToString(const TSharedRef<FJsonObject>& Object, FString& OutJsonString, int32 Indent)
	{
		return FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&OutJsonString, Indent));
	}
}

// The first letter is lowered before "ID" is replaced, and the order shows in the result:
// "PlayerID" becomes "playerId", but "ID" becomes "iD", which the case-sensitive replacement no
// longer matches.
FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString Result = StringIn;
	if (!Result.IsEmpty() && FChar::IsUpper(Result[0]))
	{
		Result[0] = FChar::ToLower(Result[0]);
	}
	Result.ReplaceInline(TEXT("ID"), TEXT("Id"), ESearchCase::CaseSensitive);
	return Result;
}

bool FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, const TSharedRef<FJsonObject>& OutJsonObject, int64 CheckFlags, int64 SkipFlags)
{
	return FJsonPropertyWriter(EJsonKeyStyle::StandardizedCase).StructToJsonFields(StructDefinition, Struct, OutJsonObject->Values, CheckFlags, SkipFlags);
}

// A failed conversion returns before a writer exists, so OutJsonString keeps its content.
bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags, int64 SkipFlags, int32 Indent, bool bPrettyPrint)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	if (!UStructToJsonObject(StructDefinition, Struct, Object, CheckFlags, SkipFlags))
	{
		return false;
	}
	return bPrettyPrint ? SerializeToString<TPrettyJsonPrintPolicy<TCHAR>>(Object, OutJsonString, Indent)
						: SerializeToString<TCondensedJsonPrintPolicy<TCHAR>>(Object, OutJsonString, Indent);
}

bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	// The struct is passed twice, as the data to fill and as the container. If it is a UObject,
	// the container becomes the outer of objects created for its members. Reading stops at the
	// first member that fails, and members already read keep their new values.
	return FJsonPropertyReader(EJsonKeyStyle::StandardizedCase)
		.JsonFieldsToStruct(JsonObject->Values, StructDefinition, OutStruct, StructDefinition, OutStruct, CheckFlags, SkipFlags);
}

bool FJsonObjectConverter::JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(JsonString), Object) || !Object)
	{
		return false;
	}
	return JsonObjectToUStruct(Object.ToSharedRef(), StructDefinition, OutStruct, CheckFlags, SkipFlags);
}

bool FJsonObjectConverter::GetTextFromObject(const TSharedRef<FJsonObject>& Obj, FText& TextOut)
{
	FString Text;
	// The first culture with a string field wins, "en-US" before "en"; with neither, TextOut stays
	// unchanged.
	for (const TCHAR* Culture : CultureFallbackChain)
	{
		if (Obj->TryGetStringField(Culture, Text))
		{
			TextOut = FText::FromString(Text);
			return true;
		}
	}
	return false;
}
