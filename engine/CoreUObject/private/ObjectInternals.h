#pragma once

#include "UObject/UObjectArray.h"
#include "UObject/UObjectGlobals.h"

// Internals shared by the object system's source files.
class FObjectAllocator
{
public:
	// Creates an object of Class in Outer: memory for the class's properties, the
	// native part constructed in place, script-added members initialised.
	static UObject* Construct(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
	// Creates a reflection object before its class may exist (bootstrapping);
	// FixUpReflectionClasses gives each its class once registered.
	template <typename T>
	static T* ConstructReflectionObject(UObject* Outer, FName Name)
	{
		T* Object = static_cast<T*>(Prepare(nullptr, Outer, Name, RF_Public | RF_MarkAsNative, [](void* Memory) -> UObject* { return new (Memory) T(); }, sizeof(T), alignof(T)));
		PendingClassFixUps().push_back({Object, &TReflectedType<T>::Class});
		Object->AddToRoot();
		return Object;
	}
	static void FixUpReflectionClasses();
	static void Destroy(UObject* Object);
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static int32 GetInternalIndex(const UObject* Object) { return Object->InternalIndex; }

private:
	static UObject* Prepare(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, FClassConstructor Constructor, SIZE_T Size, SIZE_T Alignment);
	struct FFixUp
	{
		UObject* Object;
		UClass** Class;
	};
	static std::vector<FFixUp>& PendingClassFixUps();
};

// Objects by (outer, name), for lookups and unique names.
class FObjectNameHash
{
public:
	static FObjectNameHash& Get();
	void Add(UObject* Object);
	void Remove(UObject* Object);
	UObject* Find(const UObject* Outer, FName Name) const;

private:
	TMap<FString, UObject*> ByKey;
	static FString Key(const UObject* Outer, FName Name);
};
