#pragma once

#include "HAL/PlatformFile.h"

// Hands out the topmost platform-file layer. There is one layer here: the
// operating system's own file system.
class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
