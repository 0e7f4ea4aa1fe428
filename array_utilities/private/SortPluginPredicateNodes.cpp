/*
 * Sorts and filters arrays by asking a Blueprint delegate about the elements. Each node passes its
 * array, delegate and InvertResult to one of three local templates, which wrap the delegate in an
 * FSortDelegatePredicate and hand it to the sort or the filter loop. Every test then runs the
 * bound function once, so Blueprint code executes in the middle of the work. That is why the
 * templates differ in who owns the array being walked.
 */
#include "SortPluginBPLibrary.h"

#include "ArraySorting.h"
#include "SortDelegatePredicate.h"

namespace
{
	// The copy forms sort their own array; no Blueprint can reach it.
	template <typename T, typename DelegateType>
	TArray<T> PredicateSorted(TArray<T>&& Array, const DelegateType& PredicateFunction, bool InvertResult)
	{
		// The delegate type also picks the parameter block: the predicate derives the argument
		// type from the delegate's own signature, not from T.
		SortPlugin::SortRange(Array.GetData(), Array.Num(), SortPlugin::FSortDelegatePredicate<DelegateType>(PredicateFunction, InvertResult));
		// Array is a named rvalue reference, so the explicit move makes sure its storage is handed
		// on instead of copied.
		return std::move(Array);
	}

	// The caller's array may be reached by the predicate, so it is sorted through a copy.
	template <typename T, typename DelegateType>
	void PredicateSortInPlace(TArray<T>& Array, const DelegateType& PredicateFunction, bool InvertResult)
	{
		// The sorted copy is assigned back at the end, so whatever the predicate did to the
		// caller's array meanwhile is overwritten.
		SortPlugin::SortThroughCopy(Array, SortPlugin::FSortDelegatePredicate<DelegateType>(PredicateFunction, InvertResult));
	}

	// Elements are only read here, but the predicate can still change the caller's array, so the
	// loop walks a snapshot and the result is a new array.
	template <typename T, typename DelegateType>
	TArray<T> PredicateFiltered(const TArray<T>& Array, const DelegateType& PredicateFunction, bool InvertResult)
	{
		return SortPlugin::FilterSnapshot(Array, SortPlugin::FSortDelegatePredicate<DelegateType>(PredicateFunction, InvertResult));
	}
}

// The parameter is already a copy made for this call; moving it into the helper and out again
// avoids a second one.
TArray<AActor*> USortPluginBPLibrary::PredicateSortActor(TArray<AActor*> Array, const FActorSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortActorRef(TArray<AActor*>& Array, const FActorSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

TArray<float> USortPluginBPLibrary::PredicateSortFloat(TArray<float> Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortFloatRef(TArray<float>& Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

// With a predicate answering A < B, {2, 7, 5} gives {2, 5, 7}; with InvertResult each answer
// becomes that of A >= B and the result is {7, 5, 2}.
TArray<int32> USortPluginBPLibrary::PredicateSortInteger(TArray<int32> Array, const FIntSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortIntegerRef(TArray<int32>& Array, const FIntSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

TArray<FName> USortPluginBPLibrary::PredicateSortName(TArray<FName> Array, const FNameSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortNameRef(TArray<FName>& Array, const FNameSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

// Only the pointers change places; the objects themselves are not copied or moved.
TArray<UObject*> USortPluginBPLibrary::PredicateSortObject(TArray<UObject*> Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortObjectRef(TArray<UObject*>& Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

// Each test copies both elements into the parameter block, so for long strings the copying grows
// with the number of comparisons.
TArray<FString> USortPluginBPLibrary::PredicateSortString(TArray<FString> Array, const FStringSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortStringRef(TArray<FString>& Array, const FStringSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

TArray<FVector> USortPluginBPLibrary::PredicateSortVector(TArray<FVector> Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateSorted(std::move(Array), PredicateFunction, InvertResult);
}

void USortPluginBPLibrary::PredicateSortVectorRef(TArray<FVector>& Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortInPlace(Array, PredicateFunction, InvertResult);
}

// A delegate that is unbound, or whose object is gone, answers false for every element: the result
// is empty, or the whole array with InvertResult.
TArray<AActor*> USortPluginBPLibrary::PredicateFilterActor(const TArray<AActor*>& Array, const FActorFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

TArray<float> USortPluginBPLibrary::PredicateFilterFloat(const TArray<float>& Array, const FFloatFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

// For {1, 5, 3} and a predicate answering Value > 3, the result is {5}; with InvertResult it is
// {1, 3}, still in the original order.
TArray<int32> USortPluginBPLibrary::PredicateFilterInteger(const TArray<int32>& Array, const FIntFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

TArray<FName> USortPluginBPLibrary::PredicateFilterName(const TArray<FName>& Array, const FNameFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

// Null entries are handed to the predicate like any others, so the Blueprint function must cope
// with a null Value.
TArray<UObject*> USortPluginBPLibrary::PredicateFilterObject(const TArray<UObject*>& Array, const FObjectFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

TArray<FString> USortPluginBPLibrary::PredicateFilterString(const TArray<FString>& Array, const FStringFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}

TArray<FVector> USortPluginBPLibrary::PredicateFilterVector(const TArray<FVector>& Array, const FVectorFilterDelegate& PredicateFunction, bool InvertResult)
{
	return PredicateFiltered(Array, PredicateFunction, InvertResult);
}
