/*
 * Sorts the arguments in one pass by their leading dashes into host options, content switches and
 * content paths. Everything gathers in local variables and is copied out only at the end, so a
 * failed parse sets OutError and leaves OutOptions as it was. The switches end up joined by blanks
 * into one line, which UHostSystemLibrary::ParseParamValue can split again.
 */
#include "HostCommandLine.h"

#include "Misc/Paths.h"

namespace
{
	constexpr const TCHAR* ProjectDirOption = TEXT("--project-dir");

	// Keeps a switch with blanks in one piece once the switches are joined: -name=a b becomes
	// "-name=a b" in quotes, which ParseParamValue reads as a single word.
	FString QuoteIfSpaced(const FString& Switch)
	{
		return Switch.Contains(TEXT(" ")) ? TEXT("\"") + Switch + TEXT("\"") : Switch;
	}
}

bool ParseHostCommandLine(const TArray<FString>& Arguments, const FString& WorkingDirectory, const FString& ExecutableDirectory,
	FHostOptions& OutOptions, FString& OutError)
{
	FHostOptions Options;
	FString ProjectArgument;
	TArray<FString> Switches;
	for (int32 Index = 0; Index < Arguments.Num(); ++Index)
	{
		const FString& Argument = Arguments[Index];
		FString Value = Argument;
		if (Argument.Equals(TEXT("--help"), ESearchCase::CaseSensitive) || Argument.Equals(TEXT("-h"), ESearchCase::CaseSensitive))
		{
			Options.bShowHelp = true;
		}
		else if (Argument.Equals(TEXT("--list"), ESearchCase::CaseSensitive))
		{
			Options.bList = true;
		}
		else if (Argument.Equals(ProjectDirOption, ESearchCase::CaseSensitive) || Value.RemoveFromStart(FString(ProjectDirOption) + TEXT("="), ESearchCase::CaseSensitive))
		{
			// The condition above already cut the prefix from Value in the joined form:
			// --project-dir=Out leaves "Out". An unchanged Value therefore means the separate
			// form, which takes the next argument, whatever it starts with, and steps Index past
			// it. As the last argument it yields an empty value, refused below.
			if (Value == Argument)
			{
				Value = Index + 1 < Arguments.Num() ? Arguments[++Index] : FString();
			}
			if (Value.IsEmpty())
			{
				OutError = TEXT("--project-dir needs a directory");
				return false;
			}
			ProjectArgument = Value;
		}
		else if (Argument.StartsWith(TEXT("--")))
		{
			// Tested before the single dash; otherwise a mistyped option would pass as a switch
			// for the content.
			OutError = FString::Printf(TEXT("unknown option \"%s\""), *Argument);
			return false;
		}
		else if (Argument.StartsWith(TEXT("-")) && Argument.Len() > 1)
		{
			Switches.Add(QuoteIfSpaced(Argument));
		}
		else
		{
			// A lone "-" also lands here, because the switch branch wants at least one character
			// after the dash.
			Options.ContentPaths.Add(Argument);
		}
	}
	// Help and the listing are complete tasks of their own, so only a run needs content.
	if (!Options.bShowHelp && !Options.bList && Options.ContentPaths.IsEmpty())
	{
		OutError = TEXT("no content to run: name content files or directories");
		return false;
	}
	// Empty can only mean that the option was not given, since an empty value was refused above.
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
		"  --list             print every class, function, event, struct and enum that\n"
		"                     content can use, with parameters, and exit\n"
		"  --help             show this text\n"
		"Exit status: 0 after a clean run, 1 for an error in content (reported as\n"
		"file:line: message), 2 for a bad command line, 130 when interrupted.");
}
