#pragma once

#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

// The ascending orders of the sorting nodes whose elements carry their own key.
// They are function objects, so that every sort inlines its test.
namespace SortPlugin
{
	// ASCII case does not count; a text that begins a longer one sorts first.
	struct FStringLess
	{
		bool operator()(const FString& A, const FString& B) const { return FCString::Stricmp(*A, *B) < 0; }
	};

	// The same name text (in any case) orders by number, a name without one first.
	struct FNameLess
	{
		bool operator()(const FName& A, const FName& B) const { return A.Compare(B) < 0; }
	};
}
