/*
 * Gives TBlockDigest the constants and the compression function from which it forms Md5Digest; the
 * four 32-bit state words make up the 16-byte digest.
 */
#pragma once

#include "BlockDigest.h"

/** MD5 (RFC 1321): little-endian words and length. */
struct FMd5Algorithm
{
	static constexpr std::size_t StateWords = 4;
	static constexpr std::size_t DigestSize = 16;
	static constexpr bool bBigEndian = false;
	static constexpr std::uint32_t InitialState[StateWords] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

	static void Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount);
};

using Md5Digest = TBlockDigest<FMd5Algorithm>;
