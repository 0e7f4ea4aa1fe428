#include "KeccakSponge.h"

#include "DigestHex.h"

#include <cassert>
#include <cstring>

template <std::uint8_t PadByte>
TKeccakSponge<PadByte>::TKeccakSponge(std::int32_t InBits)
	: BlockSize(200 - 2 * static_cast<std::uint64_t>(InBits / 8))
	, Bits(InBits)
{
	assert(InBits == 224 || InBits == 256 || InBits == 384 || InBits == 512);
	Reset();
}

template <std::uint8_t PadByte>
void TKeccakSponge<PadByte>::Reset()
{
	std::memset(State, 0, sizeof(State));
	BufferedCount = 0;
}

template <std::uint8_t PadByte>
void TKeccakSponge<PadByte>::Add(const void* Data, std::uint64_t Length)
{
	if (Length == 0)
	{
		return;
	}
	const std::uint8_t* Bytes = static_cast<const std::uint8_t*>(Data);
	const std::size_t RateLanes = BlockSize / 8;
	if (BufferedCount > 0)
	{
		const std::uint64_t Taken = Length < BlockSize - BufferedCount ? Length : BlockSize - BufferedCount;
		std::memcpy(Buffer + BufferedCount, Bytes, Taken);
		BufferedCount += Taken;
		Bytes += Taken;
		Length -= Taken;
		if (BufferedCount < BlockSize)
		{
			return;
		}
		KeccakPermutation::Absorb(State, Buffer, 1, RateLanes);
		BufferedCount = 0;
	}
	// Whole blocks are absorbed where the caller keeps them; only a partial block is copied.
	const std::uint64_t WholeBlocks = Length / BlockSize;
	if (WholeBlocks > 0)
	{
		KeccakPermutation::Absorb(State, Bytes, WholeBlocks, RateLanes);
		Bytes += WholeBlocks * BlockSize;
		Length -= WholeBlocks * BlockSize;
	}
	std::memcpy(Buffer, Bytes, Length);
	BufferedCount = Length;
}

template <std::uint8_t PadByte>
std::string TKeccakSponge<PadByte>::GetHashHex() const
{
	std::uint64_t Final[25];
	std::memcpy(Final, State, sizeof(Final));

	// Pad byte after the message, zeros, and the closing 0x80 on the last byte of the block; with
	// BlockSize - 1 bytes buffered both fall on one byte.
	std::uint8_t Block[MaxRate] = {};
	std::memcpy(Block, Buffer, BufferedCount);
	Block[BufferedCount] = PadByte;
	Block[BlockSize - 1] |= 0x80;
	KeccakPermutation::Absorb(Final, Block, 1, BlockSize / 8);

	// Lanes are little-endian, so the state's bytes in memory order are the output bytes.
	std::uint8_t Output[sizeof(Final)];
	for (std::size_t Lane = 0; Lane < 25; ++Lane)
	{
		for (std::size_t Byte = 0; Byte < 8; ++Byte)
		{
			Output[8 * Lane + Byte] = static_cast<std::uint8_t>(Final[Lane] >> (8 * Byte));
		}
	}
	return DigestHex::FromBytes(Output, static_cast<std::size_t>(Bits / 8));
}

template <std::uint8_t PadByte>
std::string TKeccakSponge<PadByte>::HashBytes(const void* Data, std::uint64_t Length)
{
	Reset();
	Add(Data, Length);
	return GetHashHex();
}

template class TKeccakSponge<0x01>;
template class TKeccakSponge<0x06>;
