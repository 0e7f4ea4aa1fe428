#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Stack.h"

// The declared type of the nodes' wildcard struct pin. At run time the pin takes a
// struct variable of any type; no value of this struct is ever read or written.
USTRUCT(BlueprintType)
struct FZkStruct
{
	DECLARE_USTRUCT(FZkStruct)
};

// Blueprint nodes between any struct value and JSON text, keyed by the members'
// authored names (FZkJsonConverter). Neither node reports failure: bad input leaves
// the struct or the text as it was.
UCLASS()
class UZkBPJsonBPLib : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UZkBPJsonBPLib, UBlueprintFunctionLibrary)

public:
	// JsonToStruct(out Struct: wildcard, Json: FString). Fills the caller's struct
	// variable from Json, which must be a JSON object; members without a field keep
	// their values, and a read that fails part-way keeps what it read.
	UFUNCTION(BlueprintPure, CustomThunk, meta = (CustomStructureParam = "Struct"))
	DECLARE_FUNCTION(execJsonToStruct);

	// StructToJson(const ref Struct: wildcard, out Json: FString, PrettyPrint: bool).
	// Replaces Json with the struct as pretty (tab-indented, CR LF) or condensed JSON
	// text; leaves it as it was when the struct cannot be converted.
	UFUNCTION(BlueprintPure, CustomThunk, meta = (CustomStructureParam = "Struct", AdvancedDisplay = "PrettyPrint"))
	DECLARE_FUNCTION(execStructToJson);

	// What the nodes do once the wildcard is resolved to a struct value; a missing
	// struct or address does nothing.
	static void Generic_JsonToStruct(void* StructAddress, const UScriptStruct* Struct, const FString& Json);
	static void Generic_StructToJson(const void* StructAddress, const UScriptStruct* Struct, FString& Json, bool bPrettyPrint);
};
