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

	// The stored name for the next member, authored as AuthoredName: the name, the
	// member's number and a GUID. The suffix makes the name unique, so the name
	// table never merges it with another spelling of the same word; the authored
	// name is recovered from it exactly. The GUID is derived from the struct's path
	// and the authored name, so a declaration gives the same names in every run.
	FName MakeMemberName(const FString& AuthoredName) const;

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
