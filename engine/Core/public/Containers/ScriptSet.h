#pragma once

#include "Containers/Array.h"

// Where the parts of one set slot lie: the element, then the hash chain link and
// the bucket index, as in TSetElement<T>. Reflection builds this from sizes alone.
struct FScriptSetLayout
{
	int32 HashNextIdOffset = 0;
	int32 HashIndexOffset = 0;
	int32 Size = 0;
	uint32 Alignment = 0;

	static constexpr FScriptSetLayout Make(int32 ElementSize, uint32 ElementAlignment)
	{
		FScriptSetLayout Layout;
		Layout.Alignment = ElementAlignment > 4 ? ElementAlignment : 4;
		Layout.HashNextIdOffset = (ElementSize + 3) & ~3;
		Layout.HashIndexOffset = Layout.HashNextIdOffset + 4;
		const int32 Align = int32(Layout.Alignment);
		Layout.Size = (Layout.HashIndexOffset + 4 + Align - 1) / Align * Align;
		return Layout;
	}
};

// Untyped hashed set over a sparse array of slots. Iteration runs in storage order;
// a removal leaves a hole, and the next addition fills the most recently freed hole.
// TSet<T> and TMap<K, V> have exactly this layout, so reflection can work on them
// knowing only element sizes and the hash and equality of their properties.
class FScriptSet
{
public:
	using FHashFn = uint32 (*)(const void* Context, const void* Element);
	using FEqualsFn = bool (*)(const void* Context, const void* Key, const void* Element);
	using FDestructFn = void (*)(const void* Context, void* Element);
	using FCopyFn = void (*)(const void* Context, void* Dest, const void* Source);

	FScriptSet() = default;
	~FScriptSet();
	FScriptSet(const FScriptSet&) = delete;
	FScriptSet& operator=(const FScriptSet&) = delete;
	FScriptSet(FScriptSet&& Other) noexcept;
	FScriptSet& operator=(FScriptSet&& Other) noexcept;

	int32 Num() const { return Slots.Num() - NumFreeIndices; }
	int32 GetMaxIndex() const { return Slots.Num(); }
	// Inline: iterating a set asks this for every slot.
	bool IsValidIndex(int32 Index, const FScriptSetLayout& Layout) const
	{
		return Index >= 0 && Index < Slots.Num() && IsAllocated(Index, Layout);
	}

	void* GetData(int32 Index, const FScriptSetLayout& Layout)
	{
		return static_cast<uint8*>(Slots.GetData()) + SIZE_T(Index) * Layout.Size;
	}
	const void* GetData(int32 Index, const FScriptSetLayout& Layout) const
	{
		return static_cast<const uint8*>(Slots.GetData()) + SIZE_T(Index) * Layout.Size;
	}

	// Whether lookups and links use the keys' hashes: a set of up to eight elements
	// keeps them all in one bucket, so its callers need not hash keys at all.
	bool HasHashBuckets() const { return HashSize > 1; }

	// Takes a slot (the most recently freed hole first); the element is left for
	// the caller to construct, then Link() hashes it in.
	int32 AddUninitialized(const FScriptSetLayout& Layout);
	void Link(int32 Index, uint32 KeyHash, const FScriptSetLayout& Layout, FHashFn Hash, const void* Context);
	// Unlinks, destroys and frees the slot. A null Destruct (here and in Empty) is for
	// elements that need no destruction.
	void RemoveAt(int32 Index, const FScriptSetLayout& Layout, FDestructFn Destruct, const void* Context);
	int32 FindIndex(const void* Key, uint32 KeyHash, const FScriptSetLayout& Layout, FEqualsFn Equals, const void* Context) const;
	void Empty(int32 Slack, const FScriptSetLayout& Layout, FDestructFn Destruct, const void* Context);
	void Reserve(int32 Number, const FScriptSetLayout& Layout);
	// Replaces this set by a copy of Other with the same slots, holes and free list,
	// so both continue to fill holes alike. This set must be empty.
	void CopyFrom(const FScriptSet& Other, const FScriptSetLayout& Layout, FCopyFn Copy, const void* Context);
	// Rebuilds every hash chain, e.g. after elements were written through reflection.
	void Rehash(const FScriptSetLayout& Layout, FHashFn Hash, const void* Context);

private:
	// The bucket index a free slot carries instead of a bucket.
	static constexpr int32 FreeSlotMarker = -2;

	static int32 HashSizeFor(int32 NumElements);
	bool IsAllocated(int32 Index, const FScriptSetLayout& Layout) const { return SlotHashIndex(Index, Layout) != FreeSlotMarker; }
	int32* Buckets() { return HashSize == 1 ? &InlineBucket : Hash; }
	const int32* Buckets() const { return HashSize == 1 ? &InlineBucket : Hash; }
	int32& SlotHashNext(int32 Index, const FScriptSetLayout& Layout) const;
	int32& SlotHashIndex(int32 Index, const FScriptSetLayout& Layout) const
	{
		return *reinterpret_cast<int32*>(static_cast<uint8*>(const_cast<void*>(GetData(Index, Layout))) + Layout.HashIndexOffset);
	}
	int32& FreeNext(int32 Index, const FScriptSetLayout& Layout) const;
	void ResizeHash(int32 NewHashSize);

	// A free slot is marked in its bucket index and links the free list through
	// its hash link, so slots need no separate allocation flags. Small sets keep
	// their single bucket inline: most sets (JSON objects, headers) never allocate a hash.
	FScriptArray Slots;
	int32 FirstFreeIndex = INDEX_NONE;
	int32 NumFreeIndices = 0;
	int32* Hash = nullptr;
	int32 HashSize = 0;
	int32 InlineBucket = INDEX_NONE;
};
