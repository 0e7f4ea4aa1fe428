/*
 * Refers to objects without owning them, in three ways: by path text with a weak cache, by weak
 * pointer alone, and by a raw object pointer paired with an interface pointer. Assigning an object
 * to a soft reference records both its weak pointer and its path, but the null test, equality and
 * hash look at the path alone, so their answers stay the same after the object is gone. The typed
 * templates add no data of their own.
 */
#pragma once

#include "UObject/WeakObjectPtr.h"

// The text path of an object ("/Script/Package.Object"), resolved on demand.
struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	explicit FSoftObjectPath(const FString& InPath) : Path(InPath) {}
	explicit FSoftObjectPath(const UObject* Object);

	const FString& ToString() const { return Path; }
	bool IsNull() const { return Path.IsEmpty(); }
	UObject* ResolveObject() const;
	bool operator==(const FSoftObjectPath& Other) const { return Path == Other.Path; }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return GetTypeHash(Path.Path); }

	FString Path;
};

// A reference by path, caching the object while it lives.
struct FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const UObject* Object) { *this = Object; }
	FSoftObjectPtr& operator=(const UObject* Object)
	{
		Weak = Object;
		// A null object must clear the path too; with the old path left in place, IsNull would
		// still return false.
		ObjectPath = Object ? FSoftObjectPath(Object) : FSoftObjectPath();
		return *this;
	}
	UObject* Get() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectPath; }
	bool IsNull() const { return ObjectPath.IsNull(); }
	bool operator==(const FSoftObjectPtr& Other) const { return ObjectPath == Other.ObjectPath; }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

	// Mutable so that const methods such as Get can replace it; it has no part in equality or
	// hashing.
	mutable FWeakObjectPtr Weak;
	FSoftObjectPath ObjectPath;
};

template <typename T>
struct TSoftObjectPtr : FSoftObjectPtr
{
	TSoftObjectPtr() = default;
	TSoftObjectPtr(const T* Object) : FSoftObjectPtr(Object) {}
	// The cast is unchecked, so the path must lead to an object of type T.
	T* Get() const { return static_cast<T*>(FSoftObjectPtr::Get()); }
};

// A reference that does not keep its object alive and survives as long as the
// object does; here it is a weak reference with the engine's property kind.
struct FLazyObjectPtr
{
	FLazyObjectPtr() = default;
	FLazyObjectPtr(const UObject* Object) : Weak(Object) {}
	FLazyObjectPtr& operator=(const UObject* Object) { Weak = Object; return *this; }
	UObject* Get() const { return Weak.Get(); }
	bool operator==(const FLazyObjectPtr& Other) const { return Weak == Other.Weak; }
	friend uint32 GetTypeHash(const FLazyObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

	FWeakObjectPtr Weak;
};

template <typename T>
struct TLazyObjectPtr : FLazyObjectPtr
{
	TLazyObjectPtr() = default;
	TLazyObjectPtr(const T* Object) : FLazyObjectPtr(Object) {}
	T* Get() const { return static_cast<T*>(FLazyObjectPtr::Get()); }
};

// An object seen through an interface it implements.
struct FScriptInterface
{
	FScriptInterface() = default;
	// Both pointers take the same address, with no offset per interface, which is why equality and
	// hashing need ObjectPointer alone.
	FScriptInterface(UObject* InObject) : ObjectPointer(InObject), InterfacePointer(InObject) {}
	UObject* GetObject() const { return ObjectPointer; }
	void SetObject(UObject* InObject) { ObjectPointer = InObject; InterfacePointer = InObject; }
	bool operator==(const FScriptInterface& Other) const { return ObjectPointer == Other.ObjectPointer; }
	friend uint32 GetTypeHash(const FScriptInterface& Interface) { return GetTypeHash(Interface.ObjectPointer); }

	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

template <typename T>
struct TScriptInterface : FScriptInterface
{
	using FScriptInterface::FScriptInterface;
	TScriptInterface(const FScriptInterface& Other) : FScriptInterface(Other) {}
};
