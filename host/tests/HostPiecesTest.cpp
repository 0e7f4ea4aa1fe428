// The host's command line and its switches for content.
#include "HostCommandLine.h"
#include "HostSystemLibrary.h"

#include <gtest/gtest.h>

TEST(HostCommandLineTest, SeparatesOptionsSwitchesAndContent)
{
	FHostOptions Options;
	FString Error;
	// "proj" is the value of --project-dir, so it must not turn up among the content paths,
	// although it looks just like "dir".
	ASSERT_TRUE(ParseHostCommandLine({TEXT("a.bpt"), TEXT("-url=http://h/x"), TEXT("--project-dir"), TEXT("proj"), TEXT("dir"), TEXT("-name=two words")},
		TEXT("/work"), TEXT("/game/bin/"), Options, Error)) << Error.ToUtf8();
	EXPECT_EQ(Options.ContentPaths, (TArray<FString>{TEXT("a.bpt"), TEXT("dir")}));
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/work/proj"), ESearchCase::CaseSensitive)) << Options.ProjectDir.ToUtf8();
	// A switch with a space in it is quoted whole. ParseParamValue expects the same form, as its
	// "two words" case below shows.
	EXPECT_TRUE(Options.ContentSwitches.Equals(TEXT("-url=http://h/x \"-name=two words\""), ESearchCase::CaseSensitive)) << Options.ContentSwitches.ToUtf8();

	// Options is reused and still holds /work/proj, so the check below also shows that a parse
	// without --project-dir sets the default anew. --list is accepted without any content.
	ASSERT_TRUE(ParseHostCommandLine({TEXT("--list")}, TEXT("/work"), TEXT("/game/bin/"), Options, Error));
	EXPECT_TRUE(Options.bList);
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/game/bin/Project"), ESearchCase::CaseSensitive)) << Options.ProjectDir.ToUtf8();
	// An absolute directory is kept as given, not joined to /work.
	ASSERT_TRUE(ParseHostCommandLine({TEXT("--project-dir=/abs/p"), TEXT("x.bpt")}, TEXT("/work"), TEXT("/game/bin/"), Options, Error));
	EXPECT_TRUE(Options.ProjectDir.Equals(TEXT("/abs/p"), ESearchCase::CaseSensitive));
}

TEST(HostCommandLineTest, RefusesWhatItCannotDo)
{
	// The last case has a switch but no path: switches are passed on to content and do not count
	// as content themselves.
	const std::pair<TArray<FString>, const char*> Cases[] = {
		{{TEXT("--bogus"), TEXT("a.bpt")}, "unknown option \"--bogus\""},
		{{TEXT("a.bpt"), TEXT("--project-dir")}, "--project-dir needs a directory"},
		{{TEXT("--project-dir="), TEXT("a.bpt")}, "--project-dir needs a directory"},
		{{TEXT("-url=x")}, "no content to run"},
	};
	for (const auto& [Arguments, Message] : Cases)
	{
		FHostOptions Options;
		FString Error;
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
	// The name is found in any case, with or without its dash and "=", but only as a whole: "url"
	// does not match "-urls=1".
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
		// Starts non-empty, so the cases that find nothing also show that the output is cleared.
		FString Value = TEXT("stale");
		EXPECT_EQ(UHostSystemLibrary::ParseParamValue(Case.Line, Case.Param, Value), Case.bFound) << FString(Case.Line).ToUtf8();
		EXPECT_TRUE(Value.Equals(Case.Value, ESearchCase::CaseSensitive)) << Value.ToUtf8();
	}
}
