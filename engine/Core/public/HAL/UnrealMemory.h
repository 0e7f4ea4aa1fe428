#pragma once

#include "CoreTypes.h"
#include <cstring>

// The engine's allocator entry points. Containers relocate their elements with
// memmove (as the engine does), so element types must be trivially relocatable.
struct FMemory
{
	static void* Malloc(SIZE_T Count, uint32 Alignment = 0);
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = 0);
	static void Free(void* Original);

	static void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }
	static void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }
};

// While one lives, the allocator takes memory from the system in large steps instead of as
// it goes. For work that allocates millions of small blocks on several threads at once:
// each thread's arena would otherwise grow by a system call every few hundred blocks, and
// every such call stalls the page faults of all the threads. The memory taken ahead is
// only reserved until it is used; the step returns to the default when the last one ends.
class FScopedBulkAllocation
{
public:
	FScopedBulkAllocation();
	~FScopedBulkAllocation();
	FScopedBulkAllocation(const FScopedBulkAllocation&) = delete;
	FScopedBulkAllocation& operator=(const FScopedBulkAllocation&) = delete;
};
