/*
 * Implements the file manager by translating each call into operations on the current
 * platform-file layer. Opening a file wraps the platform handle in an archive that the caller must
 * delete, and a null archive means that the open failed or was refused. The flags and booleans of
 * the interface are resolved here, by checks and preparatory steps before the platform call. The
 * manager has no state of its own.
 */
#include "HAL/FileManager.h"

#include "FileArchives.h"
#include "HAL/PlatformFilemanager.h"
#include "Misc/Paths.h"

namespace
{
	// The file manager on top of the topmost platform-file layer.
	class FFileManagerGeneric final : public IFileManager
	{
	public:
		FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override
		{
			IFileHandle* Handle = PlatformFile().OpenRead(Filename, (ReadFlags & FILEREAD_AllowWrite) != 0);
			// The archive takes over the handle. The size is taken once, here, so bytes appended
			// to the file later lie beyond the reader's end.
			return Handle ? new FArchiveFileReaderGeneric(Handle, Handle->Size()) : nullptr;
		}

		FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override
		{
			IPlatformFile& Platform = PlatformFile();
			// Tested before anything is changed, so a refused file keeps its read-only state. The
			// refusal applies to appending as well.
			if ((WriteFlags & FILEWRITE_NoReplaceExisting) && Platform.FileExists(Filename))
			{
				return nullptr;
			}
			if (WriteFlags & FILEWRITE_EvenIfReadOnly)
			{
				// The result is not checked: the file may not exist yet, and if it stays
				// unwritable the open below decides.
				Platform.SetReadOnly(Filename, false);
			}
			const bool bAppend = (WriteFlags & FILEWRITE_Append) != 0;
			const bool bAllowRead = (WriteFlags & FILEWRITE_AllowRead) != 0;
			IFileHandle* Handle = Platform.OpenWrite(Filename, bAppend, bAllowRead);
			if (!Handle)
			{
				// The usual reason is a missing directory: make the chain and try once more.
				Platform.CreateDirectoryTree(*FPaths::GetPath(Filename));
				Handle = Platform.OpenWrite(Filename, bAppend, bAllowRead);
			}
			return Handle ? new FArchiveFileWriterGeneric(Handle) : nullptr;
		}

		bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override
		{
			(void)Quiet;
			IPlatformFile& Platform = PlatformFile();
			// A missing file counts as deleted unless the caller insists that it exists.
			if (!Platform.FileExists(Filename))
			{
				return !RequireExists;
			}
			if (EvenReadOnly)
			{
				Platform.SetReadOnly(Filename, false);
			}
			return Platform.DeleteFile(Filename);
		}

		bool Move(const TCHAR* Dest, const TCHAR* Src, bool ReplaceExisting, bool EvenIfReadOnly) override
		{
			IPlatformFile& Platform = PlatformFile();
			// Checked before the destination is touched, so a missing source does not cost the
			// caller an existing destination file.
			if (!Platform.FileExists(Src))
			{
				return false;
			}
			Platform.CreateDirectoryTree(*FPaths::GetPath(Dest));
			if (ReplaceExisting)
			{
				// A destination that does not exist is fine here. The result is ignored, because
				// MoveFile gives the final answer if the old file is still in the way.
				Delete(Dest, false, EvenIfReadOnly, true);
			}
			return Platform.MoveFile(Dest, Src);
		}

		bool FileExists(const TCHAR* Filename) override { return PlatformFile().FileExists(Filename); }
		bool DirectoryExists(const TCHAR* Directory) override { return PlatformFile().DirectoryExists(Directory); }

		bool MakeDirectory(const TCHAR* Path, bool Tree) override
		{
			return Tree ? PlatformFile().CreateDirectoryTree(Path) : PlatformFile().CreateDirectory(Path);
		}

		bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override
		{
			IPlatformFile& Platform = PlatformFile();
			// Without RequireExists a missing directory is not special: the platform call is made
			// anyway and its result returned.
			if (RequireExists && !Platform.DirectoryExists(Path))
			{
				return false;
			}
			return Tree ? Platform.DeleteDirectoryRecursively(Path) : Platform.DeleteDirectory(Path);
		}

		int64 FileSize(const TCHAR* Filename) override { return PlatformFile().FileSize(Filename); }
		FDateTime GetTimeStamp(const TCHAR* Filename) override { return PlatformFile().GetTimeStamp(Filename); }

	private:
		// Looked up on every call and not cached, so a change of the topmost layer takes effect
		// with the next operation.
		static IPlatformFile& PlatformFile() { return FPlatformFileManager::Get().GetPlatformFile(); }
	};
}

IFileManager& IFileManager::Get()
{
	// Never destroyed, like the platform file under it (workers outlive static destruction).
	static FFileManagerGeneric* FileManager = new FFileManagerGeneric();
	return *FileManager;
}
