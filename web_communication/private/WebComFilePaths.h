#pragma once

#include "CoreMinimal.h"

#include <type_traits>

// Turns a directory type (E_gd 0, E_ad 1 of either directory enum) and a path into
// the one absolute path that file operations are given. E_ad reads the path as given
// (a relative one against the executable's directory); any other value reads it
// relative to the project directory, also when it looks absolute. Keeps no state:
// any thread may call it.
FString ResolveFilePath(uint8 DirectoryType, const FString& Path);

template <typename EDirectoryType>
	requires std::is_enum_v<EDirectoryType>
FString ResolveFilePath(EDirectoryType DirectoryType, const FString& Path)
{
	return ResolveFilePath(uint8(DirectoryType), Path);
}
