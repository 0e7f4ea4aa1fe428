/*
 * Advances a CRC-32 register over long input by folding. Eight 128-bit lanes run over the data 128
 * bytes at a time, collapse into one 16-byte remainder, and that takes up the whole 16-byte blocks
 * still left. The table kernel then reduces the remainder to a register and carries it over the
 * last bytes.
 */
#include "Crc32Digest.h"

#include "Crc32FoldConstants.h"

#include <immintrin.h>

namespace
{
	constexpr int Lanes = 8;

	inline __m128i Load(const std::uint8_t* Data)
	{
		return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
	}

	inline __m128i FoldConstants(Crc32FoldConstants::FFold Fold)
	{
		return _mm_set_epi64x(static_cast<long long>(Fold.High), static_cast<long long>(Fold.Low));
	}

	// Selector 0x00 multiplies the two low halves and 0x11 the two high ones; XOR adds both
	// products to the data they land on.
	inline __m128i Fold(__m128i Block, __m128i Onto, __m128i Constants)
	{
		const __m128i Low = _mm_clmulepi64_si128(Block, Constants, 0x00);
		const __m128i High = _mm_clmulepi64_si128(Block, Constants, 0x11);
		return _mm_xor_si128(_mm_xor_si128(Low, High), Onto);
	}
}

std::uint32_t Crc32Kernels::UpdateCarryless(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length)
{
	constexpr std::uint64_t LaneBytes = Lanes * 16;
	if (Length < LaneBytes)
	{
		return UpdatePortable(Register, Data, Length);
	}

	// The register is the CRC so far; XORed into the first four bytes it continues that CRC.
	__m128i Lane[Lanes];
	for (int Index = 0; Index < Lanes; ++Index)
	{
		Lane[Index] = Load(Data + 16 * Index);
	}
	Lane[0] = _mm_xor_si128(Lane[0], _mm_cvtsi32_si128(static_cast<int>(Register)));
	Data += LaneBytes;
	Length -= LaneBytes;

	// Of 300 bytes, 172 are left here: one pass leaves 44, the 16-byte loop below leaves 12, and
	// the tables take those.
	const __m128i AcrossLanes = FoldConstants(Crc32FoldConstants::Across(Lanes * 128));
	for (; Length >= LaneBytes; Data += LaneBytes, Length -= LaneBytes)
	{
		for (int Index = 0; Index < Lanes; ++Index)
		{
			Lane[Index] = Fold(Lane[Index], Load(Data + 16 * Index), AcrossLanes);
		}
	}

	const __m128i OneBlock = FoldConstants(Crc32FoldConstants::Across(128));
	__m128i Remainder = Lane[0];
	for (int Index = 1; Index < Lanes; ++Index)
	{
		// Lanes must go in order, since each fold moves the earlier data 16 bytes ahead onto its
		// neighbour.
		Remainder = Fold(Remainder, Lane[Index], OneBlock);
	}
	for (; Length >= 16; Data += 16, Length -= 16)
	{
		Remainder = Fold(Remainder, Load(Data), OneBlock);
	}

	// The remainder has the CRC of everything folded so far, starting from a zero register.
	alignas(16) std::uint8_t RemainderBytes[16];
	_mm_store_si128(reinterpret_cast<__m128i*>(RemainderBytes), Remainder);
	return UpdatePortable(UpdatePortable(0, RemainderBytes, sizeof(RemainderBytes)), Data, Length);
}
