/*
 * Orders arrays of six element types through pairs of functions. The plain function owns a
 * by-value copy of the caller's array, runs its Ref partner on that copy and returns it, so an
 * ordering is decided in the Ref function alone. There a comparison and the direction flag go to
 * SortInDirection, which does the actual sorting.
 */
#include "SortPluginBPLibrary.h"

#include "ArraySorting.h"
#include "ElementOrder.h"

TArray<AActor*> USortPluginBPLibrary::SortActor(TArray<AActor*> Array, AActor* const& Actor, bool bIsAscending)
{
	SortActorRef(Array, Actor, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortActorRef(TArray<AActor*>& Array, AActor* const& Actor, bool bIsAscending)
{
	// A null Actor leaves the array in its given order, since there is no point to measure from.
	if (!Actor)
	{
		return;
	}
	// Actor is a reference and may refer to an element of Array itself, whose slot the sort can
	// overwrite. The copied pointer keeps every comparison measuring from the same actor.
	const AActor* const Origin = Actor;
	// A null element stands at distance 0.
	SortPlugin::SortInDirection(Array, bIsAscending, [Origin](const AActor* A, const AActor* B)
	{
		return Origin->GetDistanceTo(A) < Origin->GetDistanceTo(B);
	});
}

TArray<float> USortPluginBPLibrary::SortFloat(TArray<float> Array, bool bIsAscending)
{
	SortFloatRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortFloatRef(TArray<float>& Array, bool bIsAscending)
{
	SortPlugin::SortInDirection(Array, bIsAscending, [](float A, float B) { return A < B; });
}

TArray<int32> USortPluginBPLibrary::SortInteger(TArray<int32> Array, bool bIsAscending)
{
	SortIntegerRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortIntegerRef(TArray<int32>& Array, bool bIsAscending)
{
	SortPlugin::SortInDirection(Array, bIsAscending, [](int32 A, int32 B) { return A < B; });
}

TArray<FName> USortPluginBPLibrary::SortName(TArray<FName> Array, bool bIsAscending)
{
	SortNameRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortNameRef(TArray<FName>& Array, bool bIsAscending)
{
	SortPlugin::SortInDirection(Array, bIsAscending, SortPlugin::FNameLess());
}

TArray<FString> USortPluginBPLibrary::SortString(TArray<FString> Array, bool bIsAscending)
{
	SortStringRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortStringRef(TArray<FString>& Array, bool bIsAscending)
{
	SortPlugin::SortInDirection(Array, bIsAscending, SortPlugin::FStringLess());
}

TArray<FVector> USortPluginBPLibrary::SortVector(TArray<FVector> Array, FVector Origin, bool bIsAscending)
{
	SortVectorRef(Array, Origin, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortVectorRef(TArray<FVector>& Array, FVector Origin, bool bIsAscending)
{
	SortPlugin::SortInDirection(Array, bIsAscending, [&Origin](const FVector& A, const FVector& B)
	{
		// With Origin (0,0,0), the vector (0,0,2) lies at 2 and (3,4,0) at 5, so the first is the
		// lesser. Vectors at equal distance tie, whatever their direction.
		return FVector::Dist(Origin, A) < FVector::Dist(Origin, B);
	});
}
