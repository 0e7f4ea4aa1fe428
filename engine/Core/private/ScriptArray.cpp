/*
 * Untyped storage for arrays: callers pass the element size and alignment, and the code moves raw
 * bytes without running constructors or destructors. The element count and the capacity are
 * separate: Add raises the count and enlarges the block once the capacity is passed, while Remove
 * lowers the count and keeps the block. Capacity changes go through ResizeTo to FMemory::Realloc,
 * which throws when memory runs out.
 */
#include "Containers/ScriptArray.h"
#include "HAL/UnrealMemory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	return Realloc(nullptr, Count, Alignment);
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	// glibc's allocator aligns to 16 bytes, which covers every type the layer stores.
	check(Alignment <= 16);
	(void)Alignment;
	// What std::realloc does with a size of zero depends on the library, so that case is settled
	// here as a free.
	if (Count == 0)
	{
		std::free(Original);
		return nullptr;
	}
	void* Result = std::realloc(Original, Count);
	if (!Result)
	{
		throw std::bad_alloc();
	}
	// Large blocks (downloads, file contents) are filled page by page; huge pages
	// spare most of the page faults that would otherwise dominate the filling.
	constexpr SIZE_T HugePage = SIZE_T(2) << 20;
	if (Count >= HugePage)
	{
		const UPTRINT PageSize = UPTRINT(::sysconf(_SC_PAGESIZE));
		// madvise needs a page-aligned start, and the range must stay inside the block, so the
		// start rounds up and the end down. With 4096-byte pages, a block at 4112 starts at 8192.
		const UPTRINT Start = (reinterpret_cast<UPTRINT>(Result) + PageSize - 1) & ~(PageSize - 1);
		const UPTRINT End = (reinterpret_cast<UPTRINT>(Result) + Count) & ~(PageSize - 1);
		if (End > Start)
		{
			::madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
		}
	}
	return Result;
}

void FMemory::Free(void* Original)
{
	std::free(Original);
}

FScriptArray::~FScriptArray()
{
	FMemory::Free(Data);
}

FScriptArray::FScriptArray(FScriptArray&& Other) noexcept
	: Data(std::exchange(Other.Data, nullptr))
	, ArrayNum(std::exchange(Other.ArrayNum, 0))
	, ArrayMax(std::exchange(Other.ArrayMax, 0))
{
}

FScriptArray& FScriptArray::operator=(FScriptArray&& Other) noexcept
{
	if (this != &Other)
	{
		FMemory::Free(Data);
		Data = std::exchange(Other.Data, nullptr);
		ArrayNum = std::exchange(Other.ArrayNum, 0);
		ArrayMax = std::exchange(Other.ArrayMax, 0);
	}
	return *this;
}

void FScriptArray::ResizeTo(int32 NewMax, int32 ElementSize, uint32 Alignment)
{
	// A capacity of zero frees the block and leaves Data null.
	if (NewMax != ArrayMax)
	{
		Data = FMemory::Realloc(Data, SIZE_T(NewMax) * SIZE_T(ElementSize), Alignment);
		ArrayMax = NewMax;
	}
}

void FScriptArray::ResizeGrow(int32 ElementSize, uint32 Alignment)
{
	// A first allocation of a few elements keeps small arrays small; later ones grow
	// by about 3/8 plus a constant, so that repeated additions stay amortised O(1).
	constexpr int32 FirstGrow = 4;
	// Adding a fifth element to a full block of four gives 5 + 1 + 16 = 22. The sum is 64-bit so
	// that it can be capped before it is narrowed.
	const int64 Grown = (ArrayMax == 0 && ArrayNum <= FirstGrow) ? FirstGrow : int64(ArrayNum) + 3 * int64(ArrayNum) / 8 + 16;
	const int64 Limit = int64(MAX_int32);
	ResizeTo(int32(Grown > Limit ? Limit : Grown), ElementSize, Alignment);
}

int32 FScriptArray::Add(int32 Count, int32 ElementSize, uint32 Alignment)
{
	check(Count >= 0);
	const int32 OldNum = ArrayNum;
	if (int64(ArrayNum) + Count > int64(MAX_int32))
	{
		throw std::bad_alloc();
	}
	ArrayNum += Count;
	if (ArrayNum > ArrayMax)
	{
		const int32 Wanted = ArrayNum;
		ResizeGrow(ElementSize, Alignment);
		if (ArrayMax < Wanted)
		{
			ResizeTo(Wanted, ElementSize, Alignment);
		}
	}
	return OldNum;
}

void FScriptArray::Insert(int32 Index, int32 Count, int32 ElementSize, uint32 Alignment)
{
	check(Index >= 0 && Index <= ArrayNum);
	const int32 OldNum = Add(Count, ElementSize, Alignment);
	// Data is read only after Add, which may have moved the block.
	uint8* Bytes = static_cast<uint8*>(Data);
	// The ranges can overlap, hence Memmove. Inserting 2 at index 1 of 5 moves elements 1 to 4 up
	// to 3 to 6; the gap is left for the caller to construct.
	FMemory::Memmove(Bytes + SIZE_T(Index + Count) * ElementSize, Bytes + SIZE_T(Index) * ElementSize,
		SIZE_T(OldNum - Index) * ElementSize);
}

void FScriptArray::Remove(int32 Index, int32 Count, int32 ElementSize)
{
	check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
	uint8* Bytes = static_cast<uint8*>(Data);
	FMemory::Memmove(Bytes + SIZE_T(Index) * ElementSize, Bytes + SIZE_T(Index + Count) * ElementSize,
		SIZE_T(ArrayNum - Index - Count) * ElementSize);
	ArrayNum -= Count;
}

void FScriptArray::Empty(int32 Slack, int32 ElementSize, uint32 Alignment)
{
	// Elements are forgotten, not destroyed, so the owner must have run any destructors first.
	ArrayNum = 0;
	if (Slack != ArrayMax)
	{
		ResizeTo(Slack, ElementSize, Alignment);
	}
}

void FScriptArray::Reserve(int32 Number, int32 ElementSize, uint32 Alignment)
{
	if (Number > ArrayMax)
	{
		ResizeTo(Number, ElementSize, Alignment);
	}
}

void FScriptArray::Shrink(int32 ElementSize, uint32 Alignment)
{
	ResizeTo(ArrayNum, ElementSize, Alignment);
}
