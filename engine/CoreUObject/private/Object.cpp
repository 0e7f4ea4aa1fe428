/*
 * Creates, identifies and destroys objects. StaticConstructObject settles the outer and name,
 * Construct picks the native constructor and size, and Prepare allocates the memory and passes the
 * identity to the UObject constructor through the thread-local PendingInit. That constructor takes
 * an array slot, and Prepare then adds the object to the name hash. Destroy runs the other way:
 * script-added values first, then the destructor, which gives up the hash entry and slot, then the
 * memory.
 */
#include "ObjectInternals.h"
#include "UObject/Stack.h"

#include <cstdlib>

namespace
{
	// What the UObject constructor of the object being made should record; set by
	// the allocator just before the native constructor runs (as the engine's
	// object initializer does), so constructors can already use GetClass() & co.
	struct FPendingObjectInit
	{
		UClass* Class = nullptr;
		FName Name;
		UObject* Outer = nullptr;
		EObjectFlags Flags = RF_NoFlags;
		bool bActive = false;
	};
	// Each thread has its own copy, so objects being built on two threads cannot pick up each
	// other's identity.
	thread_local FPendingObjectInit PendingInit;
}

// UObject ----------------------------------------------------------------------

UObject::~UObject()
{
	if (InternalIndex != INDEX_NONE)
	{
		// The hash key is built from the outer's address and the name, so this runs while both
		// members are intact. The outer is not dereferenced and may already have been freed in the
		// same collection.
		FObjectNameHash::Get().Remove(this);
		FUObjectArray::Get().Free(InternalIndex);
		InternalIndex = INDEX_NONE;
	}
}

UClass* UObject::StaticClass()
{
	return TReflectedType<UObject>::Class;
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The cast relies on the rule that an object without an outer is a package.
	return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	FString Result;
	const UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		// The path is built from the outside in. For B inside A inside package /P, A gives "/P.A"
		// and B gives "/P.A:B". With /P as StopOuter the result is "A:B".
		Result = Outer->GetPathName(StopOuter);
		// Objects directly in a package follow a ".", deeper ones a ":".
		const bool bOuterIsPackage = Outer->GetOuter() == nullptr;
		Result += bOuterIsPackage ? TEXT(".") : TEXT(":");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const
{
	return (GetClass() ? GetClass()->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

void UObject::AddToRoot()
{
	if (FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(this))
	{
		// This is a flag and not a count, so one RemoveFromRoot undoes any number of AddToRoot
		// calls.
		Item->bRooted = true;
	}
}

void UObject::RemoveFromRoot()
{
	if (FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(this))
	{
		Item->bRooted = false;
	}
}

bool UObject::IsRooted() const
{
	const FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(this);
	return Item && Item->bRooted;
}

void UObject::MarkPendingKill()
{
	if (FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(this))
	{
		// Nothing is freed here. The next CollectGarbage clears the references it meets to this
		// object and, unless it is rooted or a class default, destroys it.
		Item->bPendingKill = true;
	}
}

bool UObject::IsPendingKill() const
{
	const FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(this);
	return Item && Item->bPendingKill;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

UFunction* UObject::FindFunction(FName FunctionName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(FunctionName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName FunctionName) const
{
	UFunction* Function = FindFunction(FunctionName);
	check(Function);
	return Function;
}

// Allocation ---------------------------------------------------------------------

std::vector<FObjectAllocator::FFixUp>& FObjectAllocator::PendingClassFixUps()
{
	// A function-local static exists from its first use, so reflection objects can be queued
	// during static initialisation whatever order the files run in.
	static std::vector<FFixUp> FixUps;
	return FixUps;
}

void FObjectAllocator::FixUpReflectionClasses()
{
	std::vector<FFixUp>& FixUps = PendingClassFixUps();
	for (auto It = FixUps.begin(); It != FixUps.end();)
	{
		// Class points at the variable that will hold the class, so its value is read now and not
		// when the entry was queued. Entries whose class is still null stay for a later call.
		if (*It->Class)
		{
			It->Object->ClassPrivate = *It->Class;
			It = FixUps.erase(It);
		}
		else
		{
			++It;
		}
	}
}

UObject* FObjectAllocator::Prepare(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, FClassConstructor Constructor, SIZE_T Size, SIZE_T Alignment)
{
	// The size is rounded up to the alignment and then to 16, since aligned_alloc wants a multiple
	// of the alignment. A size of 20 with alignment 8 becomes 24, then 32.
	const SIZE_T Aligned = (Size + Alignment - 1) / Alignment * Alignment;
	void* Memory = std::aligned_alloc(Alignment < 16 ? 16 : Alignment, Aligned < 16 ? 16 : (Aligned + 15) / 16 * 16);
	std::memset(Memory, 0, Size);

	// This has to be set right before the constructor runs, because the UObject constructor is
	// what reads it.
	PendingInit = FPendingObjectInit{Class, Name, Outer, Flags, true};
	UObject* Object = Constructor(Memory);
	PendingInit.bActive = false;
	// The UObject part must sit at the very start of the block, since Destroy passes the object
	// pointer to free.
	check(static_cast<void*>(Object) == Memory);
	// The object joins the hash only now because its key needs the outer and name that the
	// constructor has just recorded.
	FObjectNameHash::Get().Add(Object);
	return Object;
}

UObject* FObjectAllocator::Construct(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	// The nearest native class constructs the C++ part; members that script added
	// beyond it are initialised from their properties (and the class defaults).
	UClass* NativeClass = Class;
	while (NativeClass && !NativeClass->ClassConstructor)
	{
		NativeClass = NativeClass->GetSuperClass();
	}
	check(NativeClass);
	const int32 Size = Class->GetPropertiesSize() > NativeClass->NativeSize ? Class->GetPropertiesSize() : NativeClass->NativeSize;
	const int32 Alignment = Class->GetMinAlignment() > 16 ? Class->GetMinAlignment() : 16;
	UObject* Object = Prepare(Class, Outer, Name, Flags, NativeClass->ClassConstructor, SIZE_T(Size), SIZE_T(Alignment));

	// Defaults are needed only for script-added members, as native ones get theirs from the C++
	// constructor. While the default object itself is being made there is nothing to copy from,
	// and asking for it would call back into this function.
	UObject* Defaults = Flags & RF_ClassDefaultObject ? nullptr : (Class != NativeClass ? Class->GetDefaultObject(false) : nullptr);
	// The walk stops before NativeClass, whose members are already constructed and would be
	// overwritten if initialised again.
	for (UClass* ScriptClass = Class; ScriptClass != NativeClass; ScriptClass = ScriptClass->GetSuperClass())
	{
		for (FField* Field = ScriptClass->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			// The value is initialised first because copying assigns to an existing value.
			Property->InitializeValue_InContainer(Object);
			if (Defaults)
			{
				Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Object), Property->ContainerPtrToValuePtr(Defaults));
			}
		}
	}
	Object->PostInitProperties();
	return Object;
}

void FObjectAllocator::Destroy(UObject* Object)
{
	UClass* Class = Object->GetClass();
	// Mirrors Construct: only values added below the nearest native class are destroyed here, and
	// the C++ destructor handles the rest.
	for (UClass* ScriptClass = Class; ScriptClass && !ScriptClass->ClassConstructor; ScriptClass = ScriptClass->GetSuperClass())
	{
		for (FField* Field = ScriptClass->ChildProperties; Field; Field = Field->Next)
		{
			static_cast<FProperty*>(Field)->DestroyValue_InContainer(Object);
		}
	}
	Object->~UObject();
	std::free(Object);
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	if (!Class)
	{
		return nullptr;
	}
	// Objects without an outer go into the transient package. Packages are exempt because they are
	// the top level, and because the transient package is itself created through this function.
	if (!Outer && Class != UPackage::StaticClass())
	{
		Outer = GetTransientPackage();
	}
	// The name is made after the outer is settled, since it has to be unique within that outer.
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	return FObjectAllocator::Construct(Class, Outer, Name, Flags);
}

// UObject's constructor reads what the allocator prepared.
UObject::UObject()
{
	if (PendingInit.bActive)
	{
		ClassPrivate = PendingInit.Class;
		NamePrivate = PendingInit.Name;
		OuterPrivate = PendingInit.Outer;
		ObjectFlags = PendingInit.Flags;
		// The pending data is used once. Clearing it here keeps a further UObject built inside a
		// derived constructor from taking the same identity.
		PendingInit.bActive = false;
		InternalIndex = FUObjectArray::Get().Allocate(this);
	}
}
