// What a host asks before it gives up on a wait: queued game-thread tasks, timers
// on the core ticker (not the tickers of services) and every module's counter.
#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "Misc/WorkInFlight.h"

#include <gtest/gtest.h>

TEST(WorkInFlightTest, CountsQueuedTasksTimersAndModuleCounters)
{
	FGameThread::TickOnce(0.0f);
	const int32 Before = WorkInFlight::CountPendingWork();

	AsyncTask(ENamedThreads::GameThread, [] {});
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before + 1);
	FGameThread::ProcessQueuedTasks();
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before);

	FTicker& Ticker = FTicker::GetCoreTicker();
	const FTicker::FDelegateHandle Service = Ticker.AddServiceTicker(FTickerDelegate::CreateLambda([](float) { return true; }));
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before);
	const FTicker::FDelegateHandle Timer = Ticker.AddTicker(FTickerDelegate::CreateLambda([](float) { return true; }), 10.0f);
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before + 1);
	Ticker.RemoveTicker(Timer);
	Ticker.RemoveTicker(Service);

	int32 Jobs = 3;
	const int32 Handle = WorkInFlight::AddCounter([&Jobs] { return Jobs; });
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before + 3);
	Jobs = 0;
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before);
	Jobs = 2;
	WorkInFlight::RemoveCounter(Handle);
	EXPECT_EQ(WorkInFlight::CountPendingWork(), Before);
}
