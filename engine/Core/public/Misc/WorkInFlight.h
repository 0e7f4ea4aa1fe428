#pragma once

#include "CoreTypes.h"

#include <functional>

// What the engine and its modules have started that may still reach the game thread:
// tasks queued for it, timers on the core ticker, and what each module counts as its
// own (transfers in flight, jobs of background workers). A host asks it to tell a wait
// that can still end from one that never will. Game thread only.
namespace WorkInFlight
{
	// The number of a module's pending items; called on the game thread.
	using FCounter = std::function<int32()>;

	// Returns a handle for RemoveCounter.
	int32 AddCounter(FCounter Counter);
	void RemoveCounter(int32 Handle);

	// Queued game-thread tasks, core-ticker timers and every counter's items.
	int32 CountPendingWork();
}
