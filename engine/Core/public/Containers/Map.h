/*
 * Maps keys to values by storing whole pairs in a hashed set whose hash and equality look at the
 * key alone. Add and FindOrAdd go through Emplace, which builds a pair, hands it to the set and
 * turns the returned storage index into a reference to the value. Lookups fetch the pair from the
 * set and expose its value. These references and pointers lead into slot storage, so a later
 * addition or removal can invalidate them.
 */
#pragma once

#include "Containers/Set.h"

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue) : Key(std::forward<K>(InKey)), Value(std::forward<V>(InValue)) {}
	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

// Two pairs with the same key but different values count as one element here, which is what makes
// an addition overwrite. Keys that compare equal must also hash equal, or lookups miss them.
template <typename K, typename V>
struct TMapKeyFuncs
{
	using KeyType = K;
	static const K& GetSetKey(const TPair<K, V>& Pair) { return Pair.Key; }
	static bool Matches(const K& A, const K& B) { return A == B; }
	static uint32 GetKeyHash(const K& Key) { return GetTypeHash(Key); }
};

// The engine's hash map: a TSet of key/value pairs, iterated in storage order.
// Adding a key equal to one present replaces that pair in place, key spelling included.
template <typename KeyType, typename ValueType>
class TMap
{
	using PairType = TPair<KeyType, ValueType>;
	using SetType = TSet<PairType, TMapKeyFuncs<KeyType, ValueType>>;

public:
	using ElementType = PairType;

	TMap() = default;
	TMap(std::initializer_list<PairType> Init)
	{
		for (const PairType& Pair : Init)
		{
			// Later duplicates win: {1,a}, {2,b}, {1,c} leaves two pairs, with key 1 holding c in
			// the first slot.
			Pairs.Add(Pair);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.Num() == 0; }
	void Empty(int32 Slack = 0) { Pairs.Empty(Slack); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value)
	{
		const int32 Index = Pairs.Emplace(PairType(std::forward<K>(Key), std::forward<V>(Value)));
		return Pairs[Index].Value;
	}
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, std::move(Value)); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(std::move(Key), std::move(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(std::move(Key), Value); }
	// Resets the value to a default one if the key is already present; FindOrAdd keeps it.
	ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }

	ValueType* Find(const KeyType& Key)
	{
		PairType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMap*>(this)->Find(Key); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Emplace(Key, ValueType());
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		check(Value);
		return *Value;
	}
	// Returns a copy, so an absent key looks the same as a stored default value.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}
	bool Contains(const KeyType& Key) const { return Pairs.Contains(Key); }
	int32 Remove(const KeyType& Key) { return Pairs.Remove(Key); }
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
	{
		ValueType* Value = Find(Key);
		if (!Value)
		{
			return false;
		}
		// The value must be moved out first, because Remove destroys the pair. OutValue stays
		// untouched when the key is absent.
		OutValue = std::move(*Value);
		Remove(Key);
		return true;
	}

	ValueType& operator[](const KeyType& Key) { ValueType* Value = Find(Key); check(Value); return *Value; }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const PairType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}
	void GenerateKeyArray(TArray<KeyType>& OutKeys) const { GetKeys(OutKeys); }
	void GenerateValueArray(TArray<ValueType>& OutValues) const
	{
		OutValues.Reset();
		for (const PairType& Pair : Pairs)
		{
			OutValues.Add(Pair.Value);
		}
	}

	using TIterator = typename SetType::TIterator;
	using TConstIterator = typename SetType::TConstIterator;
	// Pairs come out with a writable Key, but changing it would leave the pair in the hash chain
	// of its old key.
	TIterator CreateIterator() { return Pairs.CreateIterator(); }
	TConstIterator CreateConstIterator() const { return Pairs.CreateConstIterator(); }
	TIterator begin() { return Pairs.begin(); }
	TIterator end() { return Pairs.end(); }
	TConstIterator begin() const { return Pairs.begin(); }
	TConstIterator end() const { return Pairs.end(); }

	bool operator==(const TMap& Other) const
	{
		// Keys are unique, so with equal counts, finding each pair of this map in Other proves
		// both hold the same pairs, whatever their storage order.
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const PairType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

private:
	SetType Pairs;
};

// Works because Pairs is the map's sole data member; another member or a virtual method would
// break the cast.
template <typename K, typename V>
FScriptSet& ToScriptSet(TMap<K, V>& Map) { return *reinterpret_cast<FScriptSet*>(&Map); }
