#pragma once

#include "CoreUObject.h"

// "Did you mean …" for a name that content wrote and nothing has: the closest of
// the names that exist, by edit distance ignoring case, when it is close enough to
// be a slip of the keyboard. Returns " (did you mean X?)", or empty text.
FString SuggestName(const FString& Written, const TArray<FString>& Known);

// The names a suggestion for a fault of content draws on, from the reflected types.
namespace ContentNames
{
	// Blueprint-callable functions of Class and its parents.
	TArray<FString> CallableFunctions(const UClass* Class);
	// Blueprint events (assignable multicast delegates) of Class and its parents.
	TArray<FString> Events(const UClass* Class);
	// Every class as content names it ("UZkMd5Lib").
	TArray<FString> Classes();
	// The parameters of a function.
	TArray<FString> Params(const UFunction* Function);
}
