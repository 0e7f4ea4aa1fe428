/*
 * Keeps a type-erased hash set: elements sit in an array of equal slots, chained per bucket by
 * slot index, while callbacks hash, compare, copy and destroy them. Adding takes two steps:
 * AddUninitialized hands out a slot, the caller constructs the element there, and Link puts it in
 * a bucket or rebuilds the table when the count calls for another size. RemoveAt unchains a slot
 * and pushes it on a free list that the next add takes from, so other elements keep their indices.
 * The links live inside the slots, so a set needs the same layout in each call.
 */
#include "Containers/ScriptSet.h"

#include <utility>

FScriptSet::~FScriptSet()
{
	// Elements are destroyed by the typed owner; only the hash is ours to free.
	FMemory::Free(Hash);
}

FScriptSet::FScriptSet(FScriptSet&& Other) noexcept
	: Slots(std::move(Other.Slots))
	, FirstFreeIndex(std::exchange(Other.FirstFreeIndex, INDEX_NONE))
	, NumFreeIndices(std::exchange(Other.NumFreeIndices, 0))
	, Hash(std::exchange(Other.Hash, nullptr))
	, HashSize(std::exchange(Other.HashSize, 0))
	, InlineBucket(std::exchange(Other.InlineBucket, INDEX_NONE))
{
}

// Frees the old hash but calls no destructor, so the owner must have destroyed this set's elements
// before. Other is left with no hash and an empty free list.
FScriptSet& FScriptSet::operator=(FScriptSet&& Other) noexcept
{
	if (this != &Other)
	{
		FMemory::Free(Hash);
		Slots = std::move(Other.Slots);
		FirstFreeIndex = std::exchange(Other.FirstFreeIndex, INDEX_NONE);
		NumFreeIndices = std::exchange(Other.NumFreeIndices, 0);
		Hash = std::exchange(Other.Hash, nullptr);
		HashSize = std::exchange(Other.HashSize, 0);
		InlineBucket = std::exchange(Other.InlineBucket, INDEX_NONE);
	}
	return *this;
}

int32& FScriptSet::SlotHashNext(int32 Index, const FScriptSetLayout& Layout) const
{
	// The link lies in the slot's own memory; the cast lets const methods share this accessor with
	// the ones that write.
	return *reinterpret_cast<int32*>(static_cast<uint8*>(const_cast<void*>(GetData(Index, Layout))) + Layout.HashNextIdOffset);
}


int32& FScriptSet::FreeNext(int32 Index, const FScriptSetLayout& Layout) const
{
	// A free slot holds no element, so its hash link doubles as the free-list link.
	return SlotHashNext(Index, Layout);
}

int32 FScriptSet::HashSizeFor(int32 NumElements)
{
	// Up to eight elements share one bucket; beyond, two per bucket on average,
	// a power of two.
	if (NumElements <= 8)
	{
		return 1;
	}
	// Nine elements ask for 9 / 2 + 8 = 12 and get 16 buckets, which last up to 17 elements; the
	// 18th asks for 17 and gets 32. The cap keeps the shift inside int32.
	int32 Size = 8;
	while (Size < NumElements / 2 + 8 && Size < (1 << 30))
	{
		Size <<= 1;
	}
	return Size;
}

void FScriptSet::ResizeHash(int32 NewHashSize)
{
	FMemory::Free(Hash);
	Hash = nullptr;
	HashSize = NewHashSize;
	// A single bucket needs no heap block, so Hash stays null for small sets.
	if (HashSize > 1)
	{
		Hash = static_cast<int32*>(FMemory::Malloc(SIZE_T(HashSize) * sizeof(int32)));
	}
	int32* Heads = Buckets();
	for (int32 I = 0; I < HashSize; ++I)
	{
		Heads[I] = INDEX_NONE;
	}
}

int32 FScriptSet::AddUninitialized(const FScriptSetLayout& Layout)
{
	int32 Index;
	if (NumFreeIndices > 0)
	{
		// The link must be read before the slot is marked as used below, since that overwrites it.
		Index = FirstFreeIndex;
		FirstFreeIndex = FreeNext(Index, Layout);
		--NumFreeIndices;
	}
	else
	{
		Index = Slots.Add(1, Layout.Size, Layout.Alignment);
	}
	// In use from now on; Link (or Rehash) gives it its bucket.
	SlotHashIndex(Index, Layout) = 0;
	SlotHashNext(Index, Layout) = INDEX_NONE;
	return Index;
}

// The element must already be constructed, because a rebuild calls HashFn on it. KeyHash has to
// equal what HashFn returns for it, or a later rebuild would move it to another bucket.
void FScriptSet::Link(int32 Index, uint32 KeyHash, const FScriptSetLayout& Layout, FHashFn HashFn, const void* Context)
{
	const int32 Wanted = HashSizeFor(Num());
	if (Wanted != HashSize)
	{
		Rehash(Layout, HashFn, Context);
		return; // Rehash linked the new element too.
	}
	// HashSize is a power of two, so the mask is the remainder: hash 43 with 16 buckets gives 43 &
	// 15 = 11.
	const int32 Bucket = int32(KeyHash & uint32(HashSize - 1));
	int32* Heads = Buckets();
	SlotHashIndex(Index, Layout) = Bucket;
	SlotHashNext(Index, Layout) = Heads[Bucket];
	Heads[Bucket] = Index;
}

// Builds the chains anew from the elements' present hashes without following the old links. Slots
// do not move, so indices held by callers stay valid.
void FScriptSet::Rehash(const FScriptSetLayout& Layout, FHashFn HashFn, const void* Context)
{
	ResizeHash(HashSizeFor(Num()));
	int32* Heads = Buckets();
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (IsAllocated(Index, Layout))
		{
			const int32 Bucket = int32(HashFn(Context, GetData(Index, Layout)) & uint32(HashSize - 1));
			SlotHashIndex(Index, Layout) = Bucket;
			SlotHashNext(Index, Layout) = Heads[Bucket];
			Heads[Bucket] = Index;
		}
	}
}

void FScriptSet::RemoveAt(int32 Index, const FScriptSetLayout& Layout, FDestructFn Destruct, const void* Context)
{
	check(IsValidIndex(Index, Layout));
	// Walks the chain by the address of each link, so that removing the first element and a later
	// one is the same single write.
	int32* Link = &Buckets()[SlotHashIndex(Index, Layout)];
	while (*Link != Index)
	{
		check(*Link != INDEX_NONE);
		Link = &SlotHashNext(*Link, Layout);
	}
	*Link = SlotHashNext(Index, Layout);

	if (Destruct)
	{
		Destruct(Context, GetData(Index, Layout));
	}
	// Only now may the slot join the free list: its link field was still needed to unchain it. The
	// table is not shrunk here; the next Link does that if the size no longer fits.
	SlotHashIndex(Index, Layout) = FreeSlotMarker;
	FreeNext(Index, Layout) = FirstFreeIndex;
	FirstFreeIndex = Index;
	++NumFreeIndices;
}

int32 FScriptSet::FindIndex(const void* Key, uint32 KeyHash, const FScriptSetLayout& Layout, FEqualsFn Equals, const void* Context) const
{
	// A set that never linked an element, or was emptied, has no buckets to mask with.
	if (HashSize == 0)
	{
		return INDEX_NONE;
	}
	for (int32 Index = Buckets()[KeyHash & uint32(HashSize - 1)]; Index != INDEX_NONE; Index = SlotHashNext(Index, Layout))
	{
		if (Equals(Context, Key, GetData(Index, Layout)))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void FScriptSet::Empty(int32 Slack, const FScriptSetLayout& Layout, FDestructFn Destruct, const void* Context)
{
	// A null Destruct skips the whole walk.
	for (int32 Index = 0; Destruct && Index < Slots.Num(); ++Index)
	{
		if (IsAllocated(Index, Layout))
		{
			Destruct(Context, GetData(Index, Layout));
		}
	}
	Slots.Empty(Slack, Layout.Size, Layout.Alignment);
	FirstFreeIndex = INDEX_NONE;
	NumFreeIndices = 0;
	FMemory::Free(Hash);
	Hash = nullptr;
	HashSize = 0;
	InlineBucket = INDEX_NONE;
}

void FScriptSet::Reserve(int32 Number, const FScriptSetLayout& Layout)
{
	Slots.Reserve(Number, Layout.Size, Layout.Alignment);
}

// Copies slot by slot, holes included, so each element keeps its index and the links, free list
// and bucket heads can be taken over as they are, with no hashing.
void FScriptSet::CopyFrom(const FScriptSet& Other, const FScriptSetLayout& Layout, FCopyFn Copy, const void* Context)
{
	check(Slots.Num() == 0);
	Slots.Add(Other.Slots.Num(), Layout.Size, Layout.Alignment);
	FirstFreeIndex = Other.FirstFreeIndex;
	NumFreeIndices = Other.NumFreeIndices;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Other.IsAllocated(Index, Layout))
		{
			Copy(Context, GetData(Index, Layout), Other.GetData(Index, Layout));
		}
		SlotHashNext(Index, Layout) = Other.SlotHashNext(Index, Layout);
		SlotHashIndex(Index, Layout) = Other.SlotHashIndex(Index, Layout);
	}
	if (Other.HashSize > 0)
	{
		ResizeHash(Other.HashSize);
		FMemory::Memcpy(Buckets(), Other.Buckets(), SIZE_T(HashSize) * sizeof(int32));
	}
}
