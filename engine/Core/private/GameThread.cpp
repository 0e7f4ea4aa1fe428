#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
	struct FGameThreadQueue
	{
		std::mutex Mutex;
		std::deque<std::function<void()>> Tasks;

		static FGameThreadQueue& Get()
		{
			static FGameThreadQueue Queue;
			return Queue;
		}
	};

	// Starts as the thread that runs this file's static initialisation;
	// SetCurrentThreadAsGameThread replaces it when another thread does the ticking.
	std::atomic<std::thread::id> GameThreadId{std::this_thread::get_id()};
}

struct FTicker::FHandleData
{
	FTickerDelegate Delegate;
	float Delay = 0.0f;
	double NextTime = 0.0;
	bool bRemoved = false;
	bool bService = false;
};

bool IsInGameThread()
{
	return std::this_thread::get_id() == GameThreadId.load();
}

void AsyncTask(ENamedThreads::Type Thread, std::function<void()> Function)
{
	if (!Function)
	{
		return;
	}
	if (Thread == ENamedThreads::GameThread)
	{
		FGameThreadQueue& Queue = FGameThreadQueue::Get();
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		Queue.Tasks.push_back(std::move(Function));
		return;
	}
	// Any other thread value gets a new thread of its own. It is detached, so nothing can wait for
	// it, and the function must own whatever it uses.
	std::thread(std::move(Function)).detach();
}

namespace FGameThread
{
	int32 ProcessQueuedTasks()
	{
		// Take the batch queued so far and run it without the lock held, so that
		// tasks may queue more tasks (which wait for the next tick).
		std::deque<std::function<void()>> Batch;
		{
			FGameThreadQueue& Queue = FGameThreadQueue::Get();
			std::lock_guard<std::mutex> Lock(Queue.Mutex);
			Batch.swap(Queue.Tasks);
		}
		for (std::function<void()>& Task : Batch)
		{
			Task();
		}
		return int32(Batch.size());
	}

	int32 GetNumQueuedTasks()
	{
		FGameThreadQueue& Queue = FGameThreadQueue::Get();
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		return int32(Queue.Tasks.size());
	}

	void TickOnce(float DeltaSeconds)
	{
		// Tasks run first, so a ticker sees their effects in the same tick, while a task queued by
		// a ticker waits for the next one.
		ProcessQueuedTasks();
		FTicker::GetCoreTicker().Tick(DeltaSeconds);
	}

	void SetCurrentThreadAsGameThread()
	{
		GameThreadId = std::this_thread::get_id();
	}
}

FTicker& FTicker::GetCoreTicker()
{
	static FTicker Ticker;
	return Ticker;
}

FTicker::FDelegateHandle FTicker::AddTicker(const FTickerDelegate& Delegate, float Delay)
{
	FDelegateHandle Handle = std::make_shared<FHandleData>();
	Handle->Delegate = Delegate;
	Handle->Delay = Delay;
	// With a delay of 0 the ticker is due at the next Tick.
	Handle->NextTime = FPlatformTime::Seconds() + Delay;
	Tickers.push_back(Handle);
	return Handle;
}

FTicker::FDelegateHandle FTicker::AddServiceTicker(const FTickerDelegate& Delegate, float Delay)
{
	FDelegateHandle Handle = AddTicker(Delegate, Delay);
	Handle->bService = true;
	return Handle;
}

int32 FTicker::GetNumTimers() const
{
	return int32(std::count_if(Tickers.begin(), Tickers.end(), [](const FDelegateHandle& Handle) { return !Handle->bService; }));
}

void FTicker::RemoveTicker(const FDelegateHandle& Handle)
{
	if (Handle)
	{
		Handle->bRemoved = true;
		Tickers.erase(std::remove(Tickers.begin(), Tickers.end(), Handle), Tickers.end());
	}
}

void FTicker::Tick(float DeltaSeconds)
{
	// Iterate a snapshot: a ticker may add or remove tickers while it runs.
	const std::vector<FDelegateHandle> Snapshot = Tickers;
	const double Now = FPlatformTime::Seconds();
	for (const FDelegateHandle& Handle : Snapshot)
	{
		if (Handle->bRemoved || Now < Handle->NextTime)
		{
			continue;
		}
		// Counted from now, not from the missed due time, so late ticks are not made up: with a
		// delay of 1, a ticker due at 10.0 but reached at 10.3 is next due at 11.3.
		Handle->NextTime = Now + Handle->Delay;
		if (!Handle->Delegate.IsBound() || !Handle->Delegate.Execute(DeltaSeconds))
		{
			// Handle refers to the snapshot's own copy, so it stays valid while the entry is
			// erased from Tickers.
			RemoveTicker(Handle);
		}
	}
}
