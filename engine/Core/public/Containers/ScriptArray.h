#pragma once

#include "CoreTypes.h"

// Untyped dynamic array: the storage behind every TArray<T>, and what reflection
// works on when it only knows an element's size. TArray<T> has exactly this layout.
class FScriptArray
{
public:
	FScriptArray() = default;
	~FScriptArray();
	FScriptArray(const FScriptArray&) = delete;
	FScriptArray& operator=(const FScriptArray&) = delete;
	FScriptArray(FScriptArray&& Other) noexcept;
	FScriptArray& operator=(FScriptArray&& Other) noexcept;

	void* GetData() { return Data; }
	const void* GetData() const { return Data; }
	int32 Num() const { return ArrayNum; }
	int32 Max() const { return ArrayMax; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

	// Adds Count uninitialised elements at the end; returns the index of the first.
	int32 Add(int32 Count, int32 ElementSize, uint32 Alignment = 0);
	// Opens a gap of Count uninitialised elements at Index.
	void Insert(int32 Index, int32 Count, int32 ElementSize, uint32 Alignment = 0);
	// Closes the gap of Count (already destroyed) elements at Index.
	void Remove(int32 Index, int32 Count, int32 ElementSize);
	// Forgets every element (already destroyed) and keeps room for Slack.
	void Empty(int32 Slack, int32 ElementSize, uint32 Alignment = 0);
	void Reserve(int32 Number, int32 ElementSize, uint32 Alignment = 0);
	void SetNumUnsafe(int32 NewNum) { ArrayNum = NewNum; }
	void Shrink(int32 ElementSize, uint32 Alignment = 0);
	SIZE_T GetAllocatedSize(int32 ElementSize) const { return SIZE_T(ArrayMax) * SIZE_T(ElementSize); }

protected:
	void ResizeTo(int32 NewMax, int32 ElementSize, uint32 Alignment);
	void ResizeGrow(int32 ElementSize, uint32 Alignment);

	void* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};
