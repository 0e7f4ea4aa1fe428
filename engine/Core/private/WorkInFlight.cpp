#include "Misc/WorkInFlight.h"

#include "Async/Async.h"
#include "Containers/Ticker.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
	struct FCounters
	{
		std::mutex Mutex;
		std::vector<std::pair<int32, WorkInFlight::FCounter>> Entries;
		int32 LastHandle = 0;

		static FCounters& Get()
		{
			static FCounters Counters;
			return Counters;
		}
	};
}

namespace WorkInFlight
{
	int32 AddCounter(FCounter Counter)
	{
		FCounters& Counters = FCounters::Get();
		std::lock_guard<std::mutex> Lock(Counters.Mutex);
		Counters.Entries.emplace_back(++Counters.LastHandle, std::move(Counter));
		return Counters.LastHandle;
	}

	void RemoveCounter(int32 Handle)
	{
		FCounters& Counters = FCounters::Get();
		std::lock_guard<std::mutex> Lock(Counters.Mutex);
		std::erase_if(Counters.Entries, [Handle](const auto& Entry) { return Entry.first == Handle; });
	}

	int32 CountPendingWork()
	{
		int32 Pending = FGameThread::GetNumQueuedTasks() + FTicker::GetCoreTicker().GetNumTimers();
		// A copy, so that a counter may add or remove counters.
		std::vector<FCounter> Snapshot;
		{
			FCounters& Counters = FCounters::Get();
			std::lock_guard<std::mutex> Lock(Counters.Mutex);
			for (const auto& Entry : Counters.Entries)
			{
				Snapshot.push_back(Entry.second);
			}
		}
		for (const FCounter& Counter : Snapshot)
		{
			Pending += Counter();
		}
		return Pending;
	}
}
