/*
 * Builds a request body from bytes and an optional open file and serves it by absolute offset, as
 * if both were one run of bytes. The object owns the file descriptor: moves hand it over, and the
 * destructor closes it.
 */
#include "RequestBody.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

FRequestBody::FRequestBody(FRequestBody&& Other) noexcept
	: Memory(std::move(Other.Memory))
	, File(std::exchange(Other.File, -1))
	, FileSize(std::exchange(Other.FileSize, 0))
{
}

FRequestBody& FRequestBody::operator=(FRequestBody&& Other) noexcept
{
	// Moving onto itself would otherwise close the descriptor that is about to be kept.
	if (this != &Other)
	{
		if (File >= 0)
		{
			::close(File);
		}
		Memory = std::move(Other.Memory);
		File = std::exchange(Other.File, -1);
		FileSize = std::exchange(Other.FileSize, 0);
	}
	return *this;
}

FRequestBody::~FRequestBody()
{
	if (File >= 0)
	{
		::close(File);
	}
}

FRequestBody FRequestBody::FromBytes(std::vector<uint8_t> Bytes)
{
	FRequestBody Body;
	Body.Memory = std::move(Bytes);
	return Body;
}

std::optional<FRequestBody> FRequestBody::FromFile(std::vector<uint8_t> Prefix, const std::string& Path)
{
	const int File = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
	if (File < 0)
	{
		return std::nullopt;
	}
	struct stat Status{};
	// Directories and devices can be opened too, but their reported size is no usable body length.
	if (::fstat(File, &Status) != 0 || !S_ISREG(Status.st_mode))
	{
		::close(File);
		return std::nullopt;
	}
	FRequestBody Body = FromBytes(std::move(Prefix));
	Body.File = File;
	Body.FileSize = uint64_t(Status.st_size);
	return Body;
}

int64_t FRequestBody::Read(uint64_t Offset, char* Out, uint64_t Count) const
{
	if (Offset >= GetSize() || Count == 0)
	{
		return 0;
	}
	if (Offset < Memory.size())
	{
		// A read stops where memory ends: with 10 bytes in memory, offset 8 and count 100 give 2,
		// and the next call at 10 starts the file at 0.
		const uint64_t Copied = std::min<uint64_t>(Count, Memory.size() - Offset);
		std::memcpy(Out, Memory.data() + Offset, size_t(Copied));
		return int64_t(Copied);
	}
	const uint64_t FileOffset = Offset - Memory.size();
	// The first check keeps this subtraction from going below zero.
	const ssize_t Read = ::pread(File, Out, size_t(std::min<uint64_t>(Count, FileSize - FileOffset)), off_t(FileOffset));
	// Running out early means the file shrank under us: the promised length cannot be kept.
	return Read > 0 ? int64_t(Read) : -1;
}
