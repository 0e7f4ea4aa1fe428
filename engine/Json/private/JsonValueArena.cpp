#include "Dom/JsonValueArena.h"

#include <algorithm>

namespace
{
	// Blocks grow to this size: large enough that taking them from the heap costs
	// nothing per value, and below the size the C heap maps on its own, so that
	// freed blocks are reused instead of mapped afresh.
	constexpr SIZE_T LargestBlockSize = 32 * 1024;
}

FJsonValueArena::FBlocks::~FBlocks()
{
	while (LastBlock)
	{
		void* const Previous = *static_cast<void**>(LastBlock);
		FMemory::Free(LastBlock);
		LastBlock = Previous;
	}
}

void FJsonValueArena::FBlocks::AddBlock(SIZE_T AtLeast)
{
	const SIZE_T Size = std::max(NextBlockSize, AtLeast + sizeof(void*));
	NextBlockSize = std::min(NextBlockSize * 2, LargestBlockSize);
	void* const Block = FMemory::Malloc(Size, alignof(std::max_align_t));
	*static_cast<void**>(Block) = LastBlock;
	LastBlock = Block;
	Cursor = static_cast<char*>(Block) + sizeof(void*);
	Limit = static_cast<char*>(Block) + Size;
}
