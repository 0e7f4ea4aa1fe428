#pragma once

#include "UObject/Object.h"

// A reference to an object that does not keep it alive: the slot index and serial
// number of the object array. Get() is null once the object is destroyed or pending kill.
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	FWeakObjectPtr& operator=(const UObject* Object);

	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	// True for a pointer that once referred to an object that is now gone.
	bool IsStale() const;
	void Reset() { ObjectIndex = INDEX_NONE; ObjectSerialNumber = 0; }
	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr) { return uint32(Ptr.ObjectIndex) ^ uint32(Ptr.ObjectSerialNumber); }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

template <typename T>
struct TWeakObjectPtr : FWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(const T* Object) : FWeakObjectPtr(Object) {}
	T* Get() const { return static_cast<T*>(FWeakObjectPtr::Get()); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }
};

// The object system makes native delegates bound to UObjects weak.
template <typename T>
	requires std::derived_from<T, UObject>
struct TDelegateLiveness<T>
{
	static std::function<bool()> Make(const T* Object)
	{
		FWeakObjectPtr Weak(Object);
		return [Weak] { return Weak.IsValid(); };
	}
};
