#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <limits>
#include <memory>
#include <utility>

// Storage that one parse or one conversion takes its values and objects from. Each
// value and its shared-reference control block are one allocation
// (std::allocate_shared), carved from large blocks rather than taken from the heap
// one by one. The values are ordinary shared values: they may be kept, shared and
// released anywhere, on any thread. The blocks return to the heap together once the
// arena has gone and the last value made from it has been released, so a value kept
// from a large tree keeps that tree's blocks until it goes too.
//
// Only the thread that owns the arena makes values from it, while it lives.
class FJsonValueArena
{
	class FBlocks;

public:
	FJsonValueArena() : Blocks(new FBlocks()) {}
	~FJsonValueArena() { Blocks->EndOwnership(); }
	FJsonValueArena(const FJsonValueArena&) = delete;
	FJsonValueArena& operator=(const FJsonValueArena&) = delete;

	template <class ValueType, class... ArgTypes>
	TSharedRef<ValueType> MakeShared(ArgTypes&&... Args)
	{
		return TSharedRef<ValueType>(std::allocate_shared<ValueType>(TAllocator<ValueType>(*Blocks), std::forward<ArgTypes>(Args)...));
	}

private:
	// The blocks and the count that decides when they go. The count starts at a
	// reservation far above any number of allocations; each released allocation takes
	// one off, and the end of the arena takes off the part of the reservation that no
	// allocation used. So it reaches zero exactly when the arena has ended and every
	// allocation has been released, and making a value costs no atomic operation.
	class FBlocks
	{
	public:
		FBlocks() = default;
		FBlocks(const FBlocks&) = delete;
		FBlocks& operator=(const FBlocks&) = delete;

		void* Allocate(SIZE_T Size, SIZE_T Alignment)
		{
			++Allocations;
			uintptr_t Start = (reinterpret_cast<uintptr_t>(Cursor) + (Alignment - 1)) & ~uintptr_t(Alignment - 1);
			if (Start + Size > reinterpret_cast<uintptr_t>(Limit))
			{
				AddBlock(Size + Alignment);
				Start = (reinterpret_cast<uintptr_t>(Cursor) + (Alignment - 1)) & ~uintptr_t(Alignment - 1);
			}
			Cursor = reinterpret_cast<char*>(Start + Size);
			return reinterpret_cast<void*>(Start);
		}
		void Release()
		{
			if (Live.fetch_sub(1, std::memory_order_acq_rel) == 1)
			{
				delete this;
			}
		}
		void EndOwnership()
		{
			const int64 Unused = Reservation - Allocations;
			if (Live.fetch_sub(Unused, std::memory_order_acq_rel) == Unused)
			{
				delete this;
			}
		}

	private:
		static constexpr int64 Reservation = std::numeric_limits<int64>::max() / 2;

		~FBlocks();
		void AddBlock(SIZE_T AtLeast);

		std::atomic<int64> Live{Reservation};
		int64 Allocations = 0;
		char* Cursor = nullptr;
		char* Limit = nullptr;
		void* LastBlock = nullptr; // each block starts with a pointer to the one before
		SIZE_T NextBlockSize = 1024;
	};

	template <class T>
	struct TAllocator
	{
		using value_type = T;

		explicit TAllocator(FBlocks& InBlocks) : Blocks(&InBlocks) {}
		template <class U>
		TAllocator(const TAllocator<U>& Other) : Blocks(Other.Blocks) {}

		T* allocate(size_t Count) { return static_cast<T*>(Blocks->Allocate(Count * sizeof(T), alignof(T))); }
		void deallocate(T*, size_t) { Blocks->Release(); }

		template <class U>
		bool operator==(const TAllocator<U>& Other) const { return Blocks == Other.Blocks; }

		FBlocks* Blocks;
	};

	FBlocks* const Blocks;
};
