/*
 * Runs a mark and sweep over the global object array. CollectGarbage clears the bReachable bits,
 * marks the roots, then drains the collector's stack through MarkReferencesOf, which feeds newly
 * found objects back into it. Whatever is still unmarked when the stack is empty gets destroyed.
 * The clearing pass must finish before the first Mark, because a stale bit would keep an object
 * from being scanned.
 */
#include "ObjectInternals.h"
#include "UObject/UnrealType.h"

#include <vector>

namespace
{
	// Marks what reachable objects refer to. References to objects that are
	// pending kill are cleared, so nothing keeps using an object marked for death.
	class FMarkingCollector final : public FReferenceCollector
	{
	public:
		std::vector<UObject*> Stack;

		void AddReferencedObject(UObject*& Object) override
		{
			if (!Object)
			{
				return;
			}
			FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(Object);
			// A pointer that the array does not map back to itself is skipped: neither marked nor
			// cleared.
			if (!Item || Item->Object != Object)
			{
				return;
			}
			if (Item->bPendingKill && !Item->bRooted)
			{
				Object = nullptr;
				return;
			}
			Mark(Object, Item);
		}

		void Mark(UObject* Object, FUObjectItem* Item)
		{
			// The bit is set on pushing, so an object enters the stack at most once and reference
			// cycles end.
			if (!Item->bReachable)
			{
				Item->bReachable = true;
				Stack.push_back(Object);
			}
		}
	};

	void MarkReferencesOf(UObject* Object, FMarkingCollector& Collector)
	{
		UObject* Outer = Object->GetOuter();
		Collector.AddReferencedObject(Outer);
		if (UClass* Class = Object->GetClass())
		{
			UObject* ClassObject = Class;
			Collector.AddReferencedObject(ClassObject);
			for (FProperty* Property = Class->RefLink; Property; Property = Property->NextRef)
			{
				Property->CollectReferences(Property->ContainerPtrToValuePtr(Object), Collector);
			}
		}
		Object->AddReferencedObjects(Collector);
	}
}

void CollectGarbage(EObjectFlags KeepFlags)
{
	FUObjectArray& Array = FUObjectArray::Get();
	Array.OnGarbageCollectionStarted();
	FMarkingCollector Collector;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		Item->bReachable = false;
	}
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		UObject* Object = Item->Object;
		if (!Object)
		{
			continue;
		}
		// Rooted objects and class default objects stay even when pending kill; a KeepFlags match
		// counts only for objects that are not.
		const bool bKept = Item->bRooted || Object->HasAnyFlags(RF_ClassDefaultObject)
			|| (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags) && !Item->bPendingKill);
		if (bKept)
		{
			Collector.Mark(Object, Item);
		}
	}
	// An explicit stack keeps long reference chains from deepening the call stack.
	while (!Collector.Stack.empty())
	{
		UObject* Object = Collector.Stack.back();
		Collector.Stack.pop_back();
		MarkReferencesOf(Object, Collector);
	}

	std::vector<UObject*> Unreachable;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		if (Item->Object && !Item->bReachable)
		{
			Unreachable.push_back(Item->Object);
		}
	}
	// Every doomed object hears BeginDestroy before any is freed, so destructors
	// may still look at each other.
	for (UObject* Object : Unreachable)
	{
		Object->SetFlags(RF_BeginDestroyed);
		Object->BeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		FObjectAllocator::Destroy(Object);
	}
}
