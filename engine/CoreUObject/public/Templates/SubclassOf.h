/*
 * Stores a class pointer as given and tests it against T on each read, so a class outside T's
 * hierarchy reads as null.
 */
#pragma once

#include "UObject/Class.h"

// A class reference limited to T and its children.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	TSubclassOf& operator=(UClass* InClass) { Class = InClass; return *this; }
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	// Gives null for an unset or unsuitable class, so test before use.
	UClass* operator->() const { return Get(); }
	T* GetDefaultObject() const { UClass* C = Get(); return C ? static_cast<T*>(C->GetDefaultObject()) : nullptr; }
	// Compares the stored pointers: two different unsuitable classes are unequal, though both read
	// as null.
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	friend uint32 GetTypeHash(const TSubclassOf& Value) { return GetTypeHash(Value.Class); }

private:
	UClass* Class = nullptr;
};
static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*));
