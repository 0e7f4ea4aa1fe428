// Reflection of the module: package "/Script/ZkBPJson".
#include "ZkBPJsonBPLib.h"

#include "UObject/Registration.h"

namespace
{
	constexpr EFunctionFlags NodeFlags = FUNC_Static | FUNC_BlueprintCallable | FUNC_BlueprintPure;
	// The pin Struct takes a struct of any type: ZkStruct only stands in for it.
	const FMetaDataEntry StructPinTakesAnyStruct{FunctionMetaData::CustomStructureParam, TEXT("Struct")};

	void RegisterZkBPJson(FPackageBuilder& Package)
	{
		Package.Struct<FZkStruct>(TEXT("ZkStruct"));
		Package.Class<UZkBPJsonBPLib>(TEXT("ZkBPJsonBPLib"))
			.CustomFunction(TEXT("JsonToStruct"), &UZkBPJsonBPLib::execJsonToStruct, NodeFlags,
				{Param<FZkStruct>(TEXT("Struct"), CPF_OutParm), Param<FString>(TEXT("Json"))}, {StructPinTakesAnyStruct})
			.CustomFunction(TEXT("StructToJson"), &UZkBPJsonBPLib::execStructToJson, NodeFlags,
				{Param<FZkStruct>(TEXT("Struct"), CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm), Param<FString>(TEXT("Json"), CPF_OutParm),
					Param<bool>(TEXT("PrettyPrint"), CPF_AdvancedDisplay)},
				{StructPinTakesAnyStruct});
	}

	const FPackageRegistrant Registrant(TEXT("/Script/ZkBPJson"), &RegisterZkBPJson);
}
