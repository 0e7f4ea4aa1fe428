#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of a request body: bytes in memory, optionally followed by a file that is
// read while sending and never loaded whole. The file is opened when the body is made,
// so its size, and with it the "Content-Length", is fixed for the transfer.
class FRequestBody
{
public:
	FRequestBody() = default;
	FRequestBody(FRequestBody&& Other) noexcept;
	FRequestBody& operator=(FRequestBody&& Other) noexcept;
	FRequestBody(const FRequestBody&) = delete;
	FRequestBody& operator=(const FRequestBody&) = delete;
	~FRequestBody();

	static FRequestBody FromBytes(std::vector<uint8_t> Bytes);
	// Prefix, then the file; empty when the file cannot be opened as a regular file.
	static std::optional<FRequestBody> FromFile(std::vector<uint8_t> Prefix, const std::string& Path);

	uint64_t GetSize() const { return Memory.size() + FileSize; }
	// Copies up to Count bytes from Offset into Out. Returns the number copied (0 at the
	// end), or -1 when the file cannot be read or has become shorter than it was.
	int64_t Read(uint64_t Offset, char* Out, uint64_t Count) const;

private:
	std::vector<uint8_t> Memory;
	int File = -1;
	uint64_t FileSize = 0;
};
