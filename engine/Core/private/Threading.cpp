/*
 * Implements events, threads, sleeping and clocks on the C++ standard library and Linux calls. An
 * event is a flag guarded by a mutex and announced through a condition variable. A thread object
 * runs its runnable through Init, Run and Exit, and stops it by calling Stop and then joining.
 */
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "Containers/StringConv.h"

#include <chrono>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

void FEvent::Trigger()
{
	{
		// Setting the flag under the lock keeps a waiter from missing the wake-up between testing
		// the flag and going to sleep.
		std::lock_guard<std::mutex> Lock(Mutex);
		bTriggered = true;
	}
	if (bManualReset)
	{
		Condition.notify_all();
	}
	else
	{
		Condition.notify_one();
	}
}

void FEvent::Reset()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	bTriggered = false;
}

bool FEvent::Wait(uint32 WaitTimeMs)
{
	std::unique_lock<std::mutex> Lock(Mutex);
	const auto IsTriggered = [this] { return bTriggered; };
	// MAX_uint32 means no time limit; 0 just polls the flag.
	if (WaitTimeMs == MAX_uint32)
	{
		Condition.wait(Lock, IsTriggered);
	}
	else if (!Condition.wait_for(Lock, std::chrono::milliseconds(WaitTimeMs), IsTriggered))
	{
		return false;
	}
	// An auto-reset event is used up by the one waiter that gets through, still under the lock.
	if (!bManualReset)
	{
		bTriggered = false;
	}
	return true;
}

uint32 FPlatformTLS::GetCurrentThreadId()
{
	return uint32(::syscall(SYS_gettid));
}

FRunnableThread::FRunnableThread(FRunnable* InRunnable, const TCHAR* InName)
	: Runnable(InRunnable)
	, ThreadName(InName)
{
}

FRunnableThread* FRunnableThread::Create(FRunnable* Runnable, const TCHAR* ThreadName, uint32 StackSize, EThreadPriority Priority)
{
	(void)StackSize;
	(void)Priority;
	if (!Runnable)
	{
		return nullptr;
	}
	FRunnableThread* Thread = new FRunnableThread(Runnable, ThreadName ? ThreadName : TEXT(""));
	// The new thread works on this object through a raw pointer, so the object has to outlive it.
	Thread->Thread = std::thread([Thread] { Thread->Main(); });
	return Thread;
}

void FRunnableThread::Main()
{
	ThreadId = FPlatformTLS::GetCurrentThreadId();
	// Linux limits thread names to 15 bytes; the full name stays in ThreadName.
	const std::string Name = FTCHARToUTF8(*ThreadName).Get();
	pthread_setname_np(pthread_self(), Name.substr(0, 15).c_str());
	// When Init returns false, neither Run nor Exit is called.
	if (Runnable->Init())
	{
		Runnable->Run();
		Runnable->Exit();
	}
}

bool FRunnableThread::Kill(bool bShouldWait)
{
	Runnable->Stop();
	if (bShouldWait)
	{
		WaitForCompletion();
	}
	return true;
}

void FRunnableThread::WaitForCompletion()
{
	// A thread can be joined once; the test makes later waits return at once.
	if (Thread.joinable())
	{
		Thread.join();
	}
}

FRunnableThread::~FRunnableThread()
{
	// Destroying a std::thread that is still joinable ends the program, hence the wait. Stop is
	// called here too, so the runnable must still exist.
	Kill(true);
}

void FPlatformProcess::Sleep(float Seconds)
{
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}

uint32 FPlatformProcess::GetCurrentProcessId()
{
	return uint32(::getpid());
}

double FPlatformTime::Seconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64 FPlatformTime::Cycles64()
{
	return uint64(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

uint32 FPlatformTime::Cycles()
{
	// Keeps the low 32 bits of a microsecond count, which wrap after about 71 minutes.
	return uint32(Cycles64());
}
