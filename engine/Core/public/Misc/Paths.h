#pragma once

#include "Containers/UnrealString.h"

// Path text. Both "/" and "\" separate directories; results use "/".
class FPaths
{
public:
	// The project's directory, ending with "/": relative to the executable's
	// directory unless the host set an absolute one. By default "../../", the
	// project root of an executable installed in <Project>/Binaries/<Platform>/.
	static FString ProjectDir();
	// Set by the host at start-up (and by tests). A missing trailing "/" is added;
	// an empty directory stays empty, so project paths are then read as given.
	static void SetProjectDir(const FString& Directory);

	static bool FileExists(const FString& Filename);
	static bool DirectoryExists(const FString& Directory);

	// Rooted paths start with "/", "\\" or a letter and a colon.
	static bool IsRelative(const FString& Path);
	// A rooted path stays, any other is appended to the executable's directory (or
	// to BasePath); then backslashes become slashes, repeated slashes fold, "." and
	// ".." collapse (".." above the root stays at the root). Never empty: at least "/".
	static FString ConvertRelativePathToFull(const FString& Path);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& Path);
	// Removes "." segments, folds "name/.." and repeated slashes away. False,
	// leaving Path as it was, when a ".." would climb above the start of the path.
	static bool CollapseRelativeDirectories(FString& Path);
	// Backslashes become slashes.
	static void NormalizeFilename(FString& Path);

	// The text before the last separator; empty when there is none.
	static FString GetPath(const FString& Path);
	// The file name with its extension, without directories.
	static FString GetCleanFilename(const FString& Path);
	// The file name without its last extension; with bRemovePath false the
	// directories in front of it stay.
	static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);
	// The text after the last "." of the file name; empty when there is none.
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);

	// Joins the parts with "/" where neither side already has one; empty parts are skipped.
	template <typename... PathTypes>
	static FString Combine(const FString& First, const PathTypes&... Rest)
	{
		FString Result = First;
		(AppendPathPart(Result, FString(Rest)), ...);
		return Result;
	}

private:
	static void AppendPathPart(FString& Result, const FString& Part);
};
