#include "HAL/UnrealMemory.h"

#include <malloc.h>
#include <mutex>

namespace
{
	// glibc's default step (M_TOP_PAD), and the one taken during bulk allocation.
	constexpr int DefaultGrowthBytes = 128 << 10;
	constexpr int BulkGrowthBytes = 64 << 20;

	std::mutex BulkMutex;
	int32 BulkScopes = 0;
}

FScopedBulkAllocation::FScopedBulkAllocation()
{
	std::lock_guard<std::mutex> Lock(BulkMutex);
	if (BulkScopes++ == 0)
	{
		::mallopt(M_TOP_PAD, BulkGrowthBytes);
	}
}

FScopedBulkAllocation::~FScopedBulkAllocation()
{
	std::lock_guard<std::mutex> Lock(BulkMutex);
	if (--BulkScopes == 0)
	{
		::mallopt(M_TOP_PAD, DefaultGrowthBytes);
	}
}
