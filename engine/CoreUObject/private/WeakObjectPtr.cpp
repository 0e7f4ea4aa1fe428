/*
 * Refers to an object by slot index and serial number, so Get gives null once the slot is freed,
 * reused or marked pending kill.
 */
#include "UObject/UObjectArray.h"
#include "UObject/WeakObjectPtr.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	FUObjectItem* Item = FUObjectArray::Get().ObjectToItem(Object);
	// The slot must still hold this very object; otherwise the pointer is reset.
	if (Item && Item->Object == Object)
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = Item->SerialNumber;
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get() const
{
	FUObjectItem* Item = FUObjectArray::Get().IndexToObject(ObjectIndex);
	if (!Item || Item->SerialNumber != ObjectSerialNumber || !Item->Object || Item->bPendingKill)
	{
		return nullptr;
	}
	return Item->Object;
}

bool FWeakObjectPtr::IsStale() const
{
	// Serial number 0 never counts as stale.
	return ObjectSerialNumber != 0 && Get() == nullptr;
}
