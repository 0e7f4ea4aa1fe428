#pragma once

#include "UObject/Class.h"

// Creates an object of Class (a child of the static type) in Outer. A null Outer
// means the transient package; NAME_None gives a unique name "ClassName_N".
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	UClass* ActualClass = Class ? Class : T::StaticClass();
	check(ActualClass && ActualClass->IsChildOf(T::StaticClass()));
	return static_cast<T*>(StaticConstructObject(ActualClass, Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

UPackage* GetTransientPackage();
// Finds or creates the package of that name ("/Script/Module", "/Engine/Transient").
UPackage* CreatePackage(const TCHAR* PackageName);
FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName = NAME_None);

// Finds an object by its path name ("/Script/Module.Name", "/Script/Module.Outer:Inner")
// or, with an Outer, by its name within that outer.
UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass = false);
template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
// Finds a reflected type by its path or, failing that, by its plain name in any package.
UClass* FindClassByName(const TCHAR* Name);
UScriptStruct* FindStructByName(const TCHAR* Name);
UEnum* FindEnumByName(const TCHAR* Name);

// Destroys every object that is neither rooted, nor flagged with KeepFlags, nor
// reachable from those through reflected references and AddReferencedObjects.
// Reflected references to destroyed and pending-kill objects are cleared.
void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags);

// Completes the registration of every reflected type queued so far (packages,
// enums, structs, classes, functions, class default objects). Idempotent.
void ProcessNewlyLoadedUObjects();

// Calls Visitor for every live object (of Class and its children when given).
void ForEachObjectOfClass(const UClass* Class, const std::function<void(UObject*)>& Visitor);
