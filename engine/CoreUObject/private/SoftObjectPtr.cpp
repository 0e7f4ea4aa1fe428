/*
 * Refers to an object by path and finds it on demand, keeping a weak pointer so that later calls
 * can skip the search.
 */
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
	: Path(Object ? Object->GetPathName() : FString())
{
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return Path.IsEmpty() ? nullptr : StaticFindObject(nullptr, nullptr, *Path);
}

UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Cached = Weak.Get())
	{
		return Cached;
	}
	UObject* Resolved = ObjectPath.ResolveObject();
	// A failed search resets Weak, so the next call searches again.
	Weak = Resolved;
	return Resolved;
}
