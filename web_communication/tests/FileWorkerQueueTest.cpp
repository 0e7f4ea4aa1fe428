// The workers' single-producer single-consumer queue and their wake-up, under threads.
// Run with the thread sanitizer, these tests show the publication of each job and the
// wake-up free of races; run plainly, that no job is lost, reordered or left waiting.
#include "FileWorker.h"
#include "LockFreeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// A payload whose every byte the consumer reads: a job published before it was whole
	// shows as a wrong text (and as a race to the sanitizer).
	std::string PayloadOf(int Index)
	{
		return std::to_string(Index) + std::string(size_t(Index % 61), char('a' + Index % 26));
	}

	// A worker that records what it processed and lets a test wait for a count.
	class FRecordingWorker final : public TFileWorker<std::string>
	{
	public:
		FRecordingWorker() { Start(TEXT("FRecordingWorker")); }

		bool WaitForCount(size_t Count, std::chrono::seconds Timeout)
		{
			std::unique_lock Lock(Mutex);
			return Processed.wait_for(Lock, Timeout, [&] { return Seen.size() >= Count; });
		}
		std::vector<std::string> GetSeen()
		{
			std::lock_guard Lock(Mutex);
			return Seen;
		}

	private:
		void Process(std::string& Job) override
		{
			std::lock_guard Lock(Mutex);
			Seen.push_back(std::move(Job));
			Processed.notify_all();
		}

		std::mutex Mutex;
		std::condition_variable Processed;
		std::vector<std::string> Seen;
	};
}

TEST(LockFreeQueueTest, KeepsOrderAndMovesItemsOut)
{
	TLockFreeQueue<std::unique_ptr<int>> Queue;
	std::unique_ptr<int> Out;
	EXPECT_TRUE(Queue.IsEmpty());
	EXPECT_FALSE(Queue.Dequeue(Out));
	for (int Value = 0; Value < 5; ++Value)
	{
		Queue.Enqueue(std::make_unique<int>(Value));
	}
	EXPECT_FALSE(Queue.IsEmpty());
	for (int Value = 0; Value < 3; ++Value)
	{
		ASSERT_TRUE(Queue.Dequeue(Out));
		EXPECT_EQ(*Out, Value);
	}
	// Items still queued when the queue goes are freed with it (the sanitizers watch).
	Queue.Enqueue(std::make_unique<int>(5));
}

TEST(LockFreeQueueTest, OneProducerAndOneConsumerLoseAndReorderNothing)
{
	constexpr int Count = 200000;
	TLockFreeQueue<std::string> Queue;
	std::thread Producer([&Queue] {
		for (int Index = 0; Index < Count; ++Index)
		{
			Queue.Enqueue(PayloadOf(Index));
			if (Index % 1000 == 0)
			{
				std::this_thread::yield();
			}
		}
	});
	int Next = 0;
	int Mismatches = 0;
	std::string Item;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	while (Next < Count && std::chrono::steady_clock::now() < Deadline)
	{
		if (Queue.Dequeue(Item))
		{
			Mismatches += Item == PayloadOf(Next) ? 0 : 1;
			++Next;
		}
	}
	Producer.join();
	EXPECT_EQ(Next, Count);
	EXPECT_EQ(Mismatches, 0);
	EXPECT_TRUE(Queue.IsEmpty());
}

TEST(FileWorkerTest, EveryJobIsProcessedInOrderAndNoWakeUpIsLost)
{
	FRecordingWorker& Worker = *new FRecordingWorker(); // never destroyed, as the module's workers
	std::vector<std::string> Expected;
	// Rounds that each wait until the worker is idle again, so it goes to sleep and must be
	// woken many times, with bursts of one and of many jobs, queued at once or in dribbles.
	for (int Round = 0; Round < 2000; ++Round)
	{
		const int Burst = Round % 7 == 0 ? 50 : 1 + Round % 3;
		for (int Job = 0; Job < Burst; ++Job)
		{
			Expected.push_back(PayloadOf(int(Expected.size())));
			Worker.AddJob(Expected.back());
			if (Round % 5 == 0)
			{
				std::this_thread::yield();
			}
		}
		ASSERT_TRUE(Worker.WaitForCount(Expected.size(), std::chrono::seconds(30))) << "a wake-up was lost in round " << Round;
	}
	EXPECT_EQ(Worker.GetSeen(), Expected);
}
