#pragma once

#include "HAL/PlatformFile.h"

// A file descriptor behind the engine's handle interface. Reads and writes go
// straight to the descriptor; nothing is buffered here, so Flush only matters for
// a full flush to the device.
class FPosixFileHandle final : public IFileHandle
{
public:
	// Takes ownership of Descriptor.
	explicit FPosixFileHandle(int Descriptor) : Descriptor(Descriptor) {}
	~FPosixFileHandle() override;
	FPosixFileHandle(const FPosixFileHandle&) = delete;
	FPosixFileHandle& operator=(const FPosixFileHandle&) = delete;

	int64 Tell() override;
	bool Seek(int64 NewPosition) override;
	bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) override;
	bool Read(uint8* Destination, int64 BytesToRead) override;
	bool Write(const uint8* Source, int64 BytesToWrite) override;
	bool Flush(bool bFullFlush = false) override;
	bool Truncate(int64 NewSize) override;
	int64 Size() override;

private:
	int Descriptor;
};
