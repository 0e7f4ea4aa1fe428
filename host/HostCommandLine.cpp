#include "HostCommandLine.h"

#include "Misc/Paths.h"

namespace
{
	constexpr const TCHAR* ProjectDirOption = TEXT("--project-dir");
	constexpr const TCHAR* ProgressOption = TEXT("--progress");
	constexpr const TCHAR* ListOption = TEXT("--list");

	struct FProgressName
	{
		const TCHAR* Name;
		EProgressDisplay Display;
	};

	constexpr FProgressName ProgressNames[] = {
		{TEXT("bar"), EProgressDisplay::Bar},
		{TEXT("lines"), EProgressDisplay::Lines},
		{TEXT("none"), EProgressDisplay::None},
	};

	// Keeps a switch with blanks in one piece once the switches are joined: -name=a b becomes
	// "-name=a b" in quotes, which ParseParamValue reads as a single word.
	FString QuoteIfSpaced(const FString& Switch)
	{
		return Switch.Contains(TEXT(" ")) ? TEXT("\"") + Switch + TEXT("\"") : Switch;
	}

	// Walks the arguments; an option's value comes after "=" or as the next argument.
	class FArgumentReader
	{
	public:
		explicit FArgumentReader(const TArray<FString>& InArguments) : Arguments(InArguments) {}

		bool Next()
		{
			return ++Index < Arguments.Num();
		}

		const FString& Current() const { return Arguments[Index]; }

		bool Is(const TCHAR* Name) const
		{
			return Current().Equals(Name, ESearchCase::CaseSensitive);
		}

		// True when the argument is the option Name, with or without a value.
		bool IsOption(const TCHAR* Name) const
		{
			return Is(Name) || Current().StartsWith(FString(Name) + TEXT("="), ESearchCase::CaseSensitive);
		}

		// The value of the option Name; empty when none is given.
		FString TakeValue(const TCHAR* Name)
		{
			FString Value = Current();
			if (Value.RemoveFromStart(FString(Name) + TEXT("="), ESearchCase::CaseSensitive))
			{
				return Value;
			}
			return Index + 1 < Arguments.Num() ? Arguments[++Index] : FString();
		}

		// The next argument, taken when it is no option or switch.
		FString TakeOptionalValue(const TCHAR* Name)
		{
			const bool bFollows = Index + 1 < Arguments.Num() && !Arguments[Index + 1].StartsWith(TEXT("-"));
			return Is(Name) && !bFollows ? FString() : TakeValue(Name);
		}

	private:
		const TArray<FString>& Arguments;
		int32 Index = -1;
	};

	bool ReadProgressDisplay(const FString& Name, EProgressDisplay& OutDisplay)
	{
		for (const FProgressName& Known : ProgressNames)
		{
			if (Name.Equals(Known.Name, ESearchCase::CaseSensitive))
			{
				OutDisplay = Known.Display;
				return true;
			}
		}
		return false;
	}
}

bool ParseHostCommandLine(const TArray<FString>& Arguments, const FString& WorkingDirectory, const FString& ExecutableDirectory,
	FHostOptions& OutOptions, FString& OutError)
{
	FHostOptions Options;
	FString ProjectArgument;
	TArray<FString> Switches;
	for (FArgumentReader Reader(Arguments); Reader.Next();)
	{
		const FString& Argument = Reader.Current();
		if (Reader.Is(TEXT("--help")) || Reader.Is(TEXT("-h")))
		{
			Options.bShowHelp = true;
		}
		else if (Reader.IsOption(ListOption))
		{
			Options.bList = true;
			Options.ListPattern = Reader.TakeOptionalValue(ListOption);
		}
		else if (Reader.Is(TEXT("--quiet")))
		{
			Options.bQuiet = true;
		}
		else if (Reader.IsOption(ProgressOption))
		{
			if (!ReadProgressDisplay(Reader.TakeValue(ProgressOption), Options.Progress))
			{
				OutError = TEXT("--progress needs one of bar, lines, none");
				return false;
			}
		}
		else if (Reader.IsOption(ProjectDirOption))
		{
			ProjectArgument = Reader.TakeValue(ProjectDirOption);
			if (ProjectArgument.IsEmpty())
			{
				OutError = TEXT("--project-dir needs a directory");
				return false;
			}
		}
		else if (Argument.StartsWith(TEXT("--")))
		{
			OutError = FString::Printf(TEXT("unknown option \"%s\""), *Argument);
			return false;
		}
		else if (Argument.StartsWith(TEXT("-")) && Argument.Len() > 1)
		{
			Switches.Add(QuoteIfSpaced(Argument));
		}
		else
		{
			Options.ContentPaths.Add(Argument);
		}
	}
	if (!Options.bShowHelp && !Options.bList && Options.ContentPaths.IsEmpty())
	{
		OutError = TEXT("no content to run: name content files or directories");
		return false;
	}
	if (Options.bQuiet)
	{
		Options.Progress = EProgressDisplay::None;
	}
	Options.ProjectDir = ProjectArgument.IsEmpty() ? FPaths::Combine(ExecutableDirectory, TEXT("Project"))
		: FPaths::ConvertRelativePathToFull(WorkingDirectory, ProjectArgument);
	Options.ContentSwitches = FString::Join(Switches, TEXT(" "));
	OutOptions = Options;
	return true;
}

const TCHAR* GetHostUsage()
{
	return TEXT(
		"Usage: GameHost [options] CONTENT... [-name=value...]\n"
		"Starts the engine with every module of the game, runs Blueprint content files\n"
		"one after another on the game thread, and exits when the last has finished.\n"
		"  CONTENT            a content file, or a directory: its *.bpt files in name order\n"
		"  -name=value        a switch for the content, read with\n"
		"                     UHostSystemLibrary.ParseParamValue (e.g. -url=http://...)\n"
		"  --project-dir=DIR  the project directory, which project paths (E_gd) are\n"
		"                     relative to (default: Project beside the executable;\n"
		"                     created when missing)\n"
		"  --progress=HOW     how running transfers show on standard error: bar (a line\n"
		"                     per transfer, redrawn in place; the default on a terminal),\n"
		"                     lines (a plain line every few seconds; the default\n"
		"                     otherwise) or none; a finished transfer leaves one line\n"
		"  --quiet            nothing but what content prints, and errors\n"
		"  --list [PATTERN]   print every class, function, event, struct and enum that\n"
		"                     content can use, with parameters, and exit; with PATTERN\n"
		"                     only those whose names hold it (ignoring case; * and ?\n"
		"                     as wildcards)\n"
		"  --help             show this text\n"
		"Content prints to standard output; errors and transfers go to standard error.\n"
		"Exit status: 0 after a clean run, 1 for an error in content (reported as\n"
		"file:line: message) or a PATTERN that matches nothing, 2 for a bad command\n"
		"line, 130 when interrupted.");
}
