// The game executable: starts the engine, loads every module linked into it, runs
// the game's content on the engine loop until an exit is requested, and shuts down.
#include "EngineLoop.h"
#include "HostCommandLine.h"

#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
	// Set from a signal handler, so only a lock-free flag; the loop turns it into an
	// exit request between frames.
	std::atomic<bool> bInterrupted{false};
	static_assert(std::atomic<bool>::is_always_lock_free);

	void OnInterrupt(int)
	{
		bInterrupted = true;
	}

	void Print(std::FILE* Stream, const FString& Text)
	{
		std::fputs(FTCHARToUTF8(*Text).Get(), Stream);
	}

	FString WorkingDirectory()
	{
		std::error_code Error;
		const std::filesystem::path Directory = std::filesystem::current_path(Error);
		return Error ? FString() : FString::FromUtf8(Directory.string());
	}

	int32 CountObjectsOfClass(UClass* Class)
	{
		int32 Count = 0;
		ForEachObjectOfClass(Class, [&Count](UObject*) { ++Count; });
		return Count;
	}

	// The game's Blueprint content. None is loaded yet, so nothing keeps the loop
	// going once a frame has run what start-up queued.
	bool IsContentRunning()
	{
		return false;
	}
}

int main(int ArgC, char** ArgV)
{
	TArray<FString> Arguments;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		Arguments.Add(FString::FromUtf8(ArgV[Index]));
	}
	FHostOptions Options;
	FString Error;
	if (!ParseHostCommandLine(Arguments, WorkingDirectory(), Options, Error))
	{
		Print(stderr, FString::Printf(TEXT("GameHost: %s\n"), *Error) + GetHostUsage());
		return 2;
	}
	if (Options.bShowHelp)
	{
		Print(stdout, GetHostUsage());
		return 0;
	}
	FPaths::SetProjectDir(Options.ProjectDir);
	std::signal(SIGINT, OnInterrupt);
	std::signal(SIGTERM, OnInterrupt);

	FEngineLoop EngineLoop;
	if (EngineLoop.PreInit() != 0)
	{
		return 1;
	}
	EngineLoop.Init();
	const int32 ModulesLoaded = FModuleManager::Get().GetLoadedModuleNames().Num();
	const int32 ReflectedClasses = CountObjectsOfClass(UClass::StaticClass());
	const int32 ReflectedFunctions = CountObjectsOfClass(UFunction::StaticClass());

	while (!IsEngineExitRequested())
	{
		EngineLoop.Tick();
		if (bInterrupted)
		{
			RequestEngineExit(TEXT("Interrupted"));
		}
		if (Options.MaxFrames != 0 && EngineLoop.GetFrameCount() >= Options.MaxFrames)
		{
			RequestEngineExit(TEXT("Frame limit reached"));
		}
		if (!IsContentRunning())
		{
			RequestEngineExit(TEXT("Content finished"));
		}
	}
	EngineLoop.Exit();

	Print(stdout, FString::Printf(TEXT("GameHost: modules loaded: %d, reflected classes: %d, reflected functions: %d, frames ticked: %llu (%s)\n"),
		ModulesLoaded, ReflectedClasses, ReflectedFunctions, static_cast<unsigned long long>(EngineLoop.GetFrameCount()), *GetEngineExitReason()));
	return 0;
}
