#include "HostCommandLine.h"

#include "Misc/Paths.h"

namespace
{
	// A positive decimal count that fits 64 bits.
	bool ParseFrameCount(const FString& Text, uint64& OutCount)
	{
		uint64 Count = 0;
		for (const TCHAR Char : Text.GetCharArray())
		{
			if (Char == 0)
			{
				break;
			}
			if (Char < u'0' || Char > u'9' || Count > (MAX_uint64 - 9) / 10)
			{
				return false;
			}
			Count = Count * 10 + uint64(Char - u'0');
		}
		OutCount = Count;
		return Count > 0;
	}
}

bool ParseHostCommandLine(const TArray<FString>& Arguments, const FString& WorkingDirectory, FHostOptions& OutOptions, FString& OutError)
{
	FHostOptions Options;
	FString ProjectArgument;
	for (const FString& Argument : Arguments)
	{
		FString Value = Argument;
		if (Argument == TEXT("-help") || Argument == TEXT("--help"))
		{
			Options.bShowHelp = true;
		}
		else if (Value.RemoveFromStart(TEXT("-frames=")))
		{
			if (!ParseFrameCount(Value, Options.MaxFrames))
			{
				OutError = FString::Printf(TEXT("-frames needs a whole number of frames of at least 1, not \"%s\""), *Value);
				return false;
			}
		}
		else if (Value.RemoveFromStart(TEXT("-project=")))
		{
			if (Value.IsEmpty())
			{
				OutError = TEXT("-project needs a directory");
				return false;
			}
			ProjectArgument = Value;
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown option \"%s\""), *Argument);
			return false;
		}
	}

	Options.ProjectDir = ProjectArgument.IsEmpty() ? WorkingDirectory : FPaths::ConvertRelativePathToFull(WorkingDirectory, ProjectArgument);
	if (!Options.bShowHelp && !FPaths::DirectoryExists(Options.ProjectDir))
	{
		OutError = FString::Printf(TEXT("the project directory \"%s\" does not exist"), *Options.ProjectDir);
		return false;
	}
	OutOptions = Options;
	return true;
}

const TCHAR* GetHostUsage()
{
	return TEXT(
		"Usage: GameHost [-project=DIR] [-frames=N] [-help]\n"
		"Starts the engine, loads every module linked into the game, runs the game's\n"
		"content on the engine loop and exits when the content is done.\n"
		"  -project=DIR  the project directory, against which the modules resolve\n"
		"                project-relative paths (default: the current directory)\n"
		"  -frames=N     stop after N frames at most (default: no limit)\n"
		"  -help         show this text\n");
}
