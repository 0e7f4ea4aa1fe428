#pragma once

#include "JsonPropertyConversion.h"

#include <span>

// The members of each struct or class a conversion meets, in walking order (own
// members, then each base's), with the key each is written and read under. Worked
// out the first time a type is met in the conversion, so that the elements of a
// large array of structs do not each form their keys again; held for one
// conversion only, as types can change between conversions.
class FJsonMemberKeys
{
public:
	explicit FJsonMemberKeys(EJsonKeyStyle InKeyStyle) : KeyStyle(InKeyStyle) {}

	struct FMember
	{
		const FProperty* Property;
		FString Key;
	};

	// The members stay where they are while later calls add other types.
	std::span<const FMember> Of(const UStruct* Type);

private:
	EJsonKeyStyle KeyStyle;
	TMap<const UStruct*, TArray<FMember>> MembersByType;
};
