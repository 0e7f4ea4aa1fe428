#include "Sha1Digest.h"

#include "Unroll.h"

#include <immintrin.h>

// SHA-1 on the processor's SHA extensions: sha1rnds4 does four rounds on ABCD, sha1nexte derives the
// next E from the A of four rounds before, and sha1msg1/msg2 extend the schedule four words at a time.
void FSha1Algorithm::CompressShaExtensions(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	const __m128i BlockByteSwap = _mm_set_epi64x(0x0001020304050607ll, 0x08090a0b0c0d0e0fll);

	__m128i Abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State)), 0x1B);
	__m128i FirstE = _mm_set_epi32(static_cast<int>(State[4]), 0, 0, 0);

	for (; BlockCount > 0; --BlockCount, Blocks += 64)
	{
		const __m128i SavedAbcd = Abcd;
		const __m128i SavedE = FirstE;

		// Schedule[k] holds the words of the four-round groups that are k (mod 4). Group g's words are
		// finished one group early; the groups before prepare them as soon as their inputs exist.
		__m128i Schedule[4];
		__m128i E[2] = {FirstE, FirstE};
		Unroll<20>([&](auto Group) {
			if constexpr (Group < 4)
			{
				Schedule[Group] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * Group)), BlockByteSwap);
			}
			const __m128i Words = Schedule[Group % 4];

			__m128i& CurrentE = E[Group % 2];
			if constexpr (Group == 0)
			{
				CurrentE = _mm_add_epi32(CurrentE, Words);
			}
			else
			{
				CurrentE = _mm_sha1nexte_epu32(CurrentE, Words);
			}
			E[(Group + 1) % 2] = Abcd;
			constexpr int RoundFunction = Group / 5;
			Abcd = _mm_sha1rnds4_epu32(Abcd, CurrentE, RoundFunction);

			if constexpr (Group >= 1 && Group <= 16)
			{
				Schedule[(Group + 3) % 4] = _mm_sha1msg1_epu32(Schedule[(Group + 3) % 4], Words);
			}
			if constexpr (Group >= 2 && Group <= 17)
			{
				Schedule[(Group + 2) % 4] = _mm_xor_si128(Schedule[(Group + 2) % 4], Words);
			}
			if constexpr (Group >= 3 && Group <= 18)
			{
				Schedule[(Group + 1) % 4] = _mm_sha1msg2_epu32(Schedule[(Group + 1) % 4], Words);
			}
		});

		FirstE = _mm_sha1nexte_epu32(E[0], SavedE);
		Abcd = _mm_add_epi32(Abcd, SavedAbcd);
	}

	_mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_shuffle_epi32(Abcd, 0x1B));
	State[4] = static_cast<std::uint32_t>(_mm_extract_epi32(FirstE, 3));
}
