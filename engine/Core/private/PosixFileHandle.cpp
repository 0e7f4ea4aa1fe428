#include "PosixFileHandle.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// One system call moves at most this much, whatever the caller asked for.
	constexpr int64 MaxBytesPerCall = int64(1) << 30;

	// Runs a read or write call until Count bytes have moved. False on an error or
	// when the call moves nothing (end of file for reads).
	template <typename BufferType, typename CallType>
	bool TransferAll(BufferType* Buffer, int64 Count, CallType&& Call)
	{
		if (Count < 0)
		{
			return false;
		}
		while (Count > 0)
		{
			const ssize_t Moved = Call(Buffer, size_t(std::min(Count, MaxBytesPerCall)));
			if (Moved < 0 && errno == EINTR)
			{
				continue;
			}
			if (Moved <= 0)
			{
				return false;
			}
			Buffer += Moved;
			Count -= Moved;
		}
		return true;
	}
}

FPosixFileHandle::~FPosixFileHandle()
{
	::close(Descriptor);
}

int64 FPosixFileHandle::Tell()
{
	return int64(::lseek(Descriptor, 0, SEEK_CUR));
}

bool FPosixFileHandle::Seek(int64 NewPosition)
{
	return NewPosition >= 0 && ::lseek(Descriptor, off_t(NewPosition), SEEK_SET) != -1;
}

bool FPosixFileHandle::SeekFromEnd(int64 NewPositionRelativeToEnd)
{
	return NewPositionRelativeToEnd <= 0 && ::lseek(Descriptor, off_t(NewPositionRelativeToEnd), SEEK_END) != -1;
}

bool FPosixFileHandle::Read(uint8* Destination, int64 BytesToRead)
{
	return TransferAll(Destination, BytesToRead,
		[this](uint8* Buffer, size_t Count) { return ::read(Descriptor, Buffer, Count); });
}

bool FPosixFileHandle::Write(const uint8* Source, int64 BytesToWrite)
{
	return TransferAll(Source, BytesToWrite,
		[this](const uint8* Buffer, size_t Count) { return ::write(Descriptor, Buffer, Count); });
}

bool FPosixFileHandle::Flush(bool bFullFlush)
{
	return !bFullFlush || ::fsync(Descriptor) == 0;
}

bool FPosixFileHandle::Truncate(int64 NewSize)
{
	return NewSize >= 0 && ::ftruncate(Descriptor, off_t(NewSize)) == 0;
}

int64 FPosixFileHandle::Size()
{
	struct stat Info;
	return ::fstat(Descriptor, &Info) == 0 ? int64(Info.st_size) : -1;
}
