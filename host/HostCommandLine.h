#pragma once

#include "CoreMinimal.h"

// How running transfers are shown on standard error.
enum class EProgressDisplay : uint8
{
	// Bar on a terminal, Lines otherwise.
	Auto,
	// A line per transfer, redrawn in place.
	Bar,
	// A plain line per transfer every few seconds.
	Lines,
	None,
};

// What the game executable was asked to do.
struct FHostOptions
{
	bool bShowHelp = false;
	bool bList = false;
	// Lists only what matches, when given.
	FString ListPattern;
	EProgressDisplay Progress = EProgressDisplay::Auto;
	// Nothing but what content prints, and errors.
	bool bQuiet = false;
	// Content files and directories, in the order given.
	TArray<FString> ContentPaths;
	// Absolute: the directory given with --project-dir (relative to the working
	// directory), or else "Project" beside the executable.
	FString ProjectDir;
	// The switches meant for the content ("-url=..."), as one line.
	FString ContentSwitches;
};

// Reads the arguments: options start with "--", switches for the content with a
// single "-", anything else names content. False, with OutError saying why, for an
// unknown option, an option without its value, or nothing to do.
bool ParseHostCommandLine(const TArray<FString>& Arguments, const FString& WorkingDirectory, const FString& ExecutableDirectory,
	FHostOptions& OutOptions, FString& OutError);

const TCHAR* GetHostUsage();
