#pragma once

#include "CoreMinimal.h"

// What the game executable was asked to do.
struct FHostOptions
{
	bool bShowHelp = false;
	// Frames to tick at most; 0 for no limit.
	uint64 MaxFrames = 0;
	// The project directory, absolute: the directory given with -project=DIR
	// (relative to the working directory) or else the working directory itself.
	FString ProjectDir;
};

// Reads the options (case does not matter, as for the engine's switches). False,
// with Error saying why, for an unknown option, a bad frame count or a project
// directory that does not exist.
bool ParseHostCommandLine(const TArray<FString>& Arguments, const FString& WorkingDirectory, FHostOptions& OutOptions, FString& OutError);

const TCHAR* GetHostUsage();
