#pragma once

#include "CoreTypes.h"
#include <condition_variable>
#include <mutex>

// A wake-up event. Auto-reset: a trigger releases one waiter, and a trigger while
// nobody waits is kept for the next wait, so no wake-up is lost. Manual-reset:
// stays triggered, releasing every waiter, until Reset.
class FEvent
{
public:
	explicit FEvent(bool bInManualReset = false) : bManualReset(bInManualReset) {}
	virtual ~FEvent() = default;

	void Trigger();
	void Reset();
	// Waits up to WaitTimeMs milliseconds (MAX_uint32: for ever); true when triggered.
	bool Wait(uint32 WaitTimeMs = MAX_uint32);
	bool IsManualReset() const { return bManualReset; }

private:
	const bool bManualReset;
	bool bTriggered = false;
	std::mutex Mutex;
	std::condition_variable Condition;
};

namespace EEventMode
{
	enum Type { AutoReset, ManualReset };
}

// Events handed out and taken back like the engine's pooled events.
class FEventRef
{
public:
	explicit FEventRef(EEventMode::Type Mode = EEventMode::AutoReset) : Event(Mode == EEventMode::ManualReset) {}
	FEvent* operator->() { return &Event; }
	FEvent* Get() { return &Event; }

private:
	FEvent Event;
};
