#include "Md5Digest.h"

#include "Unroll.h"

#include <bit>

namespace
{
	// floor(|sin(i + 1)| * 2^32), RFC 1321.
	constexpr std::uint32_t StepConstants[64] = {
		0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
		0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
		0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
		0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
		0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
		0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
		0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
		0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

	constexpr int Rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

	/** The message word that step Step reads: the four rounds walk the block in different orders. */
	constexpr std::size_t MessageIndex(std::size_t Step)
	{
		switch (Step / 16)
		{
		case 0: return Step;
		case 1: return (5 * Step + 1) % 16;
		case 2: return (3 * Step + 5) % 16;
		default: return (7 * Step) % 16;
		}
	}

	/**
	 * A + (round function of B, C, D). B is the word that the step before produced, so the terms
	 * that do not depend on it are added first, off the critical path (the second round's function
	 * is a sum of two disjoint masks for that reason).
	 */
	template <std::size_t Round>
	inline std::uint32_t AddRoundFunction(std::uint32_t A, std::uint32_t B, std::uint32_t C, std::uint32_t D)
	{
		if constexpr (Round == 0) { return A + (D ^ (B & (C ^ D))); }
		else if constexpr (Round == 1) { return A + (C & ~D) + (B & D); }
		else if constexpr (Round == 2) { return A + (B ^ (C ^ D)); }
		else { return A + (C ^ (B | ~D)); }
	}
}

void FMd5Algorithm::Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	for (; BlockCount > 0; --BlockCount, Blocks += 64)
	{
		std::uint32_t Message[16];
		Unroll<16>([&](auto Word) { Message[Word] = ByteOrder::LoadLittle32(Blocks + 4 * Word); });

		// Each step updates one of the four words; the roles A, B, C, D move one place per step.
		std::uint32_t Work[4] = {State[0], State[1], State[2], State[3]};
		Unroll<64>([&](auto Step) {
			constexpr std::size_t A = (4 - Step % 4) % 4, B = (A + 1) % 4, C = (A + 2) % 4, D = (A + 3) % 4;
			constexpr std::size_t Round = Step / 16;
			const std::uint32_t Ready = Work[A] + StepConstants[Step] + Message[MessageIndex(Step)];
			const std::uint32_t Sum = AddRoundFunction<Round>(Ready, Work[B], Work[C], Work[D]);
			Work[A] = Work[B] + std::rotl(Sum, Rotations[Round][Step % 4]);
		});

		for (std::size_t Word = 0; Word < 4; ++Word)
		{
			State[Word] += Work[Word];
		}
	}
}
