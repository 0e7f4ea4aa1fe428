#pragma once

#include "Containers/Array.h"
#include "SortRange.h"

#include <utility>

namespace SortPlugin
{
	// Sorts by Less when ascending and by Less with its arguments turned around when
	// descending, so every sorting node states only its ascending order.
	template <typename T, typename LessType>
	void SortInDirection(TArray<T>& Array, bool bIsAscending, LessType Less)
	{
		if (bIsAscending)
		{
			SortRange(Array.GetData(), Array.Num(), Less);
		}
		else
		{
			SortRange(Array.GetData(), Array.Num(), [&Less](const T& A, const T& B) { return Less(B, A); });
		}
	}

	// Sorts the caller's array through a private copy that is assigned back at the
	// end. A Blueprint predicate can reach the caller's array while the sort runs;
	// whatever it does to it, the sort never sees freed or resized storage.
	template <typename T, typename LessType>
	void SortThroughCopy(TArray<T>& Array, LessType Less)
	{
		TArray<T> Working(Array);
		SortRange(Working.GetData(), Working.Num(), Less);
		Array = std::move(Working);
	}

	// The elements for which Keep answers true, in order, Keep run once per element.
	// The loop walks a snapshot of the array for the same reason as SortThroughCopy.
	template <typename T, typename KeepType>
	TArray<T> FilterSnapshot(const TArray<T>& Array, KeepType Keep)
	{
		const TArray<T> Snapshot(Array);
		TArray<T> Kept;
		for (const T& Element : Snapshot)
		{
			if (Keep(Element))
			{
				Kept.Add(Element);
			}
		}
		return Kept;
	}
}
