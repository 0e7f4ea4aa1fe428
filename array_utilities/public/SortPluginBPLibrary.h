/*
 * Declares the array operations that Blueprint graphs can call, all of them static, so no library
 * object has to be created or kept. Blueprint functions can be neither templated nor overloaded,
 * which is why an operation is declared again for each element type, with the type in its name.
 * The plain sorting functions run their Ref partners on a copy, and the Ref functions pass a
 * comparison to shared code in the SortPlugin namespace. Results beyond the return value leave
 * through non-const reference parameters, which Blueprint shows as output pins.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "SortPluginDelegates.h"

// Blueprint nodes that sort, filter, search, change and build arrays.
//
// Nodes that change an array come in two forms: the plain form takes the array by
// value and returns the changed copy, the form ending in Ref changes the caller's
// array in place. Nodes that only read an array take it by constant reference.
// No node reports an error: empty arrays, null references and bad bounds give the
// neutral results each node documents.
UCLASS()
class USortPluginBPLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(USortPluginBPLibrary, UBlueprintFunctionLibrary)

public:
	// Sorting. Actors and vectors sort by their distance to Actor or Origin.
	UFUNCTION(BlueprintCallable) static TArray<AActor*> SortActor(TArray<AActor*> Array, AActor* const& Actor, bool bIsAscending);
	// UPARAM(ref) makes Array an input pin bound to the caller's variable; without it Blueprint
	// would treat the non-const reference as an output. A null Actor leaves the array untouched.
	// Actors at equal distance tie, and the shared routine is not stable: it exchanges the two
	// elements of a tied pair.
	UFUNCTION(BlueprintCallable) static void SortActorRef(UPARAM(ref) TArray<AActor*>& Array, AActor* const& Actor, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static TArray<float> SortFloat(TArray<float> Array, bool bIsAscending);
	// The comparison is a plain less-than, which is false both ways for NaN. An array that holds
	// NaN keeps all its elements but has no dependable order.
	UFUNCTION(BlueprintCallable) static void SortFloatRef(UPARAM(ref) TArray<float>& Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static TArray<int32> SortInteger(TArray<int32> Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static void SortIntegerRef(UPARAM(ref) TArray<int32>& Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static TArray<FName> SortName(TArray<FName> Array, bool bIsAscending);
	// The order comes from SortPlugin::FNameLess rather than from a comparison written in the
	// node, so that functor is the place to look for how names rank.
	UFUNCTION(BlueprintCallable) static void SortNameRef(UPARAM(ref) TArray<FName>& Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static TArray<FString> SortString(TArray<FString> Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static void SortStringRef(UPARAM(ref) TArray<FString>& Array, bool bIsAscending);
	UFUNCTION(BlueprintCallable) static TArray<FVector> SortVector(TArray<FVector> Array, FVector Origin, bool bIsAscending);
	// Only the distance to Origin counts, so vectors pointing in different directions tie when
	// they are equally far away. Origin is passed by value and stays fixed while the elements
	// move.
	UFUNCTION(BlueprintCallable) static void SortVectorRef(UPARAM(ref) TArray<FVector>& Array, FVector Origin, bool bIsAscending);

	// Predicate sorting: PredicateFunction answers whether A comes before B.
	UFUNCTION(BlueprintCallable) static TArray<AActor*> PredicateSortActor(TArray<AActor*> Array, const FActorSortDelegate& PredicateFunction, bool InvertResult);
	// The predicate should be a strict comparison that answers false for equal elements. One that
	// contradicts itself still ends with a permutation of the input, because the shared routine
	// bounds its scans and its depth, but the resulting order then means little.
	UFUNCTION(BlueprintCallable) static void PredicateSortActorRef(UPARAM(ref) TArray<AActor*>& Array, const FActorSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<float> PredicateSortFloat(TArray<float> Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult);
	// The number of predicate runs grows with the array. The shared routine finishes ranges of up
	// to 8 elements by selection, so 3 elements take 2 + 1 = 3 tests and 8 elements take 28. Fewer
	// than two elements need none.
	UFUNCTION(BlueprintCallable) static void PredicateSortFloatRef(UPARAM(ref) TArray<float>& Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<int32> PredicateSortInteger(TArray<int32> Array, const FIntSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static void PredicateSortIntegerRef(UPARAM(ref) TArray<int32>& Array, const FIntSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FName> PredicateSortName(TArray<FName> Array, const FNameSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static void PredicateSortNameRef(UPARAM(ref) TArray<FName>& Array, const FNameSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<UObject*> PredicateSortObject(TArray<UObject*> Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult);
	// The shared routine works through a raw pointer to the elements, so their storage must stay
	// in place while predicates run. A predicate should not add elements to the array being sorted
	// or remove them from it.
	UFUNCTION(BlueprintCallable) static void PredicateSortObjectRef(UPARAM(ref) TArray<UObject*>& Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FString> PredicateSortString(TArray<FString> Array, const FStringSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static void PredicateSortStringRef(UPARAM(ref) TArray<FString>& Array, const FStringSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FVector> PredicateSortVector(TArray<FVector> Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static void PredicateSortVectorRef(UPARAM(ref) TArray<FVector>& Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult);

	// Predicate filtering: the elements for which PredicateFunction answers true.
	UFUNCTION(BlueprintCallable) static TArray<AActor*> PredicateFilterActor(const TArray<AActor*>& Array, const FActorFilterDelegate& PredicateFunction, bool InvertResult);
	// The filters have no Ref form: the source is constant and the kept elements come back in an
	// array of their own. A position in the result is therefore not a position in the source.
	UFUNCTION(BlueprintCallable) static TArray<float> PredicateFilterFloat(const TArray<float>& Array, const FFloatFilterDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<int32> PredicateFilterInteger(const TArray<int32>& Array, const FIntFilterDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FName> PredicateFilterName(const TArray<FName>& Array, const FNameFilterDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<UObject*> PredicateFilterObject(const TArray<UObject*>& Array, const FObjectFilterDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FString> PredicateFilterString(const TArray<FString>& Array, const FStringFilterDelegate& PredicateFunction, bool InvertResult);
	UFUNCTION(BlueprintCallable) static TArray<FVector> PredicateFilterVector(const TArray<FVector>& Array, const FVectorFilterDelegate& PredicateFunction, bool InvertResult);

	// Statistics and search.
	UFUNCTION(BlueprintCallable) static float AverageFloat(const TArray<float>& Array);
	// The result is a float even for integers, so a fractional mean can be expressed. A float
	// carries 24 significant bits, so means beyond 16777216 may come back rounded.
	UFUNCTION(BlueprintCallable) static float AverageInteger(const TArray<int32>& Array);
	// The extreme-value nodes return a position, not the value. The caller reads the value from
	// the same array, and the position is good only until that array is reordered or resized.
	UFUNCTION(BlueprintCallable) static int32 MaximumFloatIndex(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable) static int32 MaximumIntegerIndex(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable) static int32 MinimumFloatIndex(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable) static int32 MinimumIntegerIndex(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable) static TArray<float> MinMaxFloatNormalization(const TArray<float>& Array, float Min, float Max);
	UFUNCTION(BlueprintCallable) static TArray<int32> MinMaxIntegerNormalization(const TArray<int32>& Array, int32 Min, int32 Max);
	// With a null Origin only Index is written, as INDEX_NONE, and Closest and Distance keep their
	// earlier contents. Callers should test Index before they use the other two.
	UFUNCTION(BlueprintCallable) static void ClosestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Closest, float& Distance, int32& Index);
	UFUNCTION(BlueprintCallable) static void FarthestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Farthest, float& Distance, int32& Index);
	// Origin is a value, so the null case of the actor nodes does not arise. The result is the
	// element itself, its distance and its position, taken from a single search.
	UFUNCTION(BlueprintCallable) static void ClosestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Closest, float& Distance, int32& Index);
	UFUNCTION(BlueprintCallable) static void FarthestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Farthest, float& Distance, int32& Index);
	// Stops at the first element in which Pattern is found. Without a match it returns an empty
	// string, bFound is false and Index is INDEX_NONE. bFound is needed because a matching element
	// may itself be empty.
	UFUNCTION(BlueprintCallable) static FString FilterMatch(const TArray<FString>& Array, FString Pattern, bool& bFound, int32& Index);
	// Returns every matching element in source order, with its source position at the same place
	// in Indexes. Earlier contents of Indexes are discarded, so without a match both arrays are
	// empty and bFound is false.
	UFUNCTION(BlueprintCallable) static TArray<FString> FilterMatches(const TArray<FString>& Array, FString Pattern, bool& bFound, TArray<int32>& Indexes);

	// Clamping.
	UFUNCTION(BlueprintCallable) static TArray<float> ClampFloat(TArray<float> Array, float Min, float Max);
	UFUNCTION(BlueprintCallable) static void ClampFloatRef(UPARAM(ref) TArray<float>& Array, float Min, float Max);
	UFUNCTION(BlueprintCallable) static TArray<int32> ClampInteger(TArray<int32> Array, int32 Min, int32 Max);
	UFUNCTION(BlueprintCallable) static void ClampIntegerRef(UPARAM(ref) TArray<int32>& Array, int32 Min, int32 Max);
	UFUNCTION(BlueprintCallable) static TArray<FVector> ClampVectorSize(TArray<FVector> Array, float MinSize, float MaxSize, bool bOnly2D);
	UFUNCTION(BlueprintCallable) static void ClampVectorSizeRef(UPARAM(ref) TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D);

	// Range extraction: elements StartIndex to EndIndex, both included.
	UFUNCTION(BlueprintCallable) static TArray<AActor*> ExtractActor(const TArray<AActor*>& Array, int32 StartIndex, int32 EndIndex);
	// With valid bounds the result has EndIndex - StartIndex + 1 elements: 2 to 4 gives three, and
	// equal bounds give one. Code used to half-open ranges has to pass one less as its end.
	UFUNCTION(BlueprintCallable) static TArray<float> ExtractFloat(const TArray<float>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable) static TArray<int32> ExtractInteger(const TArray<int32>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable) static TArray<FName> ExtractName(const TArray<FName>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable) static TArray<UObject*> ExtractObject(const TArray<UObject*>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable) static TArray<FString> ExtractString(const TArray<FString>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable) static TArray<FVector> ExtractVector(const TArray<FVector>& Array, int32 StartIndex, int32 EndIndex);

	// Reversal.
	UFUNCTION(BlueprintCallable) static TArray<AActor*> ReverseActor(const TArray<AActor*>& Array);
	// The reversal nodes return a new array and have no Ref form, so a caller that wants its own
	// array reversed assigns the result back.
	UFUNCTION(BlueprintCallable) static TArray<float> ReverseFloat(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable) static TArray<int32> ReverseInteger(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable) static TArray<FName> ReverseName(const TArray<FName>& Array);
	UFUNCTION(BlueprintCallable) static TArray<UObject*> ReverseObject(const TArray<UObject*>& Array);
	UFUNCTION(BlueprintCallable) static TArray<FString> ReverseString(const TArray<FString>& Array);
	UFUNCTION(BlueprintCallable) static TArray<FVector> ReverseVector(const TArray<FVector>& Array);

	// Random arrays from the C runtime's generator, which this module never seeds.
	UFUNCTION(BlueprintPure) static TArray<float> RandomFloat(int32 Size, float MinValue, float MaxValue);
	// Pure nodes have no execution pin and are evaluated again for each executed node that reads
	// them. Two readers of one random node can thus receive different arrays, so store the result
	// in a variable when both must see the same values.
	UFUNCTION(BlueprintPure) static TArray<int32> RandomInteger(int32 Size, int32 MinValue, int32 MaxValue);
	UFUNCTION(BlueprintPure) static TArray<FVector> RandomVector(int32 Size, FVector MinValue, FVector MaxValue);

	// SplitBySeparator defines the pieces: "a,,b" split at "," gives "a", "" and "b", or just "a"
	// and "b" when empty pieces are removed. An empty separator leaves the text whole. TEnumAsByte
	// is what lets the old-style ESearchCase::Type enum serve as a Blueprint parameter.
	UFUNCTION(BlueprintPure) static TArray<FString> SplitString(FString String, FString Separator, TEnumAsByte<ESearchCase::Type> SearchCase, bool RemoveEmptyString);

	// Conversion to sets: each distinct value once, in order of first appearance.
	UFUNCTION(BlueprintCallable) static TSet<AActor*> ToActorSet(const TArray<AActor*>& Array);
	// A TSet<float> compares its keys exactly, with no tolerance, so two results that differ only
	// by rounding remain separate entries. Once duplicates have merged, the set is smaller than
	// the array and positions no longer correspond.
	UFUNCTION(BlueprintCallable) static TSet<float> ToFloatSet(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable) static TSet<int32> ToIntegerSet(const TArray<int32>& Array);
	// FName equality ignores case, so names that differ only in case share one entry.
	UFUNCTION(BlueprintCallable) static TSet<FName> ToNameSet(const TArray<FName>& Array);
	// Objects are told apart by pointer, not by content: two objects with identical properties
	// remain two entries.
	UFUNCTION(BlueprintCallable) static TSet<UObject*> ToObjectSet(const TArray<UObject*>& Array);
	// The default key rules of TSet compare FString without regard to case, so "Red" and "red"
	// become one entry. Text that must stay case-sensitive cannot be kept apart in this set.
	UFUNCTION(BlueprintCallable) static TSet<FString> ToStringSet(const TArray<FString>& Array);
	// Vectors merge only when all three components are exactly equal; nearly equal positions stay
	// separate.
	UFUNCTION(BlueprintCallable) static TSet<FVector> ToVectorSet(const TArray<FVector>& Array);
};
