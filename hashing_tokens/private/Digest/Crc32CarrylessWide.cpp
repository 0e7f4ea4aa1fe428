#include "Crc32Digest.h"

#include "Crc32FoldConstants.h"

#include <immintrin.h>

// The folding of Crc32Carryless.cpp on 256-bit registers: each instruction folds two 128-bit blocks,
// which doubles the throughput where the multiplier takes 256-bit operands.
namespace
{
	constexpr int Lanes = 4; // 256-bit registers, so 128 bytes in flight

	// Long inputs come from memory faster than the hardware prefetcher alone fetches them.
	constexpr int PrefetchDistance = 1024;

	inline __m256i Load(const std::uint8_t* Data)
	{
		return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data));
	}

	inline __m256i FoldConstants(Crc32FoldConstants::FFold Fold)
	{
		return _mm256_set_epi64x(static_cast<long long>(Fold.High), static_cast<long long>(Fold.Low),
			static_cast<long long>(Fold.High), static_cast<long long>(Fold.Low));
	}

	inline __m256i Fold(__m256i Blocks, __m256i Onto, __m256i Constants)
	{
		const __m256i Low = _mm256_clmulepi64_epi128(Blocks, Constants, 0x00);
		const __m256i High = _mm256_clmulepi64_epi128(Blocks, Constants, 0x11);
		return _mm256_xor_si256(_mm256_xor_si256(Low, High), Onto);
	}
}

std::uint32_t Crc32Kernels::UpdateCarrylessWide(std::uint32_t Register, const std::uint8_t* Data, std::uint64_t Length)
{
	constexpr std::uint64_t LaneBytes = Lanes * 32;
	if (Length < 2 * LaneBytes)
	{
		return UpdateCarryless(Register, Data, Length);
	}

	__m256i Lane[Lanes];
	for (int Index = 0; Index < Lanes; ++Index)
	{
		Lane[Index] = Load(Data + 32 * Index);
	}
	Lane[0] = _mm256_xor_si256(Lane[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(Register))));
	Data += LaneBytes;
	Length -= LaneBytes;

	// Every 128-bit half of a lane moves ahead by the whole width in flight.
	const __m256i AcrossLanes = FoldConstants(Crc32FoldConstants::Across(Lanes * 256));
	for (; Length >= LaneBytes; Data += LaneBytes, Length -= LaneBytes)
	{
		_mm_prefetch(reinterpret_cast<const char*>(Data + PrefetchDistance), _MM_HINT_T0);
		_mm_prefetch(reinterpret_cast<const char*>(Data + PrefetchDistance + 64), _MM_HINT_T0);
		for (int Index = 0; Index < Lanes; ++Index)
		{
			Lane[Index] = Fold(Lane[Index], Load(Data + 32 * Index), AcrossLanes);
		}
	}

	const __m256i OneLane = FoldConstants(Crc32FoldConstants::Across(256));
	__m256i Remainder = Lane[0];
	for (int Index = 1; Index < Lanes; ++Index)
	{
		Remainder = Fold(Remainder, Lane[Index], OneLane);
	}

	// The earlier half folds onto the later one.
	const __m128i OneBlock = _mm_set_epi64x(static_cast<long long>(Crc32FoldConstants::Across(128).High),
		static_cast<long long>(Crc32FoldConstants::Across(128).Low));
	const __m128i Earlier = _mm256_castsi256_si128(Remainder);
	const __m128i Later = _mm256_extracti128_si256(Remainder, 1);
	const __m128i Folded = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(Earlier, OneBlock, 0x00),
		_mm_clmulepi64_si128(Earlier, OneBlock, 0x11)), Later);

	// The remainder has the CRC of everything folded so far, starting from a zero register; the
	// narrower kernel takes the rest.
	alignas(16) std::uint8_t RemainderBytes[16];
	_mm_store_si128(reinterpret_cast<__m128i*>(RemainderBytes), Folded);
	return UpdateCarryless(UpdatePortable(0, RemainderBytes, sizeof(RemainderBytes)), Data, Length);
}
