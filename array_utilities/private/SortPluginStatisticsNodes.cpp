/*
 * Reads arrays without changing them and reports averages, extreme positions, normalized copies,
 * nearest or farthest elements and text matches. The numeric nodes forward directly to SortPlugin
 * templates. The distance nodes pass through two local helpers that supply the measurement, while
 * the node itself supplies std::less or std::greater to choose nearest or farthest. The pattern
 * nodes loop here and ask one FPatternSearch about each element.
 */
#include "SortPluginBPLibrary.h"

#include "ArrayStatistics.h"
#include "PatternSearch.h"

#include <functional>

float USortPluginBPLibrary::AverageFloat(const TArray<float>& Array)
{
	return SortPlugin::Average(Array);
}

float USortPluginBPLibrary::AverageInteger(const TArray<int32>& Array)
{
	return SortPlugin::Average(Array);
}

int32 USortPluginBPLibrary::MaximumFloatIndex(const TArray<float>& Array)
{
	return SortPlugin::FindMaximumIndex(Array);
}

int32 USortPluginBPLibrary::MaximumIntegerIndex(const TArray<int32>& Array)
{
	return SortPlugin::FindMaximumIndex(Array);
}

int32 USortPluginBPLibrary::MinimumFloatIndex(const TArray<float>& Array)
{
	return SortPlugin::FindMinimumIndex(Array);
}

int32 USortPluginBPLibrary::MinimumIntegerIndex(const TArray<int32>& Array)
{
	return SortPlugin::FindMinimumIndex(Array);
}

TArray<float> USortPluginBPLibrary::MinMaxFloatNormalization(const TArray<float>& Array, float Min, float Max)
{
	return SortPlugin::NormalizeFloats(Array, Min, Max);
}

TArray<int32> USortPluginBPLibrary::MinMaxIntegerNormalization(const TArray<int32>& Array, int32 Min, int32 Max)
{
	return SortPlugin::NormalizeIntegers(Array, Min, Max);
}

namespace
{
	// Without an origin actor there is nothing to measure: only Index is written.
	template <typename BetterType>
	void FindActorByDistance(const TArray<AActor*>& Array, const AActor* Origin, BetterType IsBetter,
		AActor*& Best, float& Distance, int32& Index)
	{
		// Written ahead of the null check so that the early return still reports that nothing was
		// found. Best and Distance then keep whatever the caller had in them, so Index has to be
		// tested first.
		Index = INDEX_NONE;
		if (!Origin)
		{
			return;
		}
		SortPlugin::FindBestByDistance(Array, [Origin](const AActor* Element) { return Origin->GetDistanceTo(Element); },
			IsBetter, Best, Distance, Index);
	}

	template <typename BetterType>
	void FindLocationByDistance(const TArray<FVector>& Array, const FVector& Origin, BetterType IsBetter,
		FVector& Best, float& Distance, int32& Index)
	{
		// A vector origin cannot be missing, so no guard is needed. Index is not preset here
		// either: its value comes from FindBestByDistance alone.
		SortPlugin::FindBestByDistance(Array, [&Origin](const FVector& Element) { return FVector::Dist(Origin, Element); },
			IsBetter, Best, Distance, Index);
	}
}

void USortPluginBPLibrary::ClosestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Closest, float& Distance, int32& Index)
{
	// The comparison is strict, so a distance equal to the best one does not count as better.
	FindActorByDistance(Array, Origin, std::less<float>(), Closest, Distance, Index);
}

void USortPluginBPLibrary::FarthestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Farthest, float& Distance, int32& Index)
{
	FindActorByDistance(Array, Origin, std::greater<float>(), Farthest, Distance, Index);
}

void USortPluginBPLibrary::ClosestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Closest, float& Distance, int32& Index)
{
	FindLocationByDistance(Array, Origin, std::less<float>(), Closest, Distance, Index);
}

void USortPluginBPLibrary::FarthestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Farthest, float& Distance, int32& Index)
{
	FindLocationByDistance(Array, Origin, std::greater<float>(), Farthest, Distance, Index);
}

FString USortPluginBPLibrary::FilterMatch(const TArray<FString>& Array, FString Pattern, bool& bFound, int32& Index)
{
	// Built once before the loop, so the pattern is not prepared again for each element.
	const SortPlugin::FPatternSearch Search(Pattern);
	bFound = false;
	// Index doubles as the loop's counter: if the third element is the first to match, it has been
	// raised twice and leaves as 2.
	Index = 0;
	for (const FString& Element : Array)
	{
		if (Search.FindsMatchIn(Element))
		{
			bFound = true;
			return Element;
		}
		++Index;
	}
	// Replaces the counter, which by now equals Array.Num() and would look like a position. An
	// empty array arrives here directly.
	Index = INDEX_NONE;
	return FString();
}

TArray<FString> USortPluginBPLibrary::FilterMatches(const TArray<FString>& Array, FString Pattern, bool& bFound, TArray<int32>& Indexes)
{
	const SortPlugin::FPatternSearch Search(Pattern);
	TArray<FString> Matches;
	bFound = false;
	// The caller's array may hold positions from an earlier run, and the loop only appends.
	Indexes.Empty();
	for (int32 Position = 0; Position < Array.Num(); ++Position)
	{
		if (Search.FindsMatchIn(Array[Position]))
		{
			bFound = true;
			// Matches and Indexes grow together, so Matches[I] is the element at
			// Array[Indexes[I]]. Matches at positions 1 and 3 give Indexes {1, 3}.
			Matches.Add(Array[Position]);
			Indexes.Add(Position);
		}
	}
	return Matches;
}
