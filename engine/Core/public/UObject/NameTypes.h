#pragma once

#include "Containers/UnrealString.h"

enum EFindName { FNAME_Find, FNAME_Add };

// The engine's interned name: a shared entry for the text (compared ignoring ASCII
// case; the spelling first added is the one shown) and a number taken from a
// trailing "_N" suffix, stored as N + 1 (0 means no number).
class FName
{
public:
	FName() = default;
	FName(const TCHAR* Text, EFindName FindType = FNAME_Add);
	FName(const FString& Text, EFindName FindType = FNAME_Add) : FName(*Text, FindType) {}
	FName(const FName& Base, int32 InNumber) : EntryIndex(Base.EntryIndex), Number(InNumber) {}
	static FName FromString(const FString& Text) { return FName(*Text); }

	FString ToString() const;
	void AppendString(FString& Out) const { Out += ToString(); }
	// The text of the entry, without the number.
	FString GetPlainNameString() const;
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 InNumber) { Number = InNumber; }
	bool IsNone() const { return EntryIndex == 0 && Number == 0; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return EntryIndex; }

	bool operator==(const FName& Other) const { return EntryIndex == Other.EntryIndex && Number == Other.Number; }
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	// Same entry: by number. Different entries: by text ignoring ASCII case, the
	// shorter text first when one is a prefix of the other.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool operator<(const FName& Other) const { return Compare(Other) < 0; }

	friend uint32 GetTypeHash(const FName& Name) { return uint32(Name.EntryIndex) * 31u + uint32(Name.Number); }

private:
	int32 EntryIndex = 0; // Entry 0 is "None".
	int32 Number = 0;
};

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_None FName()

// Predefined for the engine's checks against "None".
inline bool IsNoneName(const FName& Name) { return Name.IsNone(); }
