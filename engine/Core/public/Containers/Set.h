#pragma once

#include "Containers/ScriptSet.h"
#include "Templates/TypeHash.h"

#include <initializer_list>
#include <new>
#include <utility>

// One slot of a TSet: the element followed by its hash links (FScriptSetLayout).
template <typename T>
struct TSetElement
{
	// Value must stay first: the callbacks and the untyped layout both take the slot's address as
	// the element's address.
	T Value;
	mutable int32 HashNextId;
	mutable int32 HashIndex;
};

// How a set finds the key of an element; the default key is the element itself.
template <typename T>
struct DefaultKeyFuncs
{
	using KeyType = T;
	static const KeyType& GetSetKey(const T& Element) { return Element; }
	// Whenever Matches returns true, GetKeyHash must give both keys the same hash, because a
	// lookup starts from the hash of the key sought.
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

template <typename T, typename KeyFuncs = DefaultKeyFuncs<T>>
class TSet
{
	using SlotType = TSetElement<T>;
	// For a T of 6 bytes aligned to 2, the links lie at 8 and 12, and the slot takes 16 bytes with
	// alignment 4.
	static constexpr FScriptSetLayout Layout = FScriptSetLayout::Make(int32(sizeof(T)), uint32(alignof(T)));
	// A mismatch would make FScriptSet write its links into the wrong bytes of a slot.
	static_assert(sizeof(SlotType) == Layout.Size && offsetof(SlotType, HashNextId) == Layout.HashNextIdOffset,
		"TSetElement must match the untyped slot layout");

public:
	using ElementType = T;
	using KeyType = typename KeyFuncs::KeyType;

	TSet() = default;
	TSet(std::initializer_list<T> Init)
	{
		for (const T& Element : Init)
		{
			Add(Element);
		}
	}
	TSet(const TSet& Other) { Storage.CopyFrom(Other.Storage, Layout, &CopySlot, nullptr); }
	TSet(TSet&& Other) noexcept = default;
	// Elements are destroyed here because FScriptSet's own destructor is given no callback for T.
	~TSet() { Storage.Empty(0, Layout, &DestructSlot, nullptr); }
	TSet& operator=(const TSet& Other)
	{
		// Without this test, self-assignment would destroy the source before copying it. Emptying
		// comes first because CopyFrom needs an empty set.
		if (this != &Other)
		{
			Storage.Empty(0, Layout, &DestructSlot, nullptr);
			Storage.CopyFrom(Other.Storage, Layout, &CopySlot, nullptr);
		}
		return *this;
	}
	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			// The untyped move assignment takes no destructor callback, so the old elements must
			// be destroyed before it.
			Storage.Empty(0, Layout, &DestructSlot, nullptr);
			Storage = std::move(Other.Storage);
		}
		return *this;
	}

	int32 Num() const { return Storage.Num(); }
	bool IsEmpty() const { return Num() == 0; }
	int32 GetMaxIndex() const { return Storage.GetMaxIndex(); }
	bool IsValidIndex(int32 Index) const { return Storage.IsValidIndex(Index, Layout); }
	T& operator[](int32 Index) { check(IsValidIndex(Index)); return Slot(Index).Value; }
	const T& operator[](int32 Index) const { check(IsValidIndex(Index)); return Slot(Index).Value; }

	void Empty(int32 Slack = 0) { Storage.Empty(Slack, Layout, &DestructSlot, nullptr); }
	// Asks for zero slack, so call Empty with a slack instead to keep room for refilling.
	void Reset() { Empty(); }
	void Reserve(int32 Number) { Storage.Reserve(Number, Layout); }

	// Adds an element; one with an equal key is replaced in place (same storage index).
	template <typename ArgType>
	int32 Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		T Value(std::forward<ArgType>(Arg));
		const KeyType& Key = KeyFuncs::GetSetKey(Value);
		const uint32 KeyHash = HashForLookup(Key);
		const int32 Existing = Storage.FindIndex(&Key, KeyHash, Layout, &MatchesSlot, nullptr);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			Slot(Existing).Value = std::move(Value);
			return Existing;
		}
		// Link rehashes every element itself when the set outgrows its buckets.
		const int32 Index = Storage.AddUninitialized(Layout);
		new (&Slot(Index).Value) T(std::move(Value));
		Storage.Link(Index, KeyHash, Layout, &HashSlot, nullptr);
		return Index;
	}
	int32 Add(const T& Element, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(Element, bIsAlreadyInSetPtr); }
	int32 Add(T&& Element, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(std::move(Element), bIsAlreadyInSetPtr); }
	void Append(const TSet& Other)
	{
		for (const T& Element : Other)
		{
			Add(Element);
		}
	}

	int32 FindIndex(const KeyType& Key) const
	{
		return Storage.FindIndex(&Key, HashForLookup(Key), Layout, &MatchesSlot, nullptr);
	}
	T* Find(const KeyType& Key)
	{
		const int32 Index = FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Slot(Index).Value;
	}
	const T* Find(const KeyType& Key) const { return const_cast<TSet*>(this)->Find(Key); }
	bool Contains(const KeyType& Key) const { return FindIndex(Key) != INDEX_NONE; }

	int32 Remove(const KeyType& Key)
	{
		const int32 Index = FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	void RemoveAt(int32 Index) { Storage.RemoveAt(Index, Layout, &DestructSlot, nullptr); }

	TArray<T> Array() const
	{
		TArray<T> Result;
		// Num() leaves out holes, so it is exactly the number of elements added below.
		Result.Reserve(Num());
		for (const T& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Holds a slot index, not a pointer. With slots 0 and 2 filled and 1 a hole, it visits 0, then
	// 2, then stops at 3, the value of GetMaxIndex().
	template <bool bConst>
	class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using RefType = std::conditional_t<bConst, const T&, T&>;

	public:
		TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipHoles(); }
		RefType operator*() const { return (*Set)[Index]; }
		auto* operator->() const { return &(*Set)[Index]; }
		TBaseIterator& operator++() { ++Index; SkipHoles(); return *this; }
		explicit operator bool() const { return Index < Set->GetMaxIndex(); }
		// Compares indices alone, so both iterators must belong to the same set.
		bool operator!=(const TBaseIterator& Other) const { return Index != Other.Index; }
		bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }
		int32 GetIndex() const { return Index; }
		// Removes the current element; the iterator then moves on with ++ as usual.
		void RemoveCurrent() requires(!bConst) { Set->RemoveAt(Index); }

	private:
		void SkipHoles()
		{
			// The bound is tested first, so IsValidIndex is not asked about the end position.
			while (Index < Set->GetMaxIndex() && !Set->IsValidIndex(Index))
			{
				++Index;
			}
		}
		SetType* Set;
		int32 Index;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }
	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, GetMaxIndex()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, GetMaxIndex()); }

private:
	// The key's hash where the set has buckets to choose from; otherwise no hash is
	// needed, and none is computed.
	uint32 HashForLookup(const KeyType& Key) const { return Storage.HasHashBuckets() ? KeyFuncs::GetKeyHash(Key) : 0; }

	SlotType& Slot(int32 Index) { return *static_cast<SlotType*>(Storage.GetData(Index, Layout)); }
	const SlotType& Slot(int32 Index) const { return *static_cast<const SlotType*>(Storage.GetData(Index, Layout)); }

	// Recomputes the hash from a stored element, so the untyped set can place it in a bucket
	// without knowing T.
	static uint32 HashSlot(const void*, const void* Element)
	{
		return KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(static_cast<const SlotType*>(Element)->Value));
	}
	static bool MatchesSlot(const void*, const void* Key, const void* Element)
	{
		return KeyFuncs::Matches(KeyFuncs::GetSetKey(static_cast<const SlotType*>(Element)->Value), *static_cast<const KeyType*>(Key));
	}
	// Ends the element's life but leaves its memory and links to Storage.
	static void DestructSlot(const void*, void* Element) { static_cast<SlotType*>(Element)->Value.~T(); }
	static void CopySlot(const void*, void* Dest, const void* Source)
	{
		// Copies the element alone; the hash links are left to CopyFrom.
		new (&static_cast<SlotType*>(Dest)->Value) T(static_cast<const SlotType*>(Source)->Value);
	}

	FScriptSet Storage;
};

// Accepts sets with the default key functions. The result carries no element type, so callers must
// supply a layout and callbacks that fit T.
template <typename T>
FScriptSet& ToScriptSet(TSet<T>& Set) { return *reinterpret_cast<FScriptSet*>(&Set); }
