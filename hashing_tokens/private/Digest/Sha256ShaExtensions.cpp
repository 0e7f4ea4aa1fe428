#include "Sha256Digest.h"

#include "Unroll.h"

#include <immintrin.h>

// SHA-256 on the processor's SHA extensions. The instructions keep the eight working words as two
// registers, ABEF and CDGH, and do two rounds per sha256rnds2; sha256msg1/msg2 extend the schedule
// four words at a time.
void FSha256Algorithm::CompressShaExtensions(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	const __m128i WordByteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);

	// DCBA and HGFE in memory order become ABEF and CDGH.
	__m128i Dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State)), 0xB1);
	__m128i Efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State + 4)), 0x1B);
	__m128i Abef = _mm_alignr_epi8(Dcba, Efgh, 8);
	__m128i Cdgh = _mm_blend_epi16(Efgh, Dcba, 0xF0);

	for (; BlockCount > 0; --BlockCount, Blocks += 64)
	{
		const __m128i SavedAbef = Abef;
		const __m128i SavedCdgh = Cdgh;

		// Schedule[k] holds the words of the current four-round group that is k (mod 4).
		__m128i Schedule[4];
		Unroll<16>([&](auto Group) {
			__m128i& Words = Schedule[Group % 4];
			if constexpr (Group < 4)
			{
				Words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * Group)), WordByteSwap);
			}
			else
			{
				const __m128i Previous = Schedule[(Group + 3) % 4];
				const __m128i Middle = _mm_alignr_epi8(Previous, Schedule[(Group + 2) % 4], 4);
				Words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(Words, Schedule[(Group + 1) % 4]), Middle), Previous);
			}
			__m128i Input = _mm_add_epi32(Words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(RoundConstants + 4 * Group)));
			Cdgh = _mm_sha256rnds2_epu32(Cdgh, Abef, Input);
			Input = _mm_shuffle_epi32(Input, 0x0E);
			Abef = _mm_sha256rnds2_epu32(Abef, Cdgh, Input);
		});

		Abef = _mm_add_epi32(Abef, SavedAbef);
		Cdgh = _mm_add_epi32(Cdgh, SavedCdgh);
	}

	const __m128i Feba = _mm_shuffle_epi32(Abef, 0x1B);
	const __m128i Dchg = _mm_shuffle_epi32(Cdgh, 0xB1);
	_mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_blend_epi16(Feba, Dchg, 0xF0));
	_mm_storeu_si128(reinterpret_cast<__m128i*>(State + 4), _mm_alignr_epi8(Dchg, Feba, 8));
}
