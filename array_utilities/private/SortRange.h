#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>
#include <utility>

// The one sorting routine behind every sorting node, plain and predicate alike.
//
// It is an introspective quicksort with a fixed shape: the order in which it asks
// Less(A, B), and so the final order of ties and the sequence of Blueprint predicate
// runs, is part of what the nodes promise. A standard library sort may not stand in
// for it. It stays safe with a test that contradicts itself: both scans stop at the
// ends of their range, every part is smaller than the range it came from, and a
// depth budget hands ranges that recurse too deep to a heap sort, so any answer
// pattern ends after O(Num log Num) tests with a permutation of the input.
namespace SortPlugin
{
	// One range still waiting to be sorted.
	struct FPendingRange
	{
		int64 First = 0;
		int64 Last = 0;
		uint32 DepthBudget = 0;
	};

	// Pushing the larger part and going on with the smaller keeps at most
	// log2(MAX_int32) ranges pending, so this fixed stack never overflows.
	inline constexpr int32 PendingRangeCapacity = 32;

	// Levels of partitioning allowed before a range goes to the heap sort: the
	// integer part of 2 ln(Num), worked out in single precision.
	inline uint32 SortDepthBudget(int32 Num)
	{
		return static_cast<uint32>(2.0f * logf(static_cast<float>(Num)));
	}

	// Sifts Data[Root] down the heap made of Data[0 .. Count - 1]. Between two equal
	// children the right one is taken.
	template <typename T, typename LessType>
	void SiftDown(T* Data, int64 Root, int64 Count, LessType& Less)
	{
		while (2 * Root + 1 < Count)
		{
			const int64 Left = 2 * Root + 1;
			const int64 Right = Left + 1;
			const int64 Child = (Right >= Count || Less(Data[Right], Data[Left])) ? Left : Right;
			if (!Less(Data[Root], Data[Child]))
			{
				return;
			}
			std::swap(Data[Root], Data[Child]);
			Root = Child;
		}
	}

	template <typename T, typename LessType>
	void HeapSortRange(T* Data, int64 Count, LessType& Less)
	{
		for (int64 Root = (Count - 2) / 2; Root >= 0; --Root)
		{
			SiftDown(Data, Root, Count, Less);
		}
		for (int64 End = Count - 1; End >= 1; --End)
		{
			std::swap(Data[0], Data[End]);
			if (End > 1)
			{
				SiftDown(Data, 0, End, Less);
			}
		}
	}

	// Selection from the top: the first of several equally greatest elements is the
	// one moved to the end.
	template <typename T, typename LessType>
	void SelectionSortRange(T* Data, int64 First, int64 Last, LessType& Less)
	{
		for (; Last > First; --Last)
		{
			int64 Greatest = First;
			for (int64 Index = First + 1; Index <= Last; ++Index)
			{
				if (Less(Data[Greatest], Data[Index]))
				{
					Greatest = Index;
				}
			}
			std::swap(Data[Greatest], Data[Last]);
		}
	}

	// The pivot stays at First while the range is scanned. Scalars are read from a
	// local copy, which spares a reload after every exchange; everything else is
	// tested in place, so nothing is copied or allocated.
	template <typename T>
	using PivotType = std::conditional_t<std::is_scalar_v<T>, const T, const T&>;

	// Ranges this short are finished by selection rather than partitioned further.
	inline constexpr int64 SelectionSortMaxCount = 8;

	// Sorts Data[0 .. Num - 1] in place so that no element is followed by one that is
	// Less than it. Allocates nothing; Less is called with references into Data, or
	// with the local copy of a scalar pivot.
	template <typename T, typename LessType>
	void SortRange(T* Data, int32 Num, LessType&& Less)
	{
		if (Num < 2)
		{
			return;
		}

		FPendingRange Pending[PendingRangeCapacity] = {};
		int32 PendingCount = 0;
		Pending[PendingCount++] = FPendingRange{0, Num - 1, SortDepthBudget(Num)};

		while (PendingCount > 0)
		{
			FPendingRange Current = Pending[--PendingCount];
			int64 First = Current.First;
			int64 Last = Current.Last;
			uint32 Depth = Current.DepthBudget;

			for (;;)
			{
				const int64 Count = Last - First + 1;
				if (Depth == 0)
				{
					HeapSortRange(Data + First, Count, Less);
					break;
				}
				if (Count <= SelectionSortMaxCount)
				{
					SelectionSortRange(Data, First, Last, Less);
					break;
				}

				// The middle element becomes the pivot and stays at First during the scans.
				std::swap(Data[First + Count / 2], Data[First]);
				const PivotType<T> Pivot = Data[First];
				int64 Low = First;
				int64 High = Last + 1;
				for (;;)
				{
					do
					{
						++Low;
					} while (Low <= Last && !Less(Pivot, Data[Low]));
					do
					{
						--High;
					} while (High > First && !Less(Data[High], Pivot));
					if (Low > High)
					{
						break;
					}
					std::swap(Data[Low], Data[High]);
				}
				std::swap(Data[First], Data[High]);
				--Depth;

				// Left part [First, High - 1], right part [Low, Last]; whatever lies
				// between them is already in place. Park the larger part, go on with
				// the smaller one.
				const bool bLeftHasTwo = First + 1 < High;
				const bool bRightHasTwo = Last > Low;
				if (High - 1 - First >= Last - Low)
				{
					if (bLeftHasTwo)
					{
						check(PendingCount < PendingRangeCapacity);
						Pending[PendingCount++] = FPendingRange{First, High - 1, Depth};
					}
					if (!bRightHasTwo)
					{
						break;
					}
					First = Low;
				}
				else
				{
					if (bRightHasTwo)
					{
						check(PendingCount < PendingRangeCapacity);
						Pending[PendingCount++] = FPendingRange{Low, Last, Depth};
					}
					if (!bLeftHasTwo)
					{
						break;
					}
					Last = High - 1;
				}
			}
		}
	}
}
