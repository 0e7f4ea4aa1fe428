#include "Async/Async.h"
#include "HAL/Event.h"
#include "HAL/PlatformTime.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
	constexpr uint32 GenerousWaitMs = 10000;

	// Ticks the game thread until Predicate holds or the time runs out.
	template <typename PredicateType>
	bool TickGameThreadUntil(PredicateType Predicate, double TimeoutSeconds = 10.0)
	{
		const double Deadline = FPlatformTime::Seconds() + TimeoutSeconds;
		while (!Predicate())
		{
			if (FPlatformTime::Seconds() > Deadline)
			{
				return false;
			}
			FGameThread::TickOnce(0.0f);
			std::this_thread::yield();
		}
		return true;
	}
}

TEST(ThreadingTest, AutoResetEventKeepsATriggerThatCameBeforeTheWait)
{
	FEvent Event;
	Event.Trigger();
	EXPECT_TRUE(Event.Wait(0));
	EXPECT_FALSE(Event.Wait(0)); // that trigger was used up
	Event.Trigger();
	Event.Trigger();             // triggers do not count up
	EXPECT_TRUE(Event.Wait(0));
	EXPECT_FALSE(Event.Wait(0));

	FEvent Manual(true);
	Manual.Trigger();
	EXPECT_TRUE(Manual.Wait(0));
	EXPECT_TRUE(Manual.Wait(0));
	Manual.Reset();
	EXPECT_FALSE(Manual.Wait(0));
}

// Two threads hand a turn back and forth through two events. Each side triggers
// the other's event whether or not the other already waits, so a lost wake-up
// shows as a wait that runs out.
TEST(ThreadingTest, AutoResetEventsLoseNoWakeUpBetweenThreads)
{
	constexpr int32 Rounds = 2000;
	FEvent Ping;
	FEvent Pong;
	std::atomic<int32> Answered{0};
	std::atomic<bool> bWorkerTimedOut{false};
	std::thread Worker([&] {
		for (int32 I = 0; I < Rounds; ++I)
		{
			if (!Ping.Wait(GenerousWaitMs))
			{
				bWorkerTimedOut = true;
				return;
			}
			++Answered;
			Pong.Trigger();
		}
	});
	int32 Completed = 0;
	for (; Completed < Rounds; ++Completed)
	{
		Ping.Trigger();
		if (!Pong.Wait(GenerousWaitMs))
		{
			break;
		}
	}
	if (Completed < Rounds)
	{
		Ping.Trigger(); // let a waiting worker finish its round
	}
	Worker.join();
	EXPECT_EQ(Completed, Rounds);
	EXPECT_FALSE(bWorkerTimedOut);
	EXPECT_EQ(Answered.load(), Rounds);
}

TEST(ThreadingTest, TaskQueuedFromAnotherThreadRunsOnTheGameThreadAtTheNextTick)
{
	ASSERT_TRUE(IsInGameThread());
	const std::thread::id GameThread = std::this_thread::get_id();
	auto RanOn = std::make_shared<std::thread::id>();
	auto bRan = std::make_shared<std::atomic<bool>>(false);
	FEvent Queued;

	std::thread Worker([&Queued, RanOn, bRan] {
		AsyncTask(ENamedThreads::GameThread, [RanOn, bRan] {
			*RanOn = std::this_thread::get_id();
			*bRan = true;
		});
		Queued.Trigger();
	});
	ASSERT_TRUE(Queued.Wait(GenerousWaitMs));
	Worker.join();
	EXPECT_FALSE(*bRan); // queued, not run: only the game thread's tick runs it

	FGameThread::TickOnce(0.0f);
	ASSERT_TRUE(*bRan);
	EXPECT_EQ(*RanOn, GameThread);
}

TEST(ThreadingTest, RunnableThreadsAnswerThroughTheGameThreadQueue)
{
	class FCountingRunnable : public FRunnable
	{
	public:
		explicit FCountingRunnable(std::atomic<int32>& InDelivered) : Delivered(InDelivered) {}
		uint32 Run() override
		{
			for (int32 I = 0; I < 100; ++I)
			{
				AsyncTask(ENamedThreads::GameThread, [this] {
					if (IsInGameThread())
					{
						++Delivered;
					}
				});
			}
			return 0;
		}

	private:
		std::atomic<int32>& Delivered;
	};

	std::atomic<int32> Delivered{0};
	FCountingRunnable First(Delivered);
	FCountingRunnable Second(Delivered);
	std::unique_ptr<FRunnableThread> ThreadA(FRunnableThread::Create(&First, TEXT("CountingA")));
	std::unique_ptr<FRunnableThread> ThreadB(FRunnableThread::Create(&Second, TEXT("CountingB")));
	ASSERT_TRUE(ThreadA && ThreadB);
	EXPECT_TRUE(TickGameThreadUntil([&] { return Delivered.load() == 200; }));
	ThreadA.reset();
	ThreadB.reset();
	FGameThread::TickOnce(0.0f);
	EXPECT_EQ(Delivered.load(), 200);
}
