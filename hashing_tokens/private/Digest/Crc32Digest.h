#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/**
 * IEEE 802.3 CRC-32 (reflected polynomial 0xEDB88320, initial value and final XOR 0xFFFFFFFF).
 * Holds the finished CRC of every byte added since the last reset, so reading it never ends the stream.
 */
class Crc32Digest
{
public:
	Crc32Digest() { Reset(); }

	void Reset() { Crc = 0; }

	/** Feeds bytes into the running CRC; any split of the input gives the same result. */
	void Add(const void* Data, std::uint64_t Length);

	/** Eight lowercase hex digits, most significant digit first. */
	std::string GetHashHex() const;

	std::string HashString(std::string_view Bytes);

	std::uint32_t GetCrc() const { return Crc; }

private:
	std::uint32_t Crc;
};

namespace Crc32Kernels
{
	/**
	 * Both kernels advance the raw CRC register (the CRC before its final inversion) over a byte range:
	 * register-to-register, so the accelerated path can hand its tail to the portable one.
	 */
	std::uint32_t UpdatePortable(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length);

	/** Carry-less multiplication folding; call only when CpuFeatures::HasCarrylessMultiply(). */
	std::uint32_t UpdateCarryless(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length);

	/** The same folding on 256-bit registers; call only when CpuFeatures::HasWideCarrylessMultiply(). */
	std::uint32_t UpdateCarrylessWide(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length);
}
