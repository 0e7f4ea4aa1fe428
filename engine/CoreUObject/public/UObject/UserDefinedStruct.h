#pragma once

#include "UObject/UnrealType.h"

// A struct made in the editor: its members are laid out at run time, and their
// stored names carry a suffix "_<n>_<32 hexadecimal digits>" that authored names drop.
class UUserDefinedStruct : public UScriptStruct
{
	DECLARE_UCLASS(UUserDefinedStruct, UScriptStruct)
public:
	// Creates an empty struct in Package, in the root set; add members, then Link().
	static UUserDefinedStruct* Create(UPackage* Package, const TCHAR* Name);

	template <typename T>
	FProperty* AddMember(const TCHAR* StoredName, EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible);

	FString GetAuthoredNameForField(const FField* Field) const override;
};

#include "UObject/PropertyFactory.h"

template <typename T>
FProperty* UUserDefinedStruct::AddMember(const TCHAR* StoredName, EPropertyFlags Flags)
{
	FProperty* Property = CreatePropertyFor<T>({nullptr, this, FName(StoredName), -1, Flags});
	AddCppProperty(Property);
	return Property;
}
