/*
 * Two archives, each owning a platform file handle: one reads through a 64 KB buffer, the other
 * writes straight through. Both track the file position in Pos. The reader's Seek moves only Pos,
 * and the next Serialize compares Pos with the buffered range and refills when it falls outside.
 * Once Close has dropped the handle, further reads, writes and seeks record an error.
 */
#include "FileArchives.h"

#include <algorithm>

namespace
{
	constexpr int64 ReadAheadSize = 64 * 1024;
}

FArchiveFileReaderGeneric::FArchiveFileReaderGeneric(IFileHandle* InHandle, int64 InSize)
	: Handle(InHandle)
	, Size(InSize)
{
	SetIsLoading(true);
}

void FArchiveFileReaderGeneric::Serialize(void* Data, int64 Length)
{
	uint8* Out = static_cast<uint8*>(Data);
	// Comparing Length with Size - Pos, instead of adding it to Pos, cannot overflow for a huge
	// Length, as Seek keeps Pos between 0 and Size.
	if (!Handle || Length < 0 || Length > Size - Pos)
	{
		FailRead(Out, Length);
		return;
	}
	while (Length > 0)
	{
		const int64 Offset = Pos - BufferStart;
		if (Offset < 0 || Offset >= Buffer.Num())
		{
			// Large reads go straight into the caller's memory.
			if (Length >= ReadAheadSize)
			{
				if (!Handle->Seek(Pos) || !Handle->Read(Out, Length))
				{
					FailRead(Out, Length);
					return;
				}
				Pos += Length;
				return;
			}
			if (!FillBuffer())
			{
				FailRead(Out, Length);
				return;
			}
			continue;
		}
		// A read across the buffer's end takes two rounds: with bytes 0 to 65535 buffered, 10
		// bytes at 65530 copy 6, refill at 65536, then copy 4.
		const int64 Piece = std::min(Length, Buffer.Num() - Offset);
		FMemory::Memcpy(Out, Buffer.GetData() + Offset, SIZE_T(Piece));
		Out += Piece;
		Pos += Piece;
		Length -= Piece;
	}
}

void FArchiveFileReaderGeneric::FailRead(uint8* Out, int64 Length)
{
	if (Length > 0)
	{
		FMemory::Memzero(Out, SIZE_T(Length));
	}
	SetError();
}

bool FArchiveFileReaderGeneric::FillBuffer()
{
	const int64 Count = std::min(ReadAheadSize, Size - Pos);
	Buffer.SetNumUninitialized(int32(Count), false);
	BufferStart = Pos;
	if (Count <= 0 || !Handle->Seek(Pos) || !Handle->Read(Buffer.GetData(), Count))
	{
		// Emptying the buffer keeps a later read from being served its uninitialised bytes.
		Buffer.Reset();
		return false;
	}
	return true;
}

void FArchiveFileReaderGeneric::Seek(int64 InPos)
{
	if (!Handle || InPos < 0 || InPos > Size)
	{
		SetError();
		return;
	}
	Pos = InPos;
}

bool FArchiveFileReaderGeneric::Close()
{
	Handle.reset();
	return FArchive::Close();
}

FArchiveFileWriterGeneric::FArchiveFileWriterGeneric(IFileHandle* InHandle)
	: Handle(InHandle)
	, Pos(InHandle->Tell())
{
	SetIsLoading(false);
}

void FArchiveFileWriterGeneric::Serialize(void* Data, int64 Length)
{
	if (!Handle || !Handle->Write(static_cast<const uint8*>(Data), Length))
	{
		SetError();
		return;
	}
	Pos += Length;
}

void FArchiveFileWriterGeneric::Seek(int64 InPos)
{
	if (!Handle || !Handle->Seek(InPos))
	{
		SetError();
		return;
	}
	Pos = InPos;
}

void FArchiveFileWriterGeneric::Flush()
{
	if (Handle && !Handle->Flush())
	{
		SetError();
	}
}

bool FArchiveFileWriterGeneric::Close()
{
	if (Handle)
	{
		// Flushing while the handle still exists lets a failure be recorded before the base class
		// closes.
		Flush();
		Handle.reset();
	}
	return FArchive::Close();
}
