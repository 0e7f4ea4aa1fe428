#include "Sha1Digest.h"

#include "CpuFeatures.h"
#include "Unroll.h"

#include <bit>

namespace
{
	constexpr std::uint32_t RoundConstants[4] = {0x5a827999u, 0x6ed9eba1u, 0x8f1bbcdcu, 0xca62c1d6u};

	template <std::size_t Round>
	inline std::uint32_t RoundFunction(std::uint32_t B, std::uint32_t C, std::uint32_t D)
	{
		if constexpr (Round == 0) { return D ^ (B & (C ^ D)); }
		else if constexpr (Round == 2) { return (B & C) | (D & (B | C)); }
		else { return B ^ C ^ D; }
	}
}

void FSha1Algorithm::CompressPortable(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	for (; BlockCount > 0; --BlockCount, Blocks += 64)
	{
		// The schedule is kept as a ring of the last sixteen words.
		std::uint32_t Schedule[16];
		Unroll<16>([&](auto Word) { Schedule[Word] = ByteOrder::LoadBig32(Blocks + 4 * Word); });

		// Each step adds into the word in the role of E and rotates the one in the role of B; the roles
		// then move one place, so no words are shuffled between steps.
		std::uint32_t Work[5] = {State[0], State[1], State[2], State[3], State[4]};
		Unroll<80>([&](auto Step) {
			constexpr std::size_t A = (5 - Step % 5) % 5, B = (A + 1) % 5, C = (A + 2) % 5, D = (A + 3) % 5, E = (A + 4) % 5;
			if constexpr (Step >= 16)
			{
				Schedule[Step % 16] = std::rotl(Schedule[(Step - 3) % 16] ^ Schedule[(Step - 8) % 16]
					^ Schedule[(Step - 14) % 16] ^ Schedule[Step % 16], 1);
			}
			constexpr std::size_t Round = Step / 20;
			Work[E] += std::rotl(Work[A], 5) + RoundFunction<Round>(Work[B], Work[C], Work[D]) + RoundConstants[Round]
				+ Schedule[Step % 16];
			Work[B] = std::rotl(Work[B], 30);
		});

		for (std::size_t Word = 0; Word < 5; ++Word)
		{
			State[Word] += Work[Word];
		}
	}
}

void FSha1Algorithm::Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	static const auto Kernel = CpuFeatures::HasShaExtensions() ? &CompressShaExtensions : &CompressPortable;
	Kernel(State, Blocks, BlockCount);
}
