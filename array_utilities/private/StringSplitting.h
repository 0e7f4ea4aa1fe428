#pragma once

#include "Containers/UnrealString.h"

namespace SortPlugin
{
	// The texts between the occurrences of Separator, left to right, including the
	// empty ones before a leading, between adjacent and after a trailing separator
	// unless bRemoveEmpty drops them. An empty Separator matches nothing, so the
	// whole String is the only piece.
	TArray<FString> SplitBySeparator(const FString& String, const FString& Separator,
		ESearchCase::Type SearchCase, bool bRemoveEmpty);
}
