#include "KeccakSponge.h"

#include "ByteOrder.h"
#include "Unroll.h"

#include <array>
#include <bit>

namespace
{
	constexpr int RoundCount = 24;

	/** Bit t of the round-constant sequence: the output of the LFSR x^8 + x^6 + x^5 + x^4 + 1 after t steps. */
	constexpr bool RoundConstantBit(int Step)
	{
		unsigned Register = 1;
		for (int Index = 0; Index < Step % 255; ++Index)
		{
			Register = (Register << 1) ^ ((Register & 0x80) ? 0x171u : 0u);
		}
		return Register & 1;
	}

	/** Iota's constant of each round: bit 2^j - 1 of round i is sequence bit j + 7i. */
	constexpr std::array<std::uint64_t, RoundCount> MakeRoundConstants()
	{
		std::array<std::uint64_t, RoundCount> Constants{};
		for (int RoundIndex = 0; RoundIndex < RoundCount; ++RoundIndex)
		{
			for (int Bit = 0; Bit < 7; ++Bit)
			{
				Constants[RoundIndex] |= static_cast<std::uint64_t>(RoundConstantBit(Bit + 7 * RoundIndex)) << ((1 << Bit) - 1);
			}
		}
		return Constants;
	}

	/** Rho's rotation of lane x + 5y: lane (1, 0) and the 23 lanes that pi then visits turn by the triangular numbers. */
	constexpr std::array<int, 25> MakeRotations()
	{
		std::array<int, 25> Rotations{};
		std::size_t X = 1, Y = 0;
		for (int Step = 0; Step < 24; ++Step)
		{
			Rotations[X + 5 * Y] = ((Step + 1) * (Step + 2) / 2) % 64;
			const std::size_t NextY = (2 * X + 3 * Y) % 5;
			X = Y;
			Y = NextY;
		}
		return Rotations;
	}

	constexpr std::array<std::uint64_t, RoundCount> RoundConstants = MakeRoundConstants();
	constexpr std::array<int, 25> Rotations = MakeRotations();

	/** Pi moves lane (x, y) to (y, 2x + 3y); this is the source lane of output lane X + 5Y. */
	constexpr std::size_t PiSource(std::size_t Output)
	{
		const std::size_t X = Output % 5, Y = Output / 5;
		for (std::size_t Source = 0; Source < 25; ++Source)
		{
			const std::size_t SourceX = Source % 5, SourceY = Source / 5;
			if (SourceY == X && (2 * SourceX + 3 * SourceY) % 5 == Y)
			{
				return Source;
			}
		}
		return 0;
	}

	/** One round from In to Out: theta, rho and pi, chi, iota. */
	[[gnu::always_inline]] inline void Round(const std::uint64_t (&In)[25], std::uint64_t (&Out)[25], std::uint64_t RoundConstant)
	{
		std::uint64_t Parity[5];
		Unroll<5>([&](auto X) { Parity[X] = In[X] ^ In[X + 5] ^ In[X + 10] ^ In[X + 15] ^ In[X + 20]; });
		std::uint64_t Theta[5];
		Unroll<5>([&](auto X) { Theta[X] = Parity[(X + 4) % 5] ^ std::rotl(Parity[(X + 1) % 5], 1); });

		Unroll<5>([&](auto Y) {
			std::uint64_t Row[5];
			Unroll<5>([&](auto X) {
				constexpr std::size_t Source = PiSource(X + 5 * Y);
				Row[X] = std::rotl(In[Source] ^ Theta[Source % 5], Rotations[Source]);
			});
			Unroll<5>([&](auto X) { Out[X + 5 * Y] = Row[X] ^ (~Row[(X + 1) % 5] & Row[(X + 2) % 5]); });
		});
		Out[0] ^= RoundConstant;
	}

	/**
	 * Keccak-f[1600]. The lanes are copied into locals indexed only by constants, so that the compiler
	 * can keep them in registers.
	 */
	[[gnu::always_inline]] inline void PermuteLanes(std::uint64_t* State)
	{
		std::uint64_t Lanes[25];
		std::uint64_t Scratch[25];
		Unroll<25>([&](auto Lane) { Lanes[Lane] = State[Lane]; });
		// Two rounds per pass, so the state moves between the two arrays and never needs copying.
		for (std::size_t RoundIndex = 0; RoundIndex < RoundCount; RoundIndex += 2)
		{
			Round(Lanes, Scratch, RoundConstants[RoundIndex]);
			Round(Scratch, Lanes, RoundConstants[RoundIndex + 1]);
		}
		Unroll<25>([&](auto Lane) { State[Lane] = Lanes[Lane]; });
	}

	/** For processors with BMI1, whose and-not instruction does chi's (~B & C) in one step. */
	__attribute__((target("bmi"))) void PermuteWithBmi(std::uint64_t* State)
	{
		PermuteLanes(State);
	}

	void PermutePortable(std::uint64_t* State)
	{
		PermuteLanes(State);
	}

	/**
	 * The build for this processor, chosen on first use. Not by an ifunc resolver (target_clones): those
	 * run while the program is being loaded, before a sanitizer's runtime is ready, and the thread
	 * sanitizer's instrumentation of the resolver crashes the program before main.
	 */
	void Permute(std::uint64_t* State)
	{
		static void (*const Chosen)(std::uint64_t*) = __builtin_cpu_supports("bmi") ? &PermuteWithBmi : &PermutePortable;
		Chosen(State);
	}
}

void KeccakPermutation::Absorb(std::uint64_t* State, const std::uint8_t* Blocks, std::size_t BlockCount, std::size_t RateLanes)
{
	for (; BlockCount > 0; --BlockCount, Blocks += 8 * RateLanes)
	{
		for (std::size_t Lane = 0; Lane < RateLanes; ++Lane)
		{
			State[Lane] ^= ByteOrder::LoadLittle64(Blocks + 8 * Lane);
		}
		Permute(State);
	}
}
