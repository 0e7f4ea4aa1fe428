/*
 * Finds the directory the program runs from, once on the first call, and keeps the string so that
 * the returned pointer stays valid for later callers.
 */
#include "HAL/PlatformProcess.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace
{
	// The directory of the running executable, or failing that the working directory.
	FString FindExecutableDirectory()
	{
		char Buffer[PATH_MAX];
		const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer));
		// readlink adds no terminator and truncates silently, so a result that fills the whole
		// buffer may be cut short and is not used.
		if (Length > 0 && size_t(Length) < sizeof(Buffer))
		{
			const std::string Executable(Buffer, size_t(Length));
			return FString::FromUtf8(Executable.substr(0, Executable.rfind('/') + 1));
		}
		if (::getcwd(Buffer, sizeof(Buffer)))
		{
			const std::string WorkingDirectory(Buffer);
			return FString::FromUtf8(WorkingDirectory.back() == '/' ? WorkingDirectory : WorkingDirectory + "/");
		}
		return FString(TEXT("/"));
	}
}

const TCHAR* FPlatformProcess::BaseDir()
{
	static const FString Directory = FindExecutableDirectory();
	return *Directory;
}
