#pragma once

#include "CoreMinimal.h"

class FEngineLoop;

// Ctrl-C (SIGINT) and SIGTERM in the game host. The first asks the run to stop and keep
// what it can; a second one ends the process at once.
namespace HostInterrupt
{
	// Installs the handlers.
	void Install();
	// True once the first signal arrived.
	bool WasInterrupted();
	// After the loop stopped on an interrupt: cancels every running request as a cancel
	// node does, so a download keeps in its file what it has received and can be
	// resumed; ticks the engine until their completions have run (at most a few
	// seconds) and says on stderr what was cancelled and what was kept.
	void SettleRunningRequests(FEngineLoop& EngineLoop);
}
