#pragma once

#include "Async/Async.h"
#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <thread>

// Engine ticks of one download: the longest while bytes arrived, the longest that ended
// a transfer (its completion handler puts the body where it goes; a chained download has
// one per piece), and the longest after the last (the event's broadcast).
struct FDownloadTicks
{
	double LongestWhileReceiving = 0.0;
	double Completion = 0.0;
	double AfterCompletion = 0.0;
};

// Ticks the engine as its loop does, a frame's pause between ticks, until Done() or
// TimeoutSeconds; Receiving() tells whether the download still runs, PieceEnded() whether
// the tick just run ended one transfer of a chain. False on the timeout.
template <typename FDone, typename FReceiving, typename FPieceEnded>
bool TickDownload(FDone Done, FReceiving Receiving, FPieceEnded PieceEnded, FDownloadTicks& Ticks, double TimeoutSeconds = 600.0)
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
		const bool bEndsNow = (bWasReceiving && !Receiving() && !bEnded) || PieceEnded();
		bEnded = bEnded || (bWasReceiving && !Receiving());
		double& Slot = bEndsNow ? Ticks.Completion : bEnded ? Ticks.AfterCompletion : Ticks.LongestWhileReceiving;
		Slot = std::max(Slot, Tick);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

template <typename FDone, typename FReceiving>
bool TickDownload(FDone Done, FReceiving Receiving, FDownloadTicks& Ticks, double TimeoutSeconds = 600.0)
{
	return TickDownload(Done, Receiving, [] { return false; }, Ticks, TimeoutSeconds);
}
