#pragma once

#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Serialization/Archive.h"

enum EFileRead
{
	FILEREAD_None = 0x00,
	FILEREAD_NoFail = 0x01,
	FILEREAD_Silent = 0x02,
	FILEREAD_AllowWrite = 0x04,
};

enum EFileWrite
{
	FILEWRITE_None = 0x00,
	FILEWRITE_NoFail = 0x01,
	FILEWRITE_NoReplaceExisting = 0x02,
	FILEWRITE_EvenIfReadOnly = 0x04,
	FILEWRITE_Append = 0x08,
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

// The engine's high-level file manager: archives over files, and file operations
// with the conveniences callers expect (writers create missing parent directories,
// moves replace, deletes may override the read-only flag). NoFail and Silent are
// accepted and change nothing: failures are always values and nothing is logged.
class IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	// A loading archive over the file, or null when it cannot be opened.
	virtual FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags = FILEREAD_None) = 0;
	// A saving archive, or null. The file is created or replaced; with FILEWRITE_Append
	// it is kept (created when missing) and writing starts at its end. When the first
	// open fails, the missing parent directories are created and the open is tried once more.
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags = FILEWRITE_None) = 0;

	// True when the file is gone afterwards (or, with RequireExists, was there and was deleted).
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) = 0;
	// Moves Src to Dest, creating Dest's directory; an existing Dest is replaced only with ReplaceExisting.
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool ReplaceExisting = true, bool EvenIfReadOnly = false) = 0;
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false) = 0;
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) = 0;
	// -1 for a missing path or a directory.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// 0 ticks when it cannot be read.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
};
