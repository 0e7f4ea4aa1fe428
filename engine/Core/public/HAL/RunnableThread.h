#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Runnable.h"

#include <atomic>
#include <thread>

enum EThreadPriority
{
	TPri_Normal,
	TPri_AboveNormal,
	TPri_BelowNormal,
	TPri_Highest,
	TPri_Lowest,
	TPri_SlightlyBelowNormal,
	TPri_TimeCritical,
};

// A named thread running one FRunnable. Destroying it stops the runnable and waits
// for the thread; a thread meant to live for the whole process is simply never destroyed.
class FRunnableThread
{
public:
	static FRunnableThread* Create(FRunnable* Runnable, const TCHAR* ThreadName, uint32 StackSize = 0,
		EThreadPriority Priority = TPri_Normal);
	virtual ~FRunnableThread();

	const FString& GetThreadName() const { return ThreadName; }
	uint32 GetThreadID() const { return ThreadId; }
	bool Kill(bool bShouldWait = true);
	void WaitForCompletion();

private:
	FRunnableThread(FRunnable* InRunnable, const TCHAR* InName);
	void Main();

	FRunnable* Runnable;
	FString ThreadName;
	std::atomic<uint32> ThreadId{0};
	std::thread Thread;
};

// Thread identity helpers.
struct FPlatformTLS
{
	static uint32 GetCurrentThreadId();
};
