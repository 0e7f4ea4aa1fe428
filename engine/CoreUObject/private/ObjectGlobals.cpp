/*
 * Names objects and finds them again. The hash maps an outer and a name to one object,
 * CreatePackage and MakeUniqueObjectName consult it before they choose, and StaticFindObject walks
 * it one path level at a time. Finding a type by its bare name falls back to scanning the whole
 * object array.
 */
#include "ObjectInternals.h"

#include <unordered_map>

FObjectNameHash& FObjectNameHash::Get()
{
	// The hash is allocated once and not deleted, so object destructors that run at exit can still
	// use it.
	static FObjectNameHash* Hash = new FObjectNameHash();
	return *Hash;
}

FString FObjectNameHash::Key(const UObject* Outer, FName Name)
{
	// The outer counts only by its address: an object "Mesh" whose outer is at 0x1a20 gets
	// "1a20|Mesh", and a package, having no outer, gets "0|" and its name.
	return FString::Printf(TEXT("%llx|%s"), static_cast<unsigned long long>(reinterpret_cast<UPTRINT>(Outer)), *Name.ToString());
}

void FObjectNameHash::Add(UObject* Object)
{
	ByKey.Add(Key(Object->GetOuter(), Object->GetFName()), Object);
}

void FObjectNameHash::Remove(UObject* Object)
{
	const FString ObjectKey = Key(Object->GetOuter(), Object->GetFName());
	UObject** Found = ByKey.Find(ObjectKey);
	// The entry may by now belong to another object with the same outer and name, so it is removed
	// only when it still points at this one.
	if (Found && *Found == Object)
	{
		ByKey.Remove(ObjectKey);
	}
}

UObject* FObjectNameHash::Find(const UObject* Outer, FName Name) const
{
	UObject* const* Found = ByKey.Find(Key(Outer, Name));
	return Found ? *Found : nullptr;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	const FName Name(PackageName);
	if (UObject* Existing = FObjectNameHash::Get().Find(nullptr, Name))
	{
		return static_cast<UPackage*>(Existing);
	}
	// During start-up the package class may not exist yet. The package is then built without a
	// class, rooted, and queued for FixUpReflectionClasses.
	if (!UPackage::StaticClass())
	{
		return FObjectAllocator::ConstructReflectionObject<UPackage>(nullptr, Name);
	}
	UPackage* Package = static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, Name, RF_Public));
	// Rooting keeps the package through CollectGarbage even when nothing refers to it.
	Package->AddToRoot();
	return Package;
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = CreatePackage(TEXT("/Engine/Transient"));
	return Transient;
}

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName)
{
	// Names are made from the class name and a counter per class, and skip any
	// that are taken in this outer.
	static std::unordered_map<const UClass*, int32> Counters;
	const FName Base = BaseName.IsNone() ? (Class ? Class->GetFName() : FName(TEXT("Object"))) : BaseName;
	for (;;)
	{
		// The counter belongs to the class, even when BaseName is given, and is shared by all
		// outers. With it at 4, number 5 is tried, then 6 if 5 is taken, and skipped numbers are
		// not tried again.
		const FName Candidate(Base, ++Counters[Class]);
		if (!FObjectNameHash::Get().Find(Outer, Candidate))
		{
			return Candidate;
		}
	}
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	UObject* Found = nullptr;
	if (Outer)
	{
		// With an outer given, Name is one plain name and is not split into levels.
		Found = FObjectNameHash::Get().Find(Outer, FName(Name));
	}
	else
	{
		// A path: the package, then each level after "." or ":".
		const FString Path(Name);
		int32 Start = 0;
		UObject* Current = nullptr;
		// The loop runs one step past the last character so that the final level is looked up too.
		// "/Game/A.B:C" finds "/Game/A" with no outer, then "B" in it, then "C" in "B".
		for (int32 I = 0; I <= Path.Len(); ++I)
		{
			if (I == Path.Len() || Path[I] == u'.' || Path[I] == u':')
			{
				Current = FObjectNameHash::Get().Find(Current, FName(*Path.Mid(Start, I - Start)));
				if (!Current)
				{
					return nullptr;
				}
				Start = I + 1;
			}
		}
		Found = Current;
	}
	if (Found && Class && (bExactClass ? Found->GetClass() != Class : !Found->IsA(Class)))
	{
		return nullptr;
	}
	return Found;
}

namespace
{
	template <typename T>
	T* FindTypeByName(const TCHAR* Name)
	{
		// A bare name such as "Guid" is first tried as a path, where it could only match an object
		// without an outer. The class filter makes the cast valid.
		if (T* ByPath = static_cast<T*>(StaticFindObject(T::StaticClass(), nullptr, Name)))
		{
			return ByPath;
		}
		T* Result = nullptr;
		const FName Wanted(Name);
		ForEachObjectOfClass(T::StaticClass(), [&](UObject* Object)
		{
			// Only types that sit directly in a package count, and the first in array order wins.
			// The scan cannot stop early, so Result is tested each time.
			if (!Result && Object->GetFName() == Wanted && Object->GetOuter() && !Object->GetOuter()->GetOuter())
			{
				Result = static_cast<T*>(Object);
			}
		});
		return Result;
	}
}

UClass* FindClassByName(const TCHAR* Name)
{
	return FindTypeByName<UClass>(Name);
}

UScriptStruct* FindStructByName(const TCHAR* Name)
{
	return FindTypeByName<UScriptStruct>(Name);
}

UEnum* FindEnumByName(const TCHAR* Name)
{
	return FindTypeByName<UEnum>(Name);
}

void ForEachObjectOfClass(const UClass* Class, const std::function<void(UObject*)>& Visitor)
{
	FUObjectArray& Array = FUObjectArray::Get();
	// The count is read again on each step, so objects that the visitor appends to the array are
	// visited as well.
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		UObject* Object = Array.IndexToObject(Index)->Object;
		if (Object && (!Class || Object->IsA(Class)))
		{
			Visitor(Object);
		}
	}
}
