#pragma once

#include "HAL/PlatformFile.h"
#include "Serialization/Archive.h"

#include <memory>

// Reads a file through a handle, in pieces of a read-ahead buffer so that small
// reads do not each cost a system call. Reading past the size the file had when it
// was opened records an error and yields zeros.
class FArchiveFileReaderGeneric final : public FArchive
{
public:
	FArchiveFileReaderGeneric(IFileHandle* InHandle, int64 InSize);
	~FArchiveFileReaderGeneric() override { Close(); }

	void Serialize(void* Data, int64 Length) override;
	int64 Tell() override { return Pos; }
	int64 TotalSize() override { return Size; }
	void Seek(int64 InPos) override;
	bool Close() override;

private:
	// Fills the buffer from the current position; false when nothing could be read.
	bool FillBuffer();
	// What could not be read reads as zeros, and the error is recorded.
	void FailRead(uint8* Out, int64 Length);

	std::unique_ptr<IFileHandle> Handle;
	int64 Size;
	int64 Pos = 0;
	TArray<uint8> Buffer;
	// File position of Buffer[0]; Buffer.Num() bytes are valid.
	int64 BufferStart = 0;
};

// Writes a file through a handle. Writes go straight to the handle, so an error is
// recorded by the call that failed.
class FArchiveFileWriterGeneric final : public FArchive
{
public:
	explicit FArchiveFileWriterGeneric(IFileHandle* InHandle);
	~FArchiveFileWriterGeneric() override { Close(); }

	void Serialize(void* Data, int64 Length) override;
	int64 Tell() override { return Pos; }
	int64 TotalSize() override { return Handle ? Handle->Size() : INDEX_NONE; }
	void Seek(int64 InPos) override;
	void Flush() override;
	bool Close() override;

private:
	std::unique_ptr<IFileHandle> Handle;
	int64 Pos;
};
