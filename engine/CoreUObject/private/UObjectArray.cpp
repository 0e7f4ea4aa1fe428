/*
 * Hands each live object a slot index, reusing freed slots last in, first out, and stamps every
 * allocation with a new serial number, so a reused index can be told from its earlier holder.
 */
#include "UObject/UObjectArray.h"

FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed: objects still alive at exit stay reachable and valid.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::Allocate(UObject* Object)
{
	int32 Index;
	if (!FreeIndices.empty())
	{
		Index = FreeIndices.back();
		FreeIndices.pop_back();
	}
	else
	{
		Index = int32(Items.size());
		// Items are held by pointer, so their addresses stay valid when the vector grows.
		Items.push_back(std::make_unique<FUObjectItem>());
	}
	FUObjectItem& Item = *Items[size_t(Index)];
	Item.Object = Object;
	Item.SerialNumber = NextSerial++;
	Item.bRooted = false;
	Item.bPendingKill = false;
	Item.bReachable = false;
	++NumLive;
	++NumAllocatedSinceCollection;
	return Index;
}

void FUObjectArray::Free(int32 Index)
{
	FUObjectItem& Item = *Items[size_t(Index)];
	Item.Object = nullptr;
	Item.SerialNumber = 0;
	Item.bRooted = false;
	Item.bPendingKill = false;
	FreeIndices.push_back(Index);
	--NumLive;
}

FUObjectItem* FUObjectArray::IndexToObject(int32 Index)
{
	// A freed slot still yields its item, with a null Object; only an index out of range yields
	// null.
	return Index >= 0 && Index < int32(Items.size()) ? Items[size_t(Index)].get() : nullptr;
}

FUObjectItem* FUObjectArray::ObjectToItem(const UObject* Object)
{
	return Object ? IndexToObject(Object->GetUniqueID()) : nullptr;
}
