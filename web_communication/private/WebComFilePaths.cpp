#include "WebComFilePaths.h"

#include "Misc/Paths.h"

namespace
{
	constexpr uint8 AbsoluteDirectoryType = 1;
}

FString ResolveFilePath(uint8 DirectoryType, const FString& Path)
{
	if (DirectoryType == AbsoluteDirectoryType)
	{
		return FPaths::ConvertRelativePathToFull(Path);
	}
	// Joined as they are: the project directory ends with "/" and the path is read
	// below it whatever it starts with.
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() + Path);
}
