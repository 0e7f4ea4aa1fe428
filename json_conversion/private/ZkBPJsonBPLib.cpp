/*
 * Runs the two nodes in two stages. The exec thunks take the arguments off the script frame, the
 * wildcard struct first as a property and address, and pass them to the Generic_ functions, which
 * C++ can also call directly. Those go through an FJsonObject: text is parsed into one before the
 * struct is filled, and a struct is written into one before it is printed.
 */
#include "ZkBPJsonBPLib.h"

#include "WildcardStructParameter.h"
#include "ZkJsonConverter.h"

#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	template <class PrintPolicy>
	void SerializeToString(const TSharedRef<FJsonObject>& Object, FString& OutJson)
	{
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&OutJson));
	}
}

DEFINE_FUNCTION(UZkBPJsonBPLib::execJsonToStruct)
{
	(void)Context;
	(void)RESULT_PARAM;
	const FWildcardStructParameter Struct = FWildcardStructParameter::Step(Stack);
	P_GET_PROPERTY(FStrProperty, Json);
	P_FINISH;
	// Evaluating an argument can abort the script; the conversion is then skipped and the caller's
	// variable stays untouched.
	if (!FFrame::IsScriptAborted())
	{
		Generic_JsonToStruct(Struct.Address, Struct.GetStruct(), Json);
	}
}

DEFINE_FUNCTION(UZkBPJsonBPLib::execStructToJson)
{
	(void)Context;
	(void)RESULT_PARAM;
	const FWildcardStructParameter Struct = FWildcardStructParameter::Step(Stack);
	// Taken by reference, since the result must land in the caller's own string.
	P_GET_PROPERTY_REF(FStrProperty, Json);
	P_GET_UBOOL(PrettyPrint);
	P_FINISH;
	if (!FFrame::IsScriptAborted())
	{
		Generic_StructToJson(Struct.Address, Struct.GetStruct(), Json, PrettyPrint);
	}
}

void UZkBPJsonBPLib::Generic_JsonToStruct(void* StructAddress, const UScriptStruct* Struct, const FString& Json)
{
	if (!Struct || !StructAddress)
	{
		return;
	}
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Json), Object) || !Object)
	{
		return;
	}
	// The struct is the container: objects made for its instanced members belong to
	// the transient package. A read that fails part-way is not reported.
	FZkJsonConverter::JsonFieldsToStruct(Object->Values, Struct, StructAddress, Struct, StructAddress, 0, 0);
}

void UZkBPJsonBPLib::Generic_StructToJson(const void* StructAddress, const UScriptStruct* Struct, FString& Json, bool bPrettyPrint)
{
	if (!Struct || !StructAddress)
	{
		return;
	}
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// Fields gather in a temporary object, so a failure half-way never reaches Json.
	if (!FZkJsonConverter::StructToJsonFields(Struct, StructAddress, Object->Values, 0, 0))
	{
		return;
	}
	if (bPrettyPrint)
	{
		SerializeToString<TPrettyJsonPrintPolicy<TCHAR>>(Object, Json);
	}
	else
	{
		SerializeToString<TCondensedJsonPrintPolicy<TCHAR>>(Object, Json);
	}
}
