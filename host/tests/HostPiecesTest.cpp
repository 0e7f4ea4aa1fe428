// The host's command line and its switches for content.
#include "HostCommandLine.h"
#include "HostSystemLibrary.h"

#include <gtest/gtest.h>

TEST(HostCommandLineTest, SeparatesOptionsSwitchesAndContent)
{
	// The same Options goes through three calls, so each must replace what the one before left:
	// the second expects the default project directory although /work/proj was set by the first.
	FHostOptions Options;
	FString Error;
	// --project-dir takes the argument after it, so proj is no content path while dir is. A
	// relative directory is resolved against the second parameter, /work; the third is where the
	// default Project directory goes.
	ASSERT_TRUE(ParseHostCommandLine({TEXT("a.bpt"), TEXT("-url=http://h/x"), TEXT("--project-dir"), TEXT("proj"), TEXT("dir"), TEXT("-name=two words")},
		TEXT("/work"), TEXT("/game/bin/"), Options, Error)) << Error.ToUtf8();
	EXPECT_EQ(Options.ContentPaths, (TArray<FString>{TEXT("a.bpt"), TEXT("dir")}));
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/work/proj"), ESearchCase::CaseSensitive)) << Options.ProjectDir.ToUtf8();
	// A switch with a space is quoted as a whole, dash included. This is the form ParseParamValue
	// reads back in the test at the end of this file.
	EXPECT_TRUE(Options.ContentSwitches.Equals(TEXT("-url=http://h/x \"-name=two words\""), ESearchCase::CaseSensitive)) << Options.ContentSwitches.ToUtf8();

	// Listing needs no content path, although a command line without one is otherwise refused.
	ASSERT_TRUE(ParseHostCommandLine({TEXT("--list")}, TEXT("/work"), TEXT("/game/bin/"), Options, Error));
	EXPECT_TRUE(Options.bList);
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/game/bin/Project"), ESearchCase::CaseSensitive)) << Options.ProjectDir.ToUtf8();
	// An absolute directory is taken as it is, without /work in front.
	ASSERT_TRUE(ParseHostCommandLine({TEXT("--project-dir=/abs/p"), TEXT("x.bpt")}, TEXT("/work"), TEXT("/game/bin/"), Options, Error));
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/abs/p"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Options.Progress, EProgressDisplay::Auto);
	EXPECT_FALSE(Options.bQuiet);
}

TEST(HostCommandLineTest, ReadsHowToShowTransfersAndWhatToList)
{
	struct FCase
	{
		TArray<FString> Arguments;
		EProgressDisplay Progress;
		bool bQuiet;
		const TCHAR* ListPattern;
		TArray<FString> Content;
	};
	// Options take their value after an equals sign or as the next argument, and may follow the
	// content. The word after --list becomes the pattern and is not counted as content.
	const FCase Cases[] = {
		{{TEXT("--progress=bar"), TEXT("a.bpt")}, EProgressDisplay::Bar, false, TEXT(""), {TEXT("a.bpt")}},
		{{TEXT("--progress"), TEXT("lines"), TEXT("a.bpt")}, EProgressDisplay::Lines, false, TEXT(""), {TEXT("a.bpt")}},
		{{TEXT("a.bpt"), TEXT("--progress=none")}, EProgressDisplay::None, false, TEXT(""), {TEXT("a.bpt")}},
		// Quiet wins over any display asked for.
		{{TEXT("--progress=bar"), TEXT("--quiet"), TEXT("a.bpt")}, EProgressDisplay::None, true, TEXT(""), {TEXT("a.bpt")}},
		{{TEXT("--list"), TEXT("md5")}, EProgressDisplay::Auto, false, TEXT("md5"), {}},
		{{TEXT("--list=Create*")}, EProgressDisplay::Auto, false, TEXT("Create*"), {}},
		// A switch after --list is no pattern.
		{{TEXT("--list"), TEXT("-url=x")}, EProgressDisplay::Auto, false, TEXT(""), {}},
	};
	for (const FCase& Case : Cases)
	{
		FHostOptions Options;
		FString Error;
		ASSERT_TRUE(ParseHostCommandLine(Case.Arguments, TEXT("/work"), TEXT("/bin/"), Options, Error)) << Error.ToUtf8();
		EXPECT_EQ(Options.Progress, Case.Progress);
		EXPECT_EQ(Options.bQuiet, Case.bQuiet);
		EXPECT_TRUE(Options.ListPattern.Equals(Case.ListPattern, ESearchCase::CaseSensitive)) << Options.ListPattern.ToUtf8();
		EXPECT_EQ(Options.ContentPaths, Case.Content);
	}
}

TEST(HostCommandLineTest, RefusesWhatItCannotDo)
{
	// An empty value after the equals sign is refused just like a missing one. A switch for
	// content, such as -url=x, is no content itself.
	const std::pair<TArray<FString>, const char*> Cases[] = {
		{{TEXT("--bogus"), TEXT("a.bpt")}, "unknown option \"--bogus\""},
		{{TEXT("a.bpt"), TEXT("--project-dir")}, "--project-dir needs a directory"},
		{{TEXT("--project-dir="), TEXT("a.bpt")}, "--project-dir needs a directory"},
		{{TEXT("-url=x")}, "no content to run"},
		{{TEXT("--progress=fancy"), TEXT("a.bpt")}, "--progress needs one of bar, lines, none"},
		{{TEXT("a.bpt"), TEXT("--progress")}, "--progress needs one of bar, lines, none"},
	};
	for (const auto& [Arguments, Message] : Cases)
	{
		FHostOptions Options;
		FString Error;
		// Options is not examined after a refusal; the message in Error is what counts.
		EXPECT_FALSE(ParseHostCommandLine(Arguments, TEXT("/work"), TEXT("/bin/"), Options, Error));
		EXPECT_NE(Error.ToUtf8().find(Message), std::string::npos) << Error.ToUtf8();
	}
}

TEST(HostSystemLibraryTest, ParseParamValueFindsASwitchByName)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Param;
		bool bFound;
		const TCHAR* Value;
	};
	// The name may be given bare, with its dash or with its equals sign, and case does not matter.
	// It must match in full, so url does not find -urls, and a switch without an equals sign has
	// no value to find.
	const FCase Cases[] = {
		{TEXT("-url=http://h/x -v"), TEXT("url"), true, TEXT("http://h/x")},
		{TEXT("-v -URL=a"), TEXT("url="), true, TEXT("a")},
		{TEXT("\"-name=two words\" -x=1"), TEXT("-name"), true, TEXT("two words")},
		{TEXT("name=plain"), TEXT("name"), true, TEXT("plain")},
		{TEXT("-urls=1"), TEXT("url"), false, TEXT("")},
		{TEXT("-url"), TEXT("url"), false, TEXT("")},
		{TEXT(""), TEXT("url"), false, TEXT("")},
		{TEXT("-a=1"), TEXT(""), false, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// Starting from "stale" shows that a failed lookup empties the value instead of leaving it
		// alone.
		FString Value = TEXT("stale");
		EXPECT_EQ(UHostSystemLibrary::ParseParamValue(Case.Line, Case.Param, Value), Case.bFound) << FString(Case.Line).ToUtf8();
		EXPECT_TRUE(Value.Equals(Case.Value, ESearchCase::CaseSensitive)) << Value.ToUtf8();
	}
}
