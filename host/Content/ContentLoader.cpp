/*
 * Expands the host's arguments into a list of content files, and takes a single file from disk
 * through parsing to a compiled class. Faults are added to the caller's list, and a bad argument
 * does not keep the remaining ones from being looked at.
 */
#include "ContentLoader.h"
#include "ContentParser.h"

#include "Misc/FileHelper.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
	constexpr const char* ContentExtension = ".bpt";
}

bool CollectContentFiles(const TArray<FString>& Arguments, TArray<FString>& OutFiles, TArray<FContentError>& OutErrors)
{
	// OutErrors may already hold faults, so the result compares counts to speak for this call
	// alone.
	const int32 ErrorsBefore = OutErrors.Num();
	for (const FString& Argument : Arguments)
	{
		const std::filesystem::path Path(Argument.ToUtf8());
		std::error_code Error;
		if (std::filesystem::is_regular_file(Path, Error))
		{
			OutFiles.Add(Argument);
			continue;
		}
		if (!std::filesystem::is_directory(Path, Error))
		{
			OutErrors.Add(FContentError{Argument, 0, TEXT("no such content file or directory")});
			continue;
		}
		std::vector<std::string> Found;
		// Looks at direct entries only, not at subdirectories, and the extension must match in
		// case.
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Path, Error))
		{
			if (Entry.is_regular_file(Error) && Entry.path().extension() == ContentExtension)
			{
				Found.push_back(Entry.path().string());
			}
		}
		// Directory iteration has no defined order; sorting makes the order of the files
		// repeatable.
		std::sort(Found.begin(), Found.end());
		if (Found.empty())
		{
			OutErrors.Add(FContentError{Argument, 0, TEXT("the directory holds no content files (*.bpt)")});
		}
		for (const std::string& File : Found)
		{
			OutFiles.Add(FString::FromUtf8(File));
		}
	}
	return OutErrors.Num() == ErrorsBefore;
}

bool LoadContentFile(const FString& File, FCompiledContent& OutContent, TArray<FContentError>& OutErrors)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *File))
	{
		OutErrors.Add(FContentError{File, 0, TEXT("the file cannot be read")});
		return false;
	}
	// A file that does not read is not compiled: its left-out lines would only
	// bring faults that follow from the first ones.
	FContentScript Script;
	return ParseContentScript(File, Text, Script, OutErrors) && CompileContentScript(Script, OutContent, OutErrors);
}
