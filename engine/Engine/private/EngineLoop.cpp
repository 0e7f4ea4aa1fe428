#include "EngineLoop.h"

#include "Async/Async.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Modules/ModuleManager.h"
#include "UObject/Stack.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace
{
	struct FExitRequest
	{
		// Atomic so the loop can poll it without locking; Reason is a string and is accessed under
		// Mutex.
		std::atomic<bool> bRequested{false};
		std::mutex Mutex;
		FString Reason;

		static FExitRequest& Get()
		{
			static FExitRequest Request;
			return Request;
		}
	};

	// Loaded by name before any phase: the object system ("LoadCoreModules"),
	// then the engine itself ("LoadPreInitModules").
	constexpr const TCHAR* EngineModuleNames[] = {TEXT("Core"), TEXT("CoreUObject"), TEXT("Engine")};

	// The phases of pre-initialisation, in the order they load; PostEngineInit
	// follows once the engine has started.
	constexpr ELoadingPhase::Type PreInitPhases[] = {
		ELoadingPhase::EarliestPossible,
		ELoadingPhase::PostConfigInit,
		ELoadingPhase::PostSplashScreen,
		ELoadingPhase::PreEarlyLoadingScreen,
		ELoadingPhase::PreLoadingScreen,
		ELoadingPhase::PreDefault,
		ELoadingPhase::Default,
		ELoadingPhase::PostDefault,
	};

	// Reflected types of the modules just loaded are completed before the next
	// phase, so modules of a later phase find them.
	void LoadPhase(ELoadingPhase::Type Phase)
	{
		FModuleManager::Get().LoadModulesForPhase(Phase);
		ProcessNewlyLoadedUObjects();
	}
}

FEngineLoop::FEngineLoop()
	: LastFrameTime(FPlatformTime::Seconds())
{
}

int32 FEngineLoop::PreInit()
{
	FGameThread::SetCurrentThreadAsGameThread();
	{
		FExitRequest& Request = FExitRequest::Get();
		std::lock_guard<std::mutex> Lock(Request.Mutex);
		Request.bRequested = false;
		Request.Reason = FString();
	}
	for (const TCHAR* Name : EngineModuleNames)
	{
		// The first module that fails to load ends start-up before any phase is loaded.
		if (!FModuleManager::Get().LoadModule(FName(Name)))
		{
			std::fprintf(stderr, "Engine module %s is not registered: the Engine library must be linked whole.\n", FTCHARToUTF8(Name).Get());
			return 1;
		}
		ProcessNewlyLoadedUObjects();
	}
	for (ELoadingPhase::Type Phase : PreInitPhases)
	{
		LoadPhase(Phase);
	}
	return 0;
}

void FEngineLoop::Init()
{
	LoadPhase(ELoadingPhase::PostEngineInit);
	// Restarts the clock so the first measured frame excludes the time spent loading modules.
	LastFrameTime = FPlatformTime::Seconds();
}

void FEngineLoop::WaitForFrameRateCap() const
{
	if (MaxFrameRate <= 0.0f)
	{
		return;
	}
	// At 60 frames per second a frame lasts about 16.7 ms; if 10 ms have passed, about 6.7 ms
	// remain. A late frame gives a negative value and does not sleep.
	const double Remaining = LastFrameTime + 1.0 / double(MaxFrameRate) - FPlatformTime::Seconds();
	if (Remaining > 0.0)
	{
		FPlatformProcess::Sleep(float(Remaining));
	}
}

void FEngineLoop::Tick()
{
	WaitForFrameRateCap();
	const double Now = FPlatformTime::Seconds();
	DeltaSeconds = FixedDeltaSeconds > 0.0f ? FixedDeltaSeconds : float(Now - LastFrameTime);
	LastFrameTime = Now;
	FGameThread::TickOnce(DeltaSeconds);
	ConditionalCollectGarbage();
	++FrameCount;
}

void FEngineLoop::ConditionalCollectGarbage()
{
	TimeSinceGarbageCollection += DeltaSeconds;
	// Objects that script or a native function holds only in its locals are not seen by
	// the collector, so a frame ticked from inside a call leaves them be.
	if (FFrame::IsScriptRunning())
	{
		return;
	}
	const bool bTimeIsUp = TimeSinceGarbageCollection >= TimeBetweenGarbageCollections;
	const bool bManyObjectsMade = FUObjectArray::Get().GetNumAllocatedSinceCollection() >= ObjectsBetweenGarbageCollections;
	if (bTimeIsUp || bManyObjectsMade)
	{
		CollectGarbage();
		TimeSinceGarbageCollection = 0.0;
	}
}

void FEngineLoop::Exit()
{
	// Modules go first, so objects they release can be reclaimed by the collection that follows.
	FModuleManager::Get().UnloadModulesAtShutdown();
	CollectGarbage();
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	FExitRequest& Request = FExitRequest::Get();
	std::lock_guard<std::mutex> Lock(Request.Mutex);
	if (!Request.bRequested)
	{
		// Stored before the flag is raised, so a thread that sees the request also finds its
		// reason.
		Request.Reason = ReasonString ? FString(ReasonString) : FString();
		Request.bRequested = true;
	}
}

void RequestEngineExit(const FString& ReasonString)
{
	RequestEngineExit(*ReasonString);
}

bool IsEngineExitRequested()
{
	return FExitRequest::Get().bRequested;
}

FString GetEngineExitReason()
{
	FExitRequest& Request = FExitRequest::Get();
	std::lock_guard<std::mutex> Lock(Request.Mutex);
	return Request.Reason;
}
