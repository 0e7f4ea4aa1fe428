// The game executable: starts the engine, loads every module linked into it, runs
// the game's Blueprint content from files on the engine loop until it is done,
// and shuts down.
#include "Content/ContentLoader.h"
#include "Content/ContentRunner.h"
#include "EngineLoop.h"
#include "HostCommandLine.h"
#include "HostConsole.h"
#include "HostInterrupt.h"
#include "HostSystemLibrary.h"
#include "ReflectionListing.h"
#include "TransferProgress.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

#include <filesystem>
#include <system_error>

namespace
{
	constexpr int32 ExitContentError = 1;
	constexpr int32 ExitUsageError = 2;
	// The shell convention for a process ended by SIGINT: 128 plus signal number 2. SIGTERM gives
	// the same status here, as both signals share one flag.
	constexpr int32 ExitInterrupted = 130;

	// Uses the overload that reports through an error code instead of throwing, and gives an empty
	// string when the directory cannot be read.
	FString WorkingDirectory()
	{
		std::error_code Error;
		const std::filesystem::path Directory = std::filesystem::current_path(Error);
		return Error ? FString() : FString::FromUtf8(Directory.string());
	}

	// Every file is compiled before anything runs, so all faults are reported at once.
	bool LoadContent(const TArray<FString>& Paths, std::vector<FCompiledContent>& OutContent)
	{
		FHostConsole& Console = FHostConsole::Get();
		TArray<FString> Files;
		TArray<FContentError> Errors;
		CollectContentFiles(Paths, Files, Errors);
		for (const FString& File : Files)
		{
			FCompiledContent Compiled;
			if (LoadContentFile(File, Compiled, Errors))
			{
				OutContent.push_back(std::move(Compiled));
			}
		}
		for (const FContentError& Error : Errors)
		{
			Console.PrintError(Error.ToString());
		}
		return Errors.IsEmpty();
	}

	int32 RunContent(FEngineLoop& EngineLoop, const TArray<FString>& Paths)
	{
		std::vector<FCompiledContent> Content;
		if (!LoadContent(Paths, Content))
		{
			return ExitContentError;
		}
		WatchTransferProgress();
		FContentRunner Runner(std::move(Content));
		while (!IsEngineExitRequested())
		{
			EngineLoop.Tick();
			Runner.Tick(EngineLoop.GetDeltaSeconds());
			// Turned into an exit request between frames, never inside one.
			if (HostInterrupt::WasInterrupted())
			{
				RequestEngineExit(TEXT("Interrupted"));
			}
		}
		if (HostInterrupt::WasInterrupted())
		{
			HostInterrupt::SettleRunningRequests(EngineLoop);
			return ExitInterrupted;
		}
		return Runner.HasFailed() ? ExitContentError : 0;
	}

	int32 ListSurface(const FString& Pattern)
	{
		const TArray<FString> Lines = ListBlueprintSurface(Pattern);
		if (Lines.IsEmpty())
		{
			FHostConsole::Get().PrintError(FString::Printf(TEXT("GameHost: no class, function, event, struct or enum name holds \"%s\""), *Pattern));
			return ExitContentError;
		}
		for (const FString& Line : Lines)
		{
			FHostConsole::Get().PrintLine(Line);
		}
		return 0;
	}
}

int main(int ArgC, char** ArgV)
{
	TArray<FString> Arguments;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		Arguments.Add(FString::FromUtf8(ArgV[Index]));
	}
	FHostConsole& Console = FHostConsole::Get();
	FHostOptions Options;
	FString Error;
	if (!ParseHostCommandLine(Arguments, WorkingDirectory(), FPlatformProcess::BaseDir(), Options, Error))
	{
		Console.PrintError(FString::Printf(TEXT("GameHost: %s (see GameHost --help)"), *Error));
		return ExitUsageError;
	}
	if (Options.bShowHelp)
	{
		Console.PrintLine(GetHostUsage());
		return 0;
	}
	if (!IFileManager::Get().MakeDirectory(*Options.ProjectDir, true) && !FPaths::DirectoryExists(Options.ProjectDir))
	{
		Console.PrintError(FString::Printf(TEXT("GameHost: the project directory \"%s\" cannot be created"), *Options.ProjectDir));
		return ExitUsageError;
	}
	FPaths::SetProjectDir(Options.ProjectDir);
	UHostSystemLibrary::SetCommandLine(Options.ContentSwitches);
	SetTransferProgressDisplay(Options.Progress, !Options.bQuiet);
	HostInterrupt::Install();

	FEngineLoop EngineLoop;
	if (EngineLoop.PreInit() != 0)
	{
		return ExitContentError;
	}
	EngineLoop.Init();
	const int32 ExitCode = Options.bList ? ListSurface(Options.ListPattern) : RunContent(EngineLoop, Options.ContentPaths);
	EngineLoop.Exit();
	return ExitCode;
}
