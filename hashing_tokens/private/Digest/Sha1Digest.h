#pragma once

#include "BlockDigest.h"

/** SHA-1 (FIPS 180-4): big-endian words and length. */
struct FSha1Algorithm
{
	static constexpr std::size_t StateWords = 5;
	static constexpr std::size_t DigestSize = 20;
	static constexpr bool bBigEndian = true;
	static constexpr std::uint32_t InitialState[StateWords] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u, 0xc3d2e1f0u};

	/** Uses the processor's SHA extensions when it has them, the portable rounds otherwise. */
	static void Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);

	static void CompressPortable(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);

	/** Only when CpuFeatures::HasShaExtensions(). */
	static void CompressShaExtensions(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);
};

using Sha1Digest = TBlockDigest<FSha1Algorithm>;
