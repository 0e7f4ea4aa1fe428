/*
 * Default versions of file copying, directory-chain creation and file search, built only on the
 * simpler operations of the platform-file interface. Copying streams between two handles through a
 * bounded buffer, and searching filters a directory iteration with a visitor.
 */
#include "HAL/PlatformFile.h"

#include "Misc/Paths.h"

#include <algorithm>
#include <memory>

namespace
{
	constexpr int64 CopyBufferSize = 1024 * 1024;

	bool CopyContents(IFileHandle& Source, IFileHandle& Destination)
	{
		int64 Remaining = Source.Size();
		if (Remaining < 0)
		{
			return false;
		}
		TArray<uint8> Buffer;
		// At least 1 byte, so that an empty file still gets a valid buffer, and at most 1 MB,
		// which also keeps the int32 cast in range. A file of 2.5 MB is copied in pieces of 1, 1
		// and 0.5 MB.
		Buffer.SetNumUninitialized(int32(std::clamp<int64>(Remaining, 1, CopyBufferSize)));
		while (Remaining > 0)
		{
			const int64 Piece = std::min<int64>(Remaining, Buffer.Num());
			if (!Source.Read(Buffer.GetData(), Piece) || !Destination.Write(Buffer.GetData(), Piece))
			{
				return false;
			}
			Remaining -= Piece;
		}
		return true;
	}

	class FFindFilesVisitor final : public IPlatformFile::FDirectoryVisitor
	{
	public:
		FFindFilesVisitor(TArray<FString>& FoundFiles, const TCHAR* FileExtension)
			: FoundFiles(FoundFiles), Extension(FileExtension ? FileExtension : TEXT(""))
		{
			// GetExtension returns the extension without its dot, so "txt" and ".txt" must both be
			// stored as "txt" to match.
			Extension.RemoveFromStart(TEXT("."));
		}

		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			if (!bIsDirectory && (Extension.IsEmpty() || FPaths::GetExtension(FilenameOrDirectory) == Extension))
			{
				// Matches are appended; whatever the caller's array already held stays.
				FoundFiles.Add(FilenameOrDirectory);
			}
			// Returned for entries that were filtered out too, so that the iteration goes on to
			// the next one.
			return true;
		}

	private:
		TArray<FString>& FoundFiles;
		FString Extension;
	};
}

bool IPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From, EPlatformFileRead ReadFlags, EPlatformFileWrite WriteFlags)
{
	const std::unique_ptr<IFileHandle> Source(OpenRead(From, ReadFlags == EPlatformFileRead::AllowWrite));
	// Opening the destination would empty the source when both are the same file.
	if (!Source || GetFilenameOnDisk(To).Equals(GetFilenameOnDisk(From), ESearchCase::CaseSensitive))
	{
		return false;
	}
	const std::unique_ptr<IFileHandle> Destination(OpenWrite(To, false, WriteFlags == EPlatformFileWrite::AllowRead));
	return Destination && CopyContents(*Source, *Destination);
}

bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	FString Path(Directory);
	FPaths::NormalizeFilename(Path);
	// Every prefix that ends before a separator is a directory of the chain; the
	// first character is skipped so that a root ("/", "//") is never created.
	for (int32 Index = 1; Index < Path.Len(); ++Index)
	{
		// For "a/b/c" this stops at indices 1 and 3 and creates "a" and "a/b"; the call after the
		// loop creates the full path. In "a//b" the second slash is skipped, since the prefix
		// before it was already handled.
		if (Path[Index] == TEXT('/') && Path[Index - 1] != TEXT('/'))
		{
			const FString Parent = Path.Left(Index);
			if (!DirectoryExists(*Parent))
			{
				// The result is ignored: if a parent cannot be made, the final CreateDirectory
				// reports the failure.
				CreateDirectory(*Parent);
			}
		}
	}
	return CreateDirectory(*Path);
}

void IPlatformFile::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	FFindFilesVisitor Visitor(FoundFiles, FileExtension);
	IterateDirectory(Directory, Visitor);
}
