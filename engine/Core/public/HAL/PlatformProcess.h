/*
 * Static process helpers for sleeping, paths and identity; events are newly allocated on each
 * request, and nothing is pooled.
 */
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Event.h"

struct FPlatformProcess
{
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds) { Sleep(Seconds); }
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false) { return new FEvent(bIsManualReset); }
	// Destroys the event, so no thread may still use it; null is accepted.
	static void ReturnSynchEventToPool(FEvent* Event) { delete Event; }
	// The directory of the running executable, ending with "/".
	static const TCHAR* BaseDir();
	static uint32 GetCurrentProcessId();
};
