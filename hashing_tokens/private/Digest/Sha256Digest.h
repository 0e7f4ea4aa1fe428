#pragma once

#include "BlockDigest.h"

/** SHA-256 (FIPS 180-4): big-endian words and length. */
struct FSha256Algorithm
{
	static constexpr std::size_t StateWords = 8;
	static constexpr std::size_t DigestSize = 32;
	static constexpr bool bBigEndian = true;
	static constexpr std::uint32_t InitialState[StateWords] = {
		0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au, 0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u};

	/** The 64 round constants, shared by both kernels. */
	static const std::uint32_t RoundConstants[64];

	/** Uses the processor's SHA extensions when it has them, the portable rounds otherwise. */
	static void Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);

	static void CompressPortable(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);

	/** Only when CpuFeatures::HasShaExtensions(). */
	static void CompressShaExtensions(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);
};

using Sha256Digest = TBlockDigest<FSha256Algorithm>;
