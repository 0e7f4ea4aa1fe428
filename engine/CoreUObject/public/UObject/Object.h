#pragma once

#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UFunction;
class UPackage;
struct FFrame;

// Collects the objects that a native object keeps alive outside reflected
// properties (AddReferencedObjects).
class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;
	virtual void AddReferencedObject(UObject*& Object) = 0;
	template <typename T>
	void AddReferencedObject(T*& Object) { AddReferencedObject(reinterpret_cast<UObject*&>(Object)); }
};

// Base of every engine object: class, name, outer, flags and its slot in the
// global object array (the index weak pointers refer to).
class UObject
{
public:
	UObject();
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	static UClass* StaticClass();
	using ThisClass = UObject;

	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	// "/Script/Module.Object" for an object in a package, ":" before deeper levels.
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// "ClassName /Script/Module.Object".
	FString GetFullName() const;
	int32 GetUniqueID() const { return InternalIndex; }

	EObjectFlags GetFlags() const { return ObjectFlags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (uint32(ObjectFlags) & uint32(Flags)) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (uint32(ObjectFlags) & uint32(Flags)) == uint32(Flags); }
	void SetFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags | Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags & ~Flags; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	// The root set keeps an object from the garbage collector. The flag may be
	// changed from any thread.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	void MarkPendingKill();
	bool IsPendingKill() const;

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }

	UFunction* FindFunction(FName FunctionName) const;
	UFunction* FindFunctionChecked(FName FunctionName) const;
	// Runs a native or script function with a parameter block laid out from its
	// parameters; out parameters and the return value are written into the block.
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	// Native references the garbage collector cannot see through reflection.
	virtual void AddReferencedObjects(FReferenceCollector& Collector) { (void)Collector; }
	// Called once before the object is destroyed by the garbage collector.
	virtual void BeginDestroy() {}
	// Called after the reflected properties of a new object were initialised.
	virtual void PostInitProperties() {}

	// Engine entry point for running bytecode on this object (Blueprint functions).
	void ProcessInternal(FFrame& Stack, void* Result);

private:
	friend class FObjectAllocator;

	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
};

// Objects that are valid to use: non-null and not pending kill.
inline bool IsValid(const UObject* Object)
{
	return Object && !Object->IsPendingKill();
}

template <typename T>
T* Cast(UObject* Object)
{
	return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
}

template <typename T>
const T* Cast(const UObject* Object)
{
	return Object && Object->IsA(T::StaticClass()) ? static_cast<const T*>(Object) : nullptr;
}

template <typename T>
T* CastChecked(UObject* Object)
{
	check(!Object || Object->IsA(T::StaticClass()));
	return static_cast<T*>(Object);
}

// Native delegates bound to objects are weak (see TDelegateLiveness).
#include "UObject/WeakObjectPtr.h"
