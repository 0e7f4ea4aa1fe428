#pragma once

#include "ByteOrder.h"
#include "DigestHex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/**
 * The Merkle-Damgard digests over 64-byte blocks (MD5, SHA-1, SHA-256). They differ only in their
 * compression function, the number of chaining words and the byte order of words and length, which
 * TAlgorithm supplies:
 *   StateWords, DigestSize, bBigEndian, InitialState[StateWords],
 *   Compress(uint32_t* State, const uint8_t* Blocks, size_t BlockCount).
 */
template <typename TAlgorithm>
class TBlockDigest
{
public:
	static constexpr std::size_t BlockSize = 64;
	static constexpr std::size_t DigestSize = TAlgorithm::DigestSize;

	TBlockDigest() { Reset(); }

	void Reset()
	{
		ProcessedCount = 0;
		BufferedCount = 0;
		std::memcpy(ChainingState, TAlgorithm::InitialState, sizeof(ChainingState));
	}

	void Add(const void* Data, std::uint64_t Length)
	{
		if (Length == 0)
		{
			return;
		}
		const std::uint8_t* Bytes = static_cast<const std::uint8_t*>(Data);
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
			TAlgorithm::Compress(ChainingState, Buffer, 1);
			ProcessedCount += BlockSize;
			BufferedCount = 0;
		}
		// Whole blocks are compressed where the caller keeps them; only a partial block is copied.
		const std::uint64_t WholeBlocks = Length / BlockSize;
		if (WholeBlocks > 0)
		{
			TAlgorithm::Compress(ChainingState, Bytes, WholeBlocks);
			ProcessedCount += WholeBlocks * BlockSize;
			Bytes += WholeBlocks * BlockSize;
			Length -= WholeBlocks * BlockSize;
		}
		std::memcpy(Buffer, Bytes, Length);
		BufferedCount = Length;
	}

	/** The digest of everything added since the last reset; the running digest goes on unchanged. */
	void GetHashBytes(std::uint8_t (&OutHash)[DigestSize]) const
	{
		std::uint32_t State[TAlgorithm::StateWords];
		std::memcpy(State, ChainingState, sizeof(State));

		// The padded tail: buffered bytes, 0x80, zeros, and the message length in bits in the last
		// eight bytes. It takes a second block when fewer than eight bytes are left after the 0x80.
		std::uint8_t Tail[2 * BlockSize] = {};
		std::memcpy(Tail, Buffer, BufferedCount);
		Tail[BufferedCount] = 0x80;
		const std::size_t TailBlocks = BufferedCount < BlockSize - 8 ? 1 : 2;
		const std::uint64_t LengthInBits = 8 * (ProcessedCount + BufferedCount);
		std::uint8_t* LengthField = Tail + TailBlocks * BlockSize - 8;
		if constexpr (TAlgorithm::bBigEndian)
		{
			ByteOrder::StoreBig64(LengthField, LengthInBits);
		}
		else
		{
			ByteOrder::StoreLittle64(LengthField, LengthInBits);
		}
		TAlgorithm::Compress(State, Tail, TailBlocks);

		for (std::size_t Word = 0; Word < TAlgorithm::StateWords; ++Word)
		{
			if constexpr (TAlgorithm::bBigEndian)
			{
				ByteOrder::StoreBig32(OutHash + 4 * Word, State[Word]);
			}
			else
			{
				ByteOrder::StoreLittle32(OutHash + 4 * Word, State[Word]);
			}
		}
	}

	std::string GetHashHex() const
	{
		std::uint8_t Hash[DigestSize];
		GetHashBytes(Hash);
		return DigestHex::FromBytes(Hash, DigestSize);
	}

	std::string HashString(std::string_view Bytes) { return HashBytes(Bytes.data(), Bytes.size()); }

	std::string HashBytes(const void* Data, std::uint64_t Length)
	{
		Reset();
		Add(Data, Length);
		return GetHashHex();
	}

private:
	std::uint64_t ProcessedCount;
	std::uint64_t BufferedCount;
	std::uint8_t Buffer[BlockSize];
	std::uint32_t ChainingState[TAlgorithm::StateWords];
};
