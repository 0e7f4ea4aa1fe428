#include "Testing/GameThreadPump.h"

#include "Async/Async.h"
#include "HAL/PlatformTime.h"

#include <chrono>
#include <thread>

bool PumpUntil(const std::function<bool()>& Predicate, double TimeoutSeconds)
{
	const double Start = FPlatformTime::Seconds();
	double LastTick = Start;
	while (!Predicate())
	{
		const double Now = FPlatformTime::Seconds();
		if (Now - Start > TimeoutSeconds)
		{
			return false;
		}
		FGameThread::TickOnce(float(Now - LastTick));
		LastTick = Now;
		if (!Predicate())
		{
			// Give the worker threads a moment before the next frame, like a frame would.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
	return true;
}
