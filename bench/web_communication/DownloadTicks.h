#pragma once

#include "Async/Async.h"
#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <thread>

// Engine ticks of one download: the longest while bytes arrived, the one that ended the
// transfer (its completion handler puts the body where it goes), and the longest after
// it (the event's broadcast).
struct FDownloadTicks
{
	double LongestWhileReceiving = 0.0;
	double Completion = 0.0;
	double AfterCompletion = 0.0;
};

// Ticks the engine as its loop does, a frame's pause between ticks, until Done() or
// TimeoutSeconds; Receiving() tells whether the transfer still runs. False on the timeout.
template <typename FDone, typename FReceiving>
bool TickDownload(FDone Done, FReceiving Receiving, FDownloadTicks& Ticks, double TimeoutSeconds = 600.0)
{
	const auto Start = FBenchClock::now();
	auto LastTick = Start;
	bool bEnded = false;
	while (!Done())
	{
		if (Seconds(FBenchClock::now() - Start) > TimeoutSeconds)
		{
			return false;
		}
		const bool bWasReceiving = Receiving();
		const auto TickStart = FBenchClock::now();
		FGameThread::TickOnce(float(Seconds(TickStart - LastTick)));
		LastTick = FBenchClock::now();
		const double Tick = Seconds(LastTick - TickStart);
		const bool bEndsNow = bWasReceiving && !Receiving() && !bEnded;
		bEnded = bEnded || bEndsNow;
		double& Slot = bEndsNow ? Ticks.Completion : bEnded ? Ticks.AfterCompletion : Ticks.LongestWhileReceiving;
		Slot = std::max(Slot, Tick);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}
