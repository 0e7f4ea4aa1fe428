/*
 * Cuts a file's name and size out of the page text by their positions in a comma-separated list,
 * after dropping quotes.
 */
#include "FileInfoPage.h"

#include "DecimalText.h"

namespace
{
	constexpr int32 FileNameItem = 1;
	constexpr int32 FileSizeItem = 27;
}

std::optional<FFileInfoPageItems> ParseFileInfoPage(const FString& Page)
{
	FString List;
	Page.Split(TEXT("itemJson:"), nullptr, &List);
	TArray<FString> Items;
	List.ParseIntoArray(Items, TEXT(","), true);
	// A page without the marker leaves List empty, so it ends here too.
	if (Items.Num() <= FileSizeItem)
	{
		return std::nullopt;
	}
	FFileInfoPageItems Found;
	Found.fileName = Items[FileNameItem].Replace(TEXT("\""), TEXT(""));
	// A size that cannot be read gives 0, not an empty result.
	Found.fileSizeInBytes = ReadLeadingInt64(Items[FileSizeItem].Replace(TEXT("\""), TEXT("")).Replace(TEXT("]"), TEXT(""))).value_or(0);
	return Found;
}
