#include "JsonMemberKeys.h"

std::span<const FJsonMemberKeys::FMember> FJsonMemberKeys::Of(const UStruct* Type)
{
	const TArray<FMember>* Members = MembersByType.Find(Type);
	if (!Members)
	{
		TArray<FMember> Found;
		for (TFieldIterator<FProperty> It(Type); It; ++It)
		{
			Found.Add(FMember{*It, JsonKeyForProperty(**It, KeyStyle)});
		}
		Members = &MembersByType.Add(Type, std::move(Found));
	}
	// The map may move its slots as it grows, but not the members' storage.
	return std::span(Members->GetData(), size_t(Members->Num()));
}
