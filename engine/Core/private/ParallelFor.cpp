#include "Async/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	// The machine is shared with other work: a few cores speed up the large jobs this is
	// for (mostly first-touching fresh memory) without taking the machine over.
	constexpr int32 MaxThreads = 8;

	int32 ThreadCountFor(int32 Num)
	{
		const int32 Cores = int32(std::max(1u, std::thread::hardware_concurrency()));
		return std::min({Num, Cores, MaxThreads});
	}

	// The indices still to run, handed out one at a time, and the first failure.
	class FParallelWork
	{
	public:
		FParallelWork(int32 InNum, const std::function<void(int32)>& InBody)
			: Num(InNum)
			, Body(InBody)
		{
		}

		void RunUntilTaken() noexcept
		{
			for (int32 Index = Next.fetch_add(1, std::memory_order_relaxed); Index < Num; Index = Next.fetch_add(1, std::memory_order_relaxed))
			{
				try
				{
					Body(Index);
				}
				catch (...)
				{
					std::lock_guard<std::mutex> Lock(FailureMutex);
					if (!Failure)
					{
						Failure = std::current_exception();
					}
				}
			}
		}

		void RethrowFailure() const
		{
			if (Failure)
			{
				std::rethrow_exception(Failure);
			}
		}

	private:
		const int32 Num;
		const std::function<void(int32)>& Body;
		std::atomic<int32> Next{0};
		std::mutex FailureMutex;
		std::exception_ptr Failure;
	};
}

void ParallelFor(int32 Num, const std::function<void(int32)>& Body)
{
	FParallelWork Work(Num, Body);
	std::vector<std::thread> Helpers;
	try
	{
		const int32 ThreadCount = ThreadCountFor(Num);
		Helpers.reserve(size_t(std::max(ThreadCount - 1, 0)));
		for (int32 Helper = 1; Helper < ThreadCount; ++Helper)
		{
			Helpers.emplace_back([&Work] { Work.RunUntilTaken(); });
		}
	}
	catch (const std::exception&)
	{
		// No more threads to be had: those started and this one share the work.
	}
	Work.RunUntilTaken();
	for (std::thread& Helper : Helpers)
	{
		Helper.join();
	}
	// The helpers' joins order their writes (and the failure) before what follows.
	Work.RethrowFailure();
}
