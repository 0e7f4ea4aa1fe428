/*
 * Gives Blueprint its nodes for clamping, extracting, reversing, random filling, splitting and set
 * building, one typed function per element type because Blueprint cannot call a C++ template. Each
 * node only forwards to the SortPlugin helpers, which hold the range checks and the loops. The
 * clamp nodes come in pairs: the Ref form edits the caller's array, and the other form runs the
 * Ref form on its own copy and returns that.
 */
#include "SortPluginBPLibrary.h"

#include "ArrayEditing.h"
#include "ArrayRandom.h"
#include "StringSplitting.h"

// Array is taken by value, so the caller's array stays as it was while the copy is clamped and
// returned.
TArray<float> USortPluginBPLibrary::ClampFloat(TArray<float> Array, float Min, float Max)
{
	ClampFloatRef(Array, Min, Max);
	return Array;
}

void USortPluginBPLibrary::ClampFloatRef(TArray<float>& Array, float Min, float Max)
{
	SortPlugin::ClampFloats(Array, Min, Max);
}

// {-5, 3, 12} with Min 0 and Max 10 gives {0, 3, 10}.
TArray<int32> USortPluginBPLibrary::ClampInteger(TArray<int32> Array, int32 Min, int32 Max)
{
	ClampIntegerRef(Array, Min, Max);
	return Array;
}

void USortPluginBPLibrary::ClampIntegerRef(TArray<int32>& Array, int32 Min, int32 Max)
{
	SortPlugin::ClampIntegers(Array, Min, Max);
}

// With bOnly2D and MaxSize 2.5, (3, 4, 7) measures 5 in the plane and becomes (1.5, 2, 7).
TArray<FVector> USortPluginBPLibrary::ClampVectorSize(TArray<FVector> Array, float MinSize, float MaxSize, bool bOnly2D)
{
	ClampVectorSizeRef(Array, MinSize, MaxSize, bOnly2D);
	return Array;
}

void USortPluginBPLibrary::ClampVectorSizeRef(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D)
{
	SortPlugin::ClampVectorSizes(Array, MinSize, MaxSize, bOnly2D);
}

// Copies pointers, not actors, so the result refers to the same actors and keeps any null entries.
TArray<AActor*> USortPluginBPLibrary::ExtractActor(const TArray<AActor*>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<float> USortPluginBPLibrary::ExtractFloat(const TArray<float>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

// From {10, 20, 30, 40}, indexes 1 to 2 give {20, 30}, while 2 to 2 gives an empty array, since
// StartIndex must be below EndIndex.
TArray<int32> USortPluginBPLibrary::ExtractInteger(const TArray<int32>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<FName> USortPluginBPLibrary::ExtractName(const TArray<FName>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<UObject*> USortPluginBPLibrary::ExtractObject(const TArray<UObject*>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<FString> USortPluginBPLibrary::ExtractString(const TArray<FString>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<FVector> USortPluginBPLibrary::ExtractVector(const TArray<FVector>& Array, int32 StartIndex, int32 EndIndex)
{
	return SortPlugin::ExtractRange(Array, StartIndex, EndIndex);
}

TArray<AActor*> USortPluginBPLibrary::ReverseActor(const TArray<AActor*>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<float> USortPluginBPLibrary::ReverseFloat(const TArray<float>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<int32> USortPluginBPLibrary::ReverseInteger(const TArray<int32>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<FName> USortPluginBPLibrary::ReverseName(const TArray<FName>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<UObject*> USortPluginBPLibrary::ReverseObject(const TArray<UObject*>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<FString> USortPluginBPLibrary::ReverseString(const TArray<FString>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<FVector> USortPluginBPLibrary::ReverseVector(const TArray<FVector>& Array)
{
	return SortPlugin::Reversed(Array);
}

TArray<float> USortPluginBPLibrary::RandomFloat(int32 Size, float MinValue, float MaxValue)
{
	return SortPlugin::RandomFloats(Size, MinValue, MaxValue);
}

// For 1 to 6 the span is 6: a draw of 0.5 gives step 3 and value 4, and a draw of exactly 1 is
// held at step 5 and value 6.
TArray<int32> USortPluginBPLibrary::RandomInteger(int32 Size, int32 MinValue, int32 MaxValue)
{
	return SortPlugin::RandomIntegers(Size, MinValue, MaxValue);
}

TArray<FVector> USortPluginBPLibrary::RandomVector(int32 Size, FVector MinValue, FVector MaxValue)
{
	// The helper's draw function refers to both bounds instead of copying them; that holds because
	// all draws finish before this call returns.
	return SortPlugin::RandomVectors(Size, MinValue, MaxValue);
}

TArray<FString> USortPluginBPLibrary::SplitString(FString String, FString Separator, TEnumAsByte<ESearchCase::Type> SearchCase, bool RemoveEmptyString)
{
	return SortPlugin::SplitBySeparator(String, Separator, SearchCase, RemoveEmptyString);
}

// Pointers are compared, so an actor listed twice appears once and several null entries become
// one.
TSet<AActor*> USortPluginBPLibrary::ToActorSet(const TArray<AActor*>& Array)
{
	return SortPlugin::ToSet(Array);
}

TSet<float> USortPluginBPLibrary::ToFloatSet(const TArray<float>& Array)
{
	return SortPlugin::ToSet(Array);
}

TSet<int32> USortPluginBPLibrary::ToIntegerSet(const TArray<int32>& Array)
{
	return SortPlugin::ToSet(Array);
}

TSet<FName> USortPluginBPLibrary::ToNameSet(const TArray<FName>& Array)
{
	return SortPlugin::ToSet(Array);
}

TSet<UObject*> USortPluginBPLibrary::ToObjectSet(const TArray<UObject*>& Array)
{
	return SortPlugin::ToSet(Array);
}

// FString equality ignores case, so {"Key", "KEY"} gives one entry, spelled "KEY".
TSet<FString> USortPluginBPLibrary::ToStringSet(const TArray<FString>& Array)
{
	return SortPlugin::ToSet(Array);
}

// Vectors are equal only when all components match exactly; nearly equal ones stay separate.
TSet<FVector> USortPluginBPLibrary::ToVectorSet(const TArray<FVector>& Array)
{
	return SortPlugin::ToSet(Array);
}
