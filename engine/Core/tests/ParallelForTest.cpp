#include "Async/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelForTest, RunsEveryIndexOnceAndReturnsAfterTheLast)
{
	for (const int32 Num : {0, 1, 2, 7, 1000})
	{
		// Plain writes from the calls, read after the return: the return orders them.
		std::vector<int32> Runs(size_t(Num), 0);
		std::mutex ThreadsMutex;
		std::set<std::thread::id> Threads;
		ParallelFor(Num, [&](int32 Index) {
			++Runs[size_t(Index)];
			std::lock_guard<std::mutex> Lock(ThreadsMutex);
			Threads.insert(std::this_thread::get_id());
		});
		EXPECT_EQ(Runs, std::vector<int32>(size_t(Num), 1)) << Num;
		EXPECT_LE(Threads.size(), 8u) << Num;
		if (Num == 1)
		{
			EXPECT_EQ(Threads, std::set<std::thread::id>{std::this_thread::get_id()}) << "a single index runs on the calling thread";
		}
	}
}

TEST(ParallelForTest, CallingThreadTakesPart)
{
	// Every call waits until the calling thread has run one, so the calling thread must take
	// work rather than only wait for the helpers.
	std::atomic<bool> bCallerRan{false};
	const std::thread::id Caller = std::this_thread::get_id();
	ParallelFor(64, [&](int32) {
		if (std::this_thread::get_id() == Caller)
		{
			bCallerRan = true;
		}
		while (!bCallerRan)
		{
			std::this_thread::yield();
		}
	});
	EXPECT_TRUE(bCallerRan);
}

TEST(ParallelForTest, ThrowingCallsLeaveTheOthersToRunAndRethrowOnTheCaller)
{
	constexpr int32 Num = 200;
	std::vector<std::atomic<int32>> Runs(Num);
	try
	{
		ParallelFor(Num, [&](int32 Index) {
			++Runs[size_t(Index)];
			if (Index % 10 == 3)
			{
				throw std::runtime_error("index " + std::to_string(Index));
			}
		});
		ADD_FAILURE() << "nothing was rethrown";
	}
	catch (const std::runtime_error& Error)
	{
		EXPECT_EQ(std::string(Error.what()).rfind("index ", 0), 0u) << Error.what();
	}
	for (int32 Index = 0; Index < Num; ++Index)
	{
		EXPECT_EQ(Runs[size_t(Index)].load(), 1) << Index;
	}
}
