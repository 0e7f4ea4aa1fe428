#pragma once

#include <cstdint>

// CRC-32 by folding: the message is a polynomial over GF(2), and a 128-bit block followed by D bits
// is congruent (mod P) to the block multiplied by x^D. Multiplying the block's two 64-bit halves by
// x^(D+32) mod P and x^(D-32) mod P (carry-less, in the bit-reflected order of this CRC) moves it
// D bits ahead onto the data there, so a whole input collapses into one 128-bit remainder with the
// same CRC. The constants are derived here rather than typed in.
namespace Crc32FoldConstants
{
	constexpr std::uint64_t Polynomial = 0x104C11DB7ull; // x^32 + ... + 1, normal bit order

	constexpr std::uint64_t Reflect32(std::uint64_t Value)
	{
		std::uint64_t Reflected = 0;
		for (int Bit = 0; Bit < 32; ++Bit)
		{
			Reflected |= ((Value >> Bit) & 1u) << (31 - Bit);
		}
		return Reflected;
	}

	/** x^Exponent mod P, reflected and aligned as the carry-less multiply expects it. */
	constexpr std::uint64_t PowerOfX(int Exponent)
	{
		std::uint64_t Remainder = 1;
		for (int Step = 0; Step < Exponent; ++Step)
		{
			Remainder <<= 1;
			if (Remainder & (1ull << 32))
			{
				Remainder ^= Polynomial;
			}
		}
		return Reflect32(Remainder) << 1;
	}

	/** The multipliers of a block's low (earlier) and high (later) halves for a fold across Bits bits. */
	struct FFold
	{
		std::uint64_t Low;
		std::uint64_t High;
	};

	constexpr FFold Across(int Bits) { return {PowerOfX(Bits + 32), PowerOfX(Bits - 32)}; }
}
