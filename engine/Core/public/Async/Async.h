#pragma once

#include "Async/TaskGraphInterfaces.h"

#include <functional>

using TUniqueFunctionVoid = std::function<void()>;

// Queues Function to run on the given thread. For the game thread it runs at the
// next engine tick, in the order queued; other named threads run it on a fresh
// background thread.
void AsyncTask(ENamedThreads::Type Thread, std::function<void()> Function);

namespace FGameThread
{
	// Runs every task queued for the game thread so far (and those they queue in
	// turn are left for the next call), then ticks the core ticker. The engine
	// loop calls this once per frame; tests pump it.
	void TickOnce(float DeltaSeconds);
	// Runs queued game-thread tasks only; returns how many ran.
	int32 ProcessQueuedTasks();
	// How many tasks wait for the game thread's next turn; callable from any thread.
	int32 GetNumQueuedTasks();
	// Marks the calling thread as the game thread (the engine loop does at start-up).
	void SetCurrentThreadAsGameThread();
}
