#pragma once

#include "CoreMinimal.h"

// The engine's start-up, frame loop and shutdown on the game thread (the thread
// that calls PreInit):
//
//   FEngineLoop EngineLoop;
//   if (EngineLoop.PreInit() != 0) { return 1; }
//   EngineLoop.Init();
//   while (!IsEngineExitRequested()) { EngineLoop.Tick(); }
//   EngineLoop.Exit();
class FEngineLoop
{
public:
	FEngineLoop();

	// Makes the calling thread the game thread, loads the engine's core modules and
	// then every module phase up to PostDefault, completing the registration of
	// reflected types (and their class default objects) as the modules load.
	// Clears an exit request left from an earlier run. 0 on success; 1 when one of
	// the engine's own modules is missing (its library was not linked whole).
	int32 PreInit();
	// Starts the engine and loads the PostEngineInit modules.
	void Init();
	// One frame: waits out the rest of the frame the frame-rate cap allows, then
	// runs the tasks queued for the game thread and ticks the core ticker (HTTP
	// completions and progress arrive there), then collects garbage when it is due.
	void Tick();
	// Unloads the modules, the last loaded first, then collects garbage once more.
	void Exit();

	// Frames per second at most; 0 for no cap. 60 by default, so an idle loop
	// sleeps rather than spinning a core.
	void SetMaxFrameRate(float FramesPerSecond) { MaxFrameRate = FramesPerSecond; }
	// A fixed time step handed to every tick in place of the measured one; 0 (the
	// default) measures.
	void SetFixedDeltaTime(float Seconds) { FixedDeltaSeconds = Seconds; }
	// Garbage is collected at the end of a frame once this much frame time has passed
	// since the last collection (60 s by default), or once this many objects were made
	// since it (1000 by default), whichever comes first; never in a frame ticked from
	// inside a script or native function call.
	void SetTimeBetweenGarbageCollections(float Seconds) { TimeBetweenGarbageCollections = Seconds; }
	void SetObjectsBetweenGarbageCollections(int32 Objects) { ObjectsBetweenGarbageCollections = Objects; }

	uint64 GetFrameCount() const { return FrameCount; }
	float GetDeltaSeconds() const { return DeltaSeconds; }

private:
	void WaitForFrameRateCap() const;
	void ConditionalCollectGarbage();

	float MaxFrameRate = 60.0f;
	float FixedDeltaSeconds = 0.0f;
	float DeltaSeconds = 0.0f;
	double LastFrameTime = 0.0;
	uint64 FrameCount = 0;
	float TimeBetweenGarbageCollections = 60.0f;
	int32 ObjectsBetweenGarbageCollections = 1000;
	double TimeSinceGarbageCollection = 0.0;
};

// Asks the engine loop to end after the current frame; callable from any thread.
// The first reason given is kept.
void RequestEngineExit(const TCHAR* ReasonString);
void RequestEngineExit(const FString& ReasonString);
bool IsEngineExitRequested();
// Why the exit was requested; empty while none is.
FString GetEngineExitReason();
