#pragma once

#include "CoreMinimal.h"

#include <optional>

// What the direct-download service's file page tells about a file: the page carries a
// list after "itemJson:" whose second item is the file's name and whose 28th is its
// size in bytes.
struct FFileInfoPageItems
{
	FString fileName;
	int64 fileSizeInBytes = 0;
};

// Empty when the page has no "itemJson:" list of at least 28 non-empty items.
std::optional<FFileInfoPageItems> ParseFileInfoPage(const FString& Page);
