#pragma once

#include "UObject/Object.h"

#include <atomic>
#include <mutex>
#include <vector>

// One slot of the global object array. The serial number changes whenever the
// slot is reused, so a weak pointer (index, serial) notices a destroyed object.
struct FUObjectItem
{
	UObject* Object = nullptr;
	int32 SerialNumber = 0;
	std::atomic<bool> bRooted{false};
	std::atomic<bool> bPendingKill{false};
	bool bReachable = false;
};

class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 Allocate(UObject* Object);
	void Free(int32 Index);
	FUObjectItem* IndexToObject(int32 Index);
	FUObjectItem* ObjectToItem(const UObject* Object);
	int32 GetObjectArrayNum() const { return int32(Items.size()); }
	int32 GetObjectArrayNumLive() const { return NumLive; }
	// Objects made since the last garbage collection began.
	int32 GetNumAllocatedSinceCollection() const { return NumAllocatedSinceCollection; }
	void OnGarbageCollectionStarted() { NumAllocatedSinceCollection = 0; }

private:
	// Slots are never moved (a deque of stable items): pointers to items stay valid.
	std::vector<std::unique_ptr<FUObjectItem>> Items;
	std::vector<int32> FreeIndices;
	int32 NumLive = 0;
	int32 NumAllocatedSinceCollection = 0;
	int32 NextSerial = 1;
};
