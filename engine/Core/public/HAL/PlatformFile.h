#pragma once

#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"

// An open file. Positions and sizes are 64-bit, so files of any size work.
// Destroying the handle closes the file.
class IFileHandle
{
public:
	virtual ~IFileHandle() = default;

	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	// NewPositionRelativeToEnd is zero or negative.
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	// False unless all BytesToRead bytes were read.
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	// A full flush also asks the operating system to put the data on the device.
	virtual bool Flush(bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	virtual int64 Size() = 0;
};

enum class EPlatformFileRead : uint8 { None = 0x0, AllowWrite = 0x01 };
enum class EPlatformFileWrite : uint8 { None = 0x0, AllowRead = 0x01 };

// The engine's low-level file system. Failures are values: false, -1, null, or the
// minimum date for time stamps. Paths may use "/" or "\" as separators.
class IPlatformFile
{
public:
	// Called once per entry of a directory; returning false stops the walk.
	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};

	virtual ~IPlatformFile() = default;

	// True for anything that exists and is not a directory.
	virtual bool FileExists(const TCHAR* Filename) = 0;
	// -1 for a missing path or a directory.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// A read-only file is refused, as the read-only attribute protects it.
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	// The read-only attribute is the owner's write permission; false when missing.
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	// Never replaces an existing destination.
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;

	// Modification and access times in UTC, whole seconds; 0 ticks when unreadable.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	// Sets the modification time of an existing file to the whole second; no result.
	virtual void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	// The full path as the file system stores it; the given path when it cannot be found.
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;

	// Null for a missing file or a directory.
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
	// Creates or replaces the file; with bAppend an existing file is kept and the
	// handle starts at its end. bAllowRead lets the handle read as well.
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// One level: the parent must exist. True when created or already a directory.
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	// Removes one empty directory. True when no directory of that name is left.
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;
	// Visits the entries of Directory (not recursively) with their full paths.
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	// Removes the directory and everything below it; symbolic links are removed,
	// never followed. True when the directory is gone.
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;

	// Built on the operations above.
	// Creates or replaces To with the contents of From; false when either cannot be
	// opened, when both name the same file, or when the copy fails midway.
	virtual bool CopyFile(const TCHAR* To, const TCHAR* From,
		EPlatformFileRead ReadFlags = EPlatformFileRead::None, EPlatformFileWrite WriteFlags = EPlatformFileWrite::None);
	// Creates every missing directory of the chain. True when the directory exists afterwards.
	virtual bool CreateDirectoryTree(const TCHAR* Directory);
	// Full paths of the files (not directories) in Directory whose extension matches
	// FileExtension ("txt" or ".txt"); every file when it is null or empty.
	virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);
};
