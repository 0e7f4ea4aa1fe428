/*
 * A typed array laid over an untyped one: the base manages memory, count and capacity in bytes,
 * while this template constructs, copies and destroys the elements. Additions obtain raw slots
 * from the base and then construct in them; removals destroy first and then close the gap.
 * Elements are moved within and between buffers as plain bytes, without their move constructors,
 * so a type that stores a pointer into itself can't be kept here. Pointers and references to
 * elements last only until the storage moves.
 */
#pragma once

#include "Containers/ScriptArray.h"
#include "HAL/UnrealMemory.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

enum class EAllowShrinking : uint8 { No, Yes };

// The engine's dynamic array: a signed 32-bit count, contiguous elements, relocated
// with memmove when it grows. The layout is FScriptArray's, so reflection can work
// on any TArray through the untyped base.
template <typename T>
class TArray : private FScriptArray
{
	static constexpr int32 ElementSize = int32(sizeof(T));
	static constexpr uint32 Alignment = uint32(alignof(T));

public:
	using ElementType = T;
	using SizeType = int32;

	TArray() = default;
	TArray(std::initializer_list<T> Init) { Append(Init.begin(), int32(Init.size())); }
	TArray(const T* Ptr, int32 Count) { Append(Ptr, Count); }
	// The base is started empty on purpose: Append obtains fresh storage and copies element by
	// element, so the two arrays share nothing.
	TArray(const TArray& Other) : FScriptArray() { Append(Other.GetData(), Other.Num()); }
	TArray(TArray&& Other) noexcept : FScriptArray(std::move(static_cast<FScriptArray&>(Other))) {}
	// Runs the element destructors only; the untyped base knows nothing of T and is left with bare
	// memory.
	~TArray() { DestructItems(0, ArrayNum); }

	TArray& operator=(const TArray& Other)
	{
		// On self-assignment Empty would destroy the elements about to be copied.
		if (this != &Other)
		{
			Empty(Other.Num());
			Append(Other.GetData(), Other.Num());
		}
		return *this;
	}
	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The base replaces the storage without running destructors, so the old elements have
			// to be destroyed first.
			DestructItems(0, ArrayNum);
			FScriptArray::operator=(std::move(static_cast<FScriptArray&>(Other)));
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<T> Init)
	{
		Empty(int32(Init.size()));
		Append(Init.begin(), int32(Init.size()));
		return *this;
	}

	T* GetData() { return static_cast<T*>(Data); }
	const T* GetData() const { return static_cast<const T*>(Data); }
	int32 Num() const { return ArrayNum; }
	int32 Max() const { return ArrayMax; }
	int32 GetSlack() const { return ArrayMax - ArrayNum; }
	bool IsEmpty() const { return ArrayNum == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	static constexpr uint32 GetTypeSize() { return sizeof(T); }
	SIZE_T GetAllocatedSize() const { return FScriptArray::GetAllocatedSize(ElementSize); }

	T& operator[](int32 Index) { check(IsValidIndex(Index)); return GetData()[Index]; }
	const T& operator[](int32 Index) const { check(IsValidIndex(Index)); return GetData()[Index]; }
	// Counts back from the end, with 0 as the last element. On an empty array the index comes to
	// -1 and fails the check.
	T& Last(int32 IndexFromEnd = 0) { return (*this)[ArrayNum - 1 - IndexFromEnd]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[ArrayNum - 1 - IndexFromEnd]; }
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	T* begin() { return GetData(); }
	T* end() { return GetData() + ArrayNum; }
	const T* begin() const { return GetData(); }
	const T* end() const { return GetData() + ArrayNum; }

	// Returns the index of the first new slot. The slots already count as elements, so they must
	// be constructed before anything reads or destroys them.
	int32 AddUninitialized(int32 Count = 1) { return FScriptArray::Add(Count, ElementSize, Alignment); }
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		// No constructor runs, so this suits types for which all-zero bytes are a valid value.
		FMemory::Memzero(GetData() + Index, SIZE_T(Count) * sizeof(T));
		return Index;
	}
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		for (int32 I = 0; I < Count; ++I)
		{
			new (GetData() + Index + I) T();
		}
		return Index;
	}
	template <typename... ArgTypes>
	int32 Emplace(ArgTypes&&... Args)
	{
		// Construct aside first: the arguments may refer into this array's storage.
		T Value(std::forward<ArgTypes>(Args)...);
		const int32 Index = AddUninitialized(1);
		new (GetData() + Index) T(std::move(Value));
		return Index;
	}
	template <typename... ArgTypes>
	T& Emplace_GetRef(ArgTypes&&... Args)
	{
		// The index first: the addition may move the storage.
		const int32 Index = Emplace(std::forward<ArgTypes>(Args)...);
		// The reference holds until the next call that moves the storage.
		return GetData()[Index];
	}
	int32 Add(const T& Item) { return Emplace(Item); }
	int32 Add(T&& Item) { return Emplace(std::move(Item)); }
	T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
	void Push(const T& Item) { Add(Item); }
	void Push(T&& Item) { Add(std::move(Item)); }
	int32 AddUnique(const T& Item)
	{
		// A linear search; when an equal element exists its index is returned and nothing is
		// added.
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}

	void Append(const T* Ptr, int32 Count)
	{
		if (Count <= 0)
		{
			return;
		}
		// The source lies in this array, and growing could move it away during the copy. It is
		// copied to a temporary, whose elements are then taken over by the rvalue overload.
		if (Ptr >= GetData() && Ptr < GetData() + ArrayNum)
		{
			Append(TArray(Ptr, Count));
			return;
		}
		const int32 Index = AddUninitialized(Count);
		// Plain types are copied as one block; others need their copy constructor, for example to
		// duplicate memory they own.
		if constexpr (std::is_trivially_copyable_v<T>)
		{
			FMemory::Memcpy(GetData() + Index, Ptr, SIZE_T(Count) * sizeof(T));
		}
		else
		{
			for (int32 I = 0; I < Count; ++I)
			{
				new (GetData() + Index + I) T(Ptr[I]);
			}
		}
	}
	void Append(const TArray& Other) { Append(Other.GetData(), Other.Num()); }
	void Append(TArray&& Other)
	{
		// An empty array can take over the other's storage whole instead of copying into its own.
		if (ArrayNum == 0)
		{
			*this = std::move(Other);
			return;
		}
		const int32 Index = AddUninitialized(Other.Num());
		FMemory::Memcpy(static_cast<void*>(GetData() + Index), Other.GetData(), SIZE_T(Other.Num()) * sizeof(T));
		// The elements now live here. Setting the count to zero first makes Empty release only the
		// memory; otherwise it would destroy them a second time.
		Other.SetNumUnsafe(0);
		Other.Empty();
	}
	void Append(std::initializer_list<T> Init) { Append(Init.begin(), int32(Init.size())); }
	TArray& operator+=(const TArray& Other) { Append(Other); return *this; }

	int32 Insert(const T& Item, int32 Index)
	{
		// Item may refer to an element of this array, which the shift below would move.
		T Copy(Item);
		FScriptArray::Insert(Index, 1, ElementSize, Alignment);
		new (GetData() + Index) T(std::move(Copy));
		return Index;
	}
	int32 Insert(T&& Item, int32 Index)
	{
		T Moved(std::move(Item));
		FScriptArray::Insert(Index, 1, ElementSize, Alignment);
		new (GetData() + Index) T(std::move(Moved));
		return Index;
	}
	int32 Insert(const TArray& Items, int32 Index)
	{
		// The copy also allows an array to be inserted into itself. Its elements are handed over
		// as bytes, and the zero count keeps its destructor from touching them.
		TArray Copy(Items);
		FScriptArray::Insert(Index, Copy.Num(), ElementSize, Alignment);
		FMemory::Memcpy(static_cast<void*>(GetData() + Index), Copy.GetData(), SIZE_T(Copy.Num()) * sizeof(T));
		Copy.SetNumUnsafe(0);
		return Index;
	}
	// Opens a gap of raw slots; the caller has to construct each one.
	void InsertUninitialized(int32 Index, int32 Count = 1) { FScriptArray::Insert(Index, Count, ElementSize, Alignment); }
	void InsertZeroed(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		FMemory::Memzero(GetData() + Index, SIZE_T(Count) * sizeof(T));
	}

	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		// The count is checked along with the index, so a range running past the end is caught
		// before anything is destroyed.
		check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
		DestructItems(Index, Count);
		// Closes the gap by moving the tail down, which keeps the order but costs time in
		// proportion to the tail.
		FScriptArray::Remove(Index, Count, ElementSize);
		(void)bAllowShrinking;
	}
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
		DestructItems(Index, Count);
		const int32 Tail = ArrayNum - Index - Count;
		// Fills the hole from the end rather than shifting everything, so order is lost. Removing
		// 2 at index 1 from A B C D E leaves a tail of 2 and gives A D E; removing 2 at index 2
		// leaves a tail of 1, so only E moves and the result is A B E.
		const int32 Moved = std::min(Count, Tail);
		FMemory::Memmove(static_cast<void*>(GetData() + Index), GetData() + ArrayNum - Moved, SIZE_T(Moved) * sizeof(T));
		ArrayNum -= Count;
		(void)bAllowShrinking;
	}
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		// Write trails Read and marks where the next kept element goes, so one pass removes all
		// matches and keeps the order of the rest.
		int32 Write = 0;
		const int32 OldNum = ArrayNum;
		for (int32 Read = 0; Read < OldNum; ++Read)
		{
			if (Predicate(GetData()[Read]))
			{
				GetData()[Read].~T();
			}
			else
			{
				if (Write != Read)
				{
					// The target slot was already destroyed or moved out of, so its bytes can be
					// overwritten without a destructor call.
					FMemory::Memmove(static_cast<void*>(GetData() + Write), GetData() + Read, sizeof(T));
				}
				++Write;
			}
		}
		// The count is corrected only after the pass; until then it still covers destroyed slots,
		// so the predicate must not use this array.
		ArrayNum = Write;
		return OldNum - Write;
	}
	int32 Remove(const T& Item)
	{
		// Item may be an element of this array and would be destroyed or overwritten midway
		// through the pass.
		const T Copy(Item);
		return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
	}
	int32 RemoveSingle(const T& Item)
	{
		// Only the first match goes. Item is not used after the search, so it may refer to the
		// element being removed.
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	T Pop(bool bAllowShrinking = true)
	{
		// The value is moved out first; RemoveAt then destroys the emptied element left behind.
		T Result(std::move(Last()));
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	void Empty(int32 Slack = 0)
	{
		DestructItems(0, ArrayNum);
		FScriptArray::Empty(Slack, ElementSize, Alignment);
	}
	void Reset(int32 NewSize = 0)
	{
		DestructItems(0, ArrayNum);
		// Only the count is cleared, without asking the base to free anything, so a refilled array
		// can reuse its storage. Empty is the one that hands the slack to the base.
		ArrayNum = 0;
		Reserve(NewSize);
	}
	void Reserve(int32 Number) { FScriptArray::Reserve(Number, ElementSize, Alignment); }
	void Shrink() { FScriptArray::Shrink(ElementSize, Alignment); }
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			// New elements are value-initialised, so numbers start at zero. Reducing the count
			// destroys the surplus from the end.
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum, bAllowShrinking);
		}
	}
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			// The added slots hold no values yet and the caller must fill them all. This spares
			// clearing memory that is about to be overwritten, as when FString appends text.
			AddUninitialized(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum, bAllowShrinking);
		}
	}
	void Init(const T& Element, int32 Count)
	{
		Empty(Count);
		for (int32 I = 0; I < Count; ++I)
		{
			Add(Element);
		}
	}

	// The key may be of another type, as long as an element can be compared with it; the first
	// match wins.
	template <typename KeyType>
	int32 Find(const KeyType& Item) const
	{
		for (int32 I = 0; I < ArrayNum; ++I)
		{
			if (GetData()[I] == Item)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const T& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	// Searches from the end, so among equal elements the highest index is returned.
	template <typename KeyType>
	int32 FindLast(const KeyType& Item) const
	{
		for (int32 I = ArrayNum - 1; I >= 0; --I)
		{
			if (GetData()[I] == Item)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const { return Find(Key); }
	template <typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		for (int32 I = 0; I < ArrayNum; ++I)
		{
			if (Predicate(GetData()[I]))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	T* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		// The result points into the array's storage, and is null when nothing matches.
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	template <typename PredicateType>
	const T* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	template <typename KeyType>
	bool Contains(const KeyType& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const { return IndexOfByPredicate(Predicate) != INDEX_NONE; }
	template <typename PredicateType>
	TArray FilterByPredicate(PredicateType Predicate) const
	{
		TArray Result;
		for (const T& Element : *this)
		{
			if (Predicate(Element))
			{
				// Matches are copied in their original order; this array stays as it is.
				Result.Add(Element);
			}
		}
		return Result;
	}

	void Swap(int32 A, int32 B)
	{
		check(IsValidIndex(A) && IsValidIndex(B));
		if (A != B)
		{
			// Swaps the raw bytes through an aligned buffer, so neither constructors nor
			// assignment operators of T run.
			alignas(T) unsigned char Temp[sizeof(T)];
			FMemory::Memcpy(Temp, GetData() + A, sizeof(T));
			FMemory::Memcpy(static_cast<void*>(GetData() + A), GetData() + B, sizeof(T));
			FMemory::Memcpy(static_cast<void*>(GetData() + B), Temp, sizeof(T));
		}
	}

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 I = 0; I < ArrayNum; ++I)
		{
			// Uses only the element's own ==, so T needs no other comparison operator.
			if (!(GetData()[I] == Other.GetData()[I]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

private:
	// Ends the elements' lives but leaves ArrayNum alone; the caller must then adjust the count or
	// reuse the slots, or they would be destroyed again.
	void DestructItems(int32 Index, int32 Count)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			for (int32 I = 0; I < Count; ++I)
			{
				GetData()[Index + I].~T();
			}
		}
	}
};

// Reflection reaches the untyped storage of any TArray through these.
template <typename T>
FScriptArray& ToScriptArray(TArray<T>& Array) { return *reinterpret_cast<FScriptArray*>(&Array); }
// The base is private, so an ordinary cast is refused outside the class. Reinterpreting works
// because TArray adds no data of its own.
template <typename T>
const FScriptArray& ToScriptArray(const TArray<T>& Array) { return *reinterpret_cast<const FScriptArray*>(&Array); }

// Fails the build if a data member is ever added to TArray, which would break the casts above.
static_assert(sizeof(TArray<int32>) == sizeof(FScriptArray), "TArray must keep FScriptArray's layout");
