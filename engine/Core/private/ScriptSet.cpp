#include "Containers/ScriptSet.h"

#include <utility>

namespace
{
	constexpr int32 FlagBits = 32;
}

FScriptSet::~FScriptSet()
{
	// Elements are destroyed by the typed owner; only the hash is ours to free.
	FMemory::Free(Hash);
}

FScriptSet::FScriptSet(FScriptSet&& Other) noexcept
	: Slots(std::move(Other.Slots))
	, AllocationFlags(std::move(Other.AllocationFlags))
	, FirstFreeIndex(std::exchange(Other.FirstFreeIndex, INDEX_NONE))
	, NumFreeIndices(std::exchange(Other.NumFreeIndices, 0))
	, Hash(std::exchange(Other.Hash, nullptr))
	, HashSize(std::exchange(Other.HashSize, 0))
{
}

FScriptSet& FScriptSet::operator=(FScriptSet&& Other) noexcept
{
	if (this != &Other)
	{
		FMemory::Free(Hash);
		Slots = std::move(Other.Slots);
		AllocationFlags = std::move(Other.AllocationFlags);
		FirstFreeIndex = std::exchange(Other.FirstFreeIndex, INDEX_NONE);
		NumFreeIndices = std::exchange(Other.NumFreeIndices, 0);
		Hash = std::exchange(Other.Hash, nullptr);
		HashSize = std::exchange(Other.HashSize, 0);
	}
	return *this;
}

bool FScriptSet::IsAllocated(int32 Index) const
{
	return (AllocationFlags[Index / FlagBits] >> (Index % FlagBits)) & 1u;
}

void FScriptSet::SetAllocated(int32 Index, bool bAllocated)
{
	while (AllocationFlags.Num() <= Index / FlagBits)
	{
		AllocationFlags.Add(0u);
	}
	const uint32 Bit = 1u << (Index % FlagBits);
	uint32& Word = AllocationFlags[Index / FlagBits];
	Word = bAllocated ? (Word | Bit) : (Word & ~Bit);
}

bool FScriptSet::IsValidIndex(int32 Index) const
{
	return Index >= 0 && Index < Slots.Num() && IsAllocated(Index);
}

int32& FScriptSet::SlotHashNext(int32 Index, const FScriptSetLayout& Layout) const
{
	return *reinterpret_cast<int32*>(static_cast<uint8*>(const_cast<void*>(GetData(Index, Layout))) + Layout.HashNextIdOffset);
}

int32& FScriptSet::SlotHashIndex(int32 Index, const FScriptSetLayout& Layout) const
{
	return *reinterpret_cast<int32*>(static_cast<uint8*>(const_cast<void*>(GetData(Index, Layout))) + Layout.HashIndexOffset);
}

int32& FScriptSet::FreeNext(int32 Index, const FScriptSetLayout& Layout) const
{
	// A free slot holds no element, so its hash link doubles as the free-list link.
	return SlotHashNext(Index, Layout);
}

int32 FScriptSet::HashSizeFor(int32 NumElements)
{
	// Two elements per bucket on average, at least eight buckets, a power of two.
	int32 Size = 8;
	while (Size < NumElements / 2 + 8 && Size < (1 << 30))
	{
		Size <<= 1;
	}
	return NumElements < 4 ? 1 : Size;
}

void FScriptSet::ResizeHash(int32 NewHashSize)
{
	FMemory::Free(Hash);
	Hash = static_cast<int32*>(FMemory::Malloc(SIZE_T(NewHashSize) * sizeof(int32)));
	HashSize = NewHashSize;
	for (int32 I = 0; I < HashSize; ++I)
	{
		Hash[I] = INDEX_NONE;
	}
}

int32 FScriptSet::AddUninitialized(const FScriptSetLayout& Layout)
{
	int32 Index;
	if (NumFreeIndices > 0)
	{
		Index = FirstFreeIndex;
		FirstFreeIndex = FreeNext(Index, Layout);
		--NumFreeIndices;
	}
	else
	{
		Index = Slots.Add(1, Layout.Size, Layout.Alignment);
	}
	SetAllocated(Index, true);
	return Index;
}

void FScriptSet::Link(int32 Index, uint32 KeyHash, const FScriptSetLayout& Layout, FHashFn HashFn, const void* Context)
{
	const int32 Wanted = HashSizeFor(Num());
	if (Wanted != HashSize)
	{
		Rehash(Layout, HashFn, Context);
		return; // Rehash linked the new element too.
	}
	const int32 Bucket = int32(KeyHash & uint32(HashSize - 1));
	SlotHashIndex(Index, Layout) = Bucket;
	SlotHashNext(Index, Layout) = Hash[Bucket];
	Hash[Bucket] = Index;
}

void FScriptSet::Rehash(const FScriptSetLayout& Layout, FHashFn HashFn, const void* Context)
{
	ResizeHash(HashSizeFor(Num()));
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (IsAllocated(Index))
		{
			const int32 Bucket = int32(HashFn(Context, GetData(Index, Layout)) & uint32(HashSize - 1));
			SlotHashIndex(Index, Layout) = Bucket;
			SlotHashNext(Index, Layout) = Hash[Bucket];
			Hash[Bucket] = Index;
		}
	}
}

void FScriptSet::RemoveAt(int32 Index, const FScriptSetLayout& Layout, FDestructFn Destruct, const void* Context)
{
	check(IsValidIndex(Index));
	int32* Link = &Hash[SlotHashIndex(Index, Layout)];
	while (*Link != Index)
	{
		check(*Link != INDEX_NONE);
		Link = &SlotHashNext(*Link, Layout);
	}
	*Link = SlotHashNext(Index, Layout);

	Destruct(Context, GetData(Index, Layout));
	SetAllocated(Index, false);
	FreeNext(Index, Layout) = FirstFreeIndex;
	FirstFreeIndex = Index;
	++NumFreeIndices;
}

int32 FScriptSet::FindIndex(const void* Key, uint32 KeyHash, const FScriptSetLayout& Layout, FEqualsFn Equals, const void* Context) const
{
	if (HashSize == 0)
	{
		return INDEX_NONE;
	}
	for (int32 Index = Hash[KeyHash & uint32(HashSize - 1)]; Index != INDEX_NONE; Index = SlotHashNext(Index, Layout))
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
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (IsAllocated(Index))
		{
			Destruct(Context, GetData(Index, Layout));
		}
	}
	Slots.Empty(Slack, Layout.Size, Layout.Alignment);
	AllocationFlags.Empty();
	FirstFreeIndex = INDEX_NONE;
	NumFreeIndices = 0;
	FMemory::Free(Hash);
	Hash = nullptr;
	HashSize = 0;
}

void FScriptSet::Reserve(int32 Number, const FScriptSetLayout& Layout)
{
	Slots.Reserve(Number, Layout.Size, Layout.Alignment);
}

void FScriptSet::CopyFrom(const FScriptSet& Other, const FScriptSetLayout& Layout, FCopyFn Copy, const void* Context)
{
	check(Slots.Num() == 0);
	Slots.Add(Other.Slots.Num(), Layout.Size, Layout.Alignment);
	AllocationFlags = Other.AllocationFlags;
	FirstFreeIndex = Other.FirstFreeIndex;
	NumFreeIndices = Other.NumFreeIndices;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (IsAllocated(Index))
		{
			Copy(Context, GetData(Index, Layout), Other.GetData(Index, Layout));
			SlotHashNext(Index, Layout) = Other.SlotHashNext(Index, Layout);
			SlotHashIndex(Index, Layout) = Other.SlotHashIndex(Index, Layout);
		}
		else
		{
			FreeNext(Index, Layout) = Other.FreeNext(Index, Layout);
		}
	}
	if (Other.HashSize > 0)
	{
		ResizeHash(Other.HashSize);
		FMemory::Memcpy(Hash, Other.Hash, SIZE_T(HashSize) * sizeof(int32));
	}
}
