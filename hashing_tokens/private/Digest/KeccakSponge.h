#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/**
 * The Keccak sponge over Keccak-f[1600]. Keccak-256 (as submitted to the SHA-3 competition) and
 * SHA3-256 (FIPS 202) differ only in the first pad byte: 0x01, or 0x06 with the FIPS 202 domain bits.
 * The rate is 200 - 2 * (Bits / 8) bytes; Bits must be 224, 256, 384 or 512.
 */
template <std::uint8_t PadByte>
class TKeccakSponge
{
public:
	static constexpr std::size_t MaxRate = 144; // the rate of the 224-bit size, the largest of the four

	explicit TKeccakSponge(std::int32_t InBits);

	/** Clears the state; the size and rate stay. */
	void Reset();

	void Add(const void* Data, std::uint64_t Length);

	/** The digest of everything added since the last reset; the running digest goes on unchanged. */
	std::string GetHashHex() const;

	std::string HashString(std::string_view Bytes) { return HashBytes(Bytes.data(), Bytes.size()); }

	std::string HashBytes(const void* Data, std::uint64_t Length);

private:
	std::uint64_t State[25];
	std::uint64_t BlockSize;
	std::uint64_t BufferedCount;
	std::uint8_t Buffer[MaxRate];
	std::int32_t Bits;
};

using KeccakDigest = TKeccakSponge<0x01>;
using Sha3Digest = TKeccakSponge<0x06>;

extern template class TKeccakSponge<0x01>;
extern template class TKeccakSponge<0x06>;

namespace KeccakPermutation
{
	/** XORs each block into the first RateLanes lanes of the state and applies Keccak-f[1600]. */
	void Absorb(std::uint64_t* State, const std::uint8_t* Blocks, std::size_t BlockCount, std::size_t RateLanes);
}
