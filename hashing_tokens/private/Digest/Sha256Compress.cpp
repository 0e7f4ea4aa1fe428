/*
 * Folds 64-byte blocks into the eight-word SHA-256 state. Compress picks a kernel on its first
 * call and sends every later call to the same one. The portable kernel loads a block as big-endian
 * words, runs 64 steps on a copy of the state and adds the copy back before it takes the next
 * block. Blocks must hold BlockCount whole blocks, as no partial block is handled here.
 */
#include "Sha256Digest.h"

#include "CpuFeatures.h"
#include "Unroll.h"

#include <bit>

const std::uint32_t FSha256Algorithm::RoundConstants[64] = {
	0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
	0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
	0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
	0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
	0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
	0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
	0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
	0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

void FSha256Algorithm::CompressPortable(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	for (; BlockCount > 0; --BlockCount, Blocks += 64)
	{
		// The schedule is kept as a ring of the last sixteen words.
		std::uint32_t Schedule[16];
		Unroll<16>([&](auto Word) { Schedule[Word] = ByteOrder::LoadBig32(Blocks + 4 * Word); });

		// Each step writes only the words in the roles of D and H; the roles then move one place.
		std::uint32_t Work[8];
		Unroll<8>([&](auto Word) { Work[Word] = State[Word]; });
		Unroll<64>([&](auto Step) {
			// The indices step down: A is word 0 at step 0 and word 7, the old H, at step 1. After
			// 64 steps, a multiple of 8, each role is back at its first word, so the sums below
			// line up.
			constexpr std::size_t A = (8 - Step % 8) % 8, B = (A + 1) % 8, C = (A + 2) % 8, D = (A + 3) % 8;
			constexpr std::size_t E = (A + 4) % 8, F = (A + 5) % 8, G = (A + 6) % 8, H = (A + 7) % 8;
			if constexpr (Step >= 16)
			{
				const std::uint32_t Early = Schedule[(Step - 15) % 16];
				const std::uint32_t Late = Schedule[(Step - 2) % 16];
				const std::uint32_t Sigma0 = std::rotr(Early, 7) ^ std::rotr(Early, 18) ^ (Early >> 3);
				const std::uint32_t Sigma1 = std::rotr(Late, 17) ^ std::rotr(Late, 19) ^ (Late >> 10);
				// The slot still holds the word of sixteen steps ago, so adding in place supplies
				// that term; at step 16, slot 0 gains from words 1, 9 and 14.
				Schedule[Step % 16] += Sigma0 + Schedule[(Step - 7) % 16] + Sigma1;
			}
			const std::uint32_t Sum1 = std::rotr(Work[E], 6) ^ std::rotr(Work[E], 11) ^ std::rotr(Work[E], 25);
			const std::uint32_t Choose = Work[G] ^ (Work[E] & (Work[F] ^ Work[G]));
			const std::uint32_t First = Work[H] + Sum1 + Choose + RoundConstants[Step] + Schedule[Step % 16];
			const std::uint32_t Sum0 = std::rotr(Work[A], 2) ^ std::rotr(Work[A], 13) ^ std::rotr(Work[A], 22);
			const std::uint32_t Majority = (Work[A] & Work[B]) | (Work[C] & (Work[A] | Work[B]));
			// First already contains the old H, so that word is free: D becomes the next step's E
			// and H its A.
			Work[D] += First;
			Work[H] = First + Sum0 + Majority;
		});

		Unroll<8>([&](auto Word) { State[Word] += Work[Word]; });
	}
}

void FSha256Algorithm::Compress(std::uint32_t* State, const std::uint8_t* Blocks, std::size_t BlockCount)
{
	static const auto Kernel = CpuFeatures::HasShaExtensions() ? &CompressShaExtensions : &CompressPortable;
	Kernel(State, Blocks, BlockCount);
}
