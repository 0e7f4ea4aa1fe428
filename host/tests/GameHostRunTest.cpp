// The game executable as a player runs it: content files in, their output and an
// exit status out.
#include "GameHostProcess.h"

#include "UObject/UObjectGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace
{
	using testing::HasSubstr;
	using testing::Not;

	// Every pattern matches a whole line of the output, in this order (other lines
	// may come between).
	void ExpectLinesInOrder(const FHostRun& Run, const std::vector<std::string>& Patterns)
	{
		// The output is split once and walked forward in a single pass, so Next never goes back
		// and the order of the patterns counts.
		const std::vector<std::string> Lines = Run.Lines();
		size_t Next = 0;
		for (const std::string& Pattern : Patterns)
		{
			const std::regex Expected(Pattern);
			// regex_match wants the whole line, so a pattern with a missing comma or an unescaped
			// bracket finds nothing. Lines that don't match are passed over for good.
			while (Next < Lines.size() && !std::regex_match(Lines[Next], Expected))
			{
				++Next;
			}
			// Running out of lines means this pattern had no match after the line the previous one
			// took. The assertion leaves this helper but not the calling test, which goes on with
			// its next statement.
			ASSERT_LT(Next, Lines.size()) << "no line matches " << Pattern << " in order in:\n" << Run.Output;
			// Stepping past the matched line keeps one line from serving two patterns. The tour
			// lists the pattern for a lone opening brace twice, and so needs two such lines.
			++Next;
		}
	}

	// The lookup runs in the test's own process, not in GameHost, so it tells what is linked into
	// the test executable.
	bool IsLinked(const TCHAR* ClassName)
	{
		return FindClassByName(ClassName) != nullptr;
	}
}

TEST(GameHostRunTest, TheTourShowsWhatEachExampleDoes)
{
	// One missing class skips the whole tour, since its patterns form one ordered list that would
	// break at the first absent module. GTEST_SKIP returns from the function it stands in, which
	// is why it is in the test body and not in IsLinked.
	for (const TCHAR* Needed : {TEXT("BlueprintEncryptionLibrary"), TEXT("ZkMd5Lib"), TEXT("ZkBPJsonBPLib"), TEXT("SortPluginBPLibrary"), TEXT("WebCommunicationBPLibrary")})
	{
		if (!IsLinked(Needed))
		{
			GTEST_SKIP() << "a module of the tour is not linked";
		}
	}
	const FScratchDirectory Scratch;
	// The content argument is a directory here, not a file. The project directory lies below
	// Scratch, so the notes file the tour writes there goes away with it.
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), (ExamplesDirectory() / "tour").string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// Several expected values follow from one another. The scores add up to 166, and 166 / 6 gives
	// 27.666. The index of the maximum is 0 because the array was sorted in place, descending,
	// just before, which moved 88 from index 4 to the front; the set then drops the second 7.
	// "Notes of the tour" has 17 characters, hence the size and the 24 characters of Base64. A
	// 32-byte HS256 signature takes 43 characters without padding. In the long JSON keys the
	// number is the member's place in the struct, so Home, the fifth, gets 4.
	ExpectLinesInOrder(Run, {
		R"(Digests of the text: The quick brown fox jumps over the lazy dog)",
		R"(  CRC-32:     414fa339)",
		R"(  MD5:        9e107d9d372bb6826bd81d3542a419d6)",
		R"(  MD5 \(ZkMd5\) 9e107d9d372bb6826bd81d3542a419d6)",
		R"(  SHA-1:      2fd4e1c67a2d28fced849ee1bb76e7391b93eb12)",
		R"(  SHA-256:    d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592)",
		R"(  SHA3-256:   69070dda01975c8c120c3aada1b282394e7f032fa9cf32f4cb2259a0897dfc04)",
		R"(  Keccak-256: 4d741b6f1eb29cb2a9b9911c82f56fa8d73b04959d3d9d222895df6c0b28aa15)",
		R"(Digests of the bytes \(72,101,108,108,111\) \(the text Hello\):)",
		R"(  MD5:        8b1a9953c4611296a827abf8c47804d7)",
		R"(  SHA-256:    185f8db32271fe25f561a6fc938b2e264306ec304eda518007d1764826381969)",
		R"(Token signed with HS256: eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]{43})",
		R"(Its claims, each as JSON text: \(\("aud","\\"players\\""\),\("exp","[0-9]+"\),\("iat","[0-9]+"\),\("iss","\\"game-host\\""\),\("level","\\"7\\""\),\("sub","\\"tour\\""\)\))",
		R"(Claims of a damaged token: \(\))",
		R"re(Hero as condensed JSON: \{"Name":"Ada","Level":7,"Score":1250\.5,"Tags":\["brave","quick"\],"Home":\{"X":1,"Y":2,"Z":3\}\})re",
		R"(Hero as pretty JSON:)",
		R"(\{)",
		"\t\"Name\": \"Ada\",",
		"\t\"Home\":",
		R"(\})",
		R"(Hero through SerializeStructToString: True)",
		R"(\{)",
		"\t\"name_0_[0-9A-F]{32}\": \"Ada\",",
		"\t\"level_1_[0-9A-F]{32}\": 7,",
		"\t\"home_4_[0-9A-F]{32}\":",
		"\t\t\"x\": 1,",
		R"(\})",
		R"re(A player read from JSON: \(Name="Bo",Level=3,Score=0\.000000,Tags=\("new"\),Home=\(X=0\.000000,Y=0\.000000,Z=0\.000000\)\))re",
		R"re(Text that is no JSON object leaves it as it was: \(Name="Bo",Level=3,.*\))re",
		R"(Scores: \(42,7,19,7,88,3\))",
		R"(  sorted ascending: \(3,7,7,19,42,88\))",
		R"(  sorted by LargerFirst: \(88,42,19,7,7,3\))",
		R"(  sorted in place, descending: \(88,42,19,7,7,3\))",
		R"(  average: 27\.66666[0-9]*)",
		R"(  index of the maximum: 0)",
		R"(  as a set: \(88,42,19,7,3\))",
		R"(Words split at commas: \("red","green","blue"\))",
		R"(  reversed: \("blue","green","red"\))",
		R"(  first match of gr\.\*: green at index 1 found: True)",
		R"(Wrote tour/notes\.txt in the project directory: True)",
		R"(  size in bytes: 17)",
		R"(  read back: Notes of the tour)",
		R"(  MD5 of the file: 21fa4737851f1c07b957f2b6d8577524)",
		R"(  its bytes in Base64: Tm90ZXMgb2YgdGhlIHRvdXI=)",
		R"(Deleted: True - still there: False)",
		R"(No -url=\.\.\. given: the download is skipped\.)",
	});

	// The token expires an hour after it was issued.
	std::smatch Times;
	// The claims come sorted by name, which puts exp right before iat and lets one pattern capture
	// both. The delimiter re is needed because the pattern holds a bracket followed by a quote,
	// which would end a plain raw string. Without a match the captures would be empty and stoll
	// would throw, so this is an assertion.
	ASSERT_TRUE(std::regex_search(Run.Output, Times, std::regex(R"re(\("exp","([0-9]+)"\),\("iat","([0-9]+)"\))re")));
	// Comparing the difference keeps the test free of the clock: group 1 is exp, group 2 is iat,
	// and both are in seconds.
	EXPECT_EQ(std::stoll(Times[1].str()) - std::stoll(Times[2].str()), 3600);
}

// The process has named pins url, size, data and Value before content declares
// its struct: the members keep the spelling written, in JSON keys and in print.
TEST(GameHostRunTest, ContentStructMembersKeepTheirSpelling)
{
	// Both modules are needed because the script calls a function from each of them.
	if (!IsLinked(TEXT("ZkBPJsonBPLib")) || !IsLinked(TEXT("BlueprintJwtLibrary")))
	{
		GTEST_SKIP() << "the JSON and token modules are not linked";
	}
	const FScratchDirectory Scratch;
	// The script deliberately mixes case: the initial value says SIZE and Value for the members
	// Size and value, and the JSON text says URL and VALUE. Names are therefore matched without
	// regard to case, while output must use the spelling of the declaration.
	const auto File = Scratch.Write("request.bpt",
		"struct Request\n"
		"  Url: FString\n"
		"  Size: int32\n"
		"  Data: FString\n"
		"  value: int32\n"
		"end\n"
		"var Body: Request = (url=\"u\",SIZE=3,Data=\"d\",Value=1)\n"
		"var Json: FString\n"
		"var Done: bool\n"
		"call UZkBPJsonBPLib.StructToJson(Struct=Body, PrettyPrint=false, Json=>Json)\n"
		"print Json\n"
		"call UZkBPJsonBPLib.JsonToStruct(Json=\"{\\\"URL\\\":\\\"back\\\",\\\"VALUE\\\":2}\", Struct=>Body)\n"
		"print Body\n"
		"call UBlueprintJwtLibrary.SerializeStructToString(Struct=Body, OutJsonString=>Json, ReturnValue=>Done)\n"
		"print Done\n"
		"print Json\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The JSON text holds two of the four members, so Size stays 3 and Data stays "d" while value
	// goes from 1 to 2. SerializeStructToString is the exception in spelling: its keys are in
	// lower case, followed by the member's index and 32 hexadecimal digits. The last member's line
	// has no comma, and the whole-line match checks that too.
	ExpectLinesInOrder(Run, {
		R"re(\{"Url":"u","Size":3,"Data":"d","value":1\})re",
		R"re(\(Url="back",Size=3,Data="d",value=2\))re",
		R"(True)",
		R"(\{)",
		"\t\"url_0_[0-9A-F]{32}\": \"back\",",
		"\t\"size_1_[0-9A-F]{32}\": 3,",
		"\t\"data_2_[0-9A-F]{32}\": \"d\",",
		"\t\"value_3_[0-9A-F]{32}\": 2",
		R"(\})",
	});
}

TEST(GameHostRunTest, FilesRunInTurnThroughWaitsUntilOneExits)
{
	const FScratchDirectory Scratch;
	// Count is raised before it is printed and compared, so the passes print 1, 2 and 3. After the
	// third, 3 < 3 is false and the loop ends. The wait in each pass suspends the file, and the
	// second one must not start in the meantime.
	const auto First = Scratch.Write("1_count.bpt",
		"var Count: int32 = 0\n"
		"var Going: bool = true\n"
		"while Going\n"
		"  call UHostMathLibrary.Add_IntInt(A=Count, B=1, ReturnValue=>Count)\n"
		"  print \"tick\", Count\n"
		"  wait 20ms\n"
		"  call UHostMathLibrary.Less_IntInt(A=Count, B=3, ReturnValue=>Going)\n"
		"end\n"
		"print \"counted to\", Count\n");
	// The exit must stop the rest of its own file as well as the file after it.
	const auto Second = Scratch.Write("2_exit.bpt", "print \"second starts\"\nexit\nprint \"not after exit\"\n");
	const auto Third = Scratch.Write("3_never.bpt", "print \"third never runs\"\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), First.string(), Second.string(), Third.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The whole list is compared, so an extra line anywhere fails the test, unlike with
	// ExpectLinesInOrder.
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"tick 1", "tick 2", "tick 3", "counted to 3", "second starts"})) << Run.Output;
}

TEST(GameHostRunTest, FunctionsTakeInputsAndGiveOutputs)
{
	const FScratchDirectory Scratch;
	// Describe hands its result back through the out parameter Line, which each call binds to
	// Text. The space between word and number comes from the end of "level ". The second call
	// leaves out Count after a call that passed 7, so a value kept from the earlier call would
	// show as "level 7" again.
	const auto File = Scratch.Write("functions.bpt",
		"var Text: FString\n"
		"function Describe(Name: FString, Count: int32, out Line: FString)\n"
		"  var Number: FString\n"
		"  call UHostMathLibrary.Conv_IntToString(InInt=Count, ReturnValue=>Number)\n"
		"  call UHostMathLibrary.Concat_StrStr(A=Name, B=Number, ReturnValue=>Line)\n"
		"end\n"
		"call Describe(Name=\"level \", Count=7, Line=>Text)\n"
		"print Text\n"
		"call Describe(Name=\"level \", Line=>Text)\n"
		"print Text\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// An input left out gets its type's default value.
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"level 7", "level 0"})) << Run.Output;
}

TEST(GameHostRunTest, ContentErrorsNameFileAndLineAndNothingRuns)
{
	const FScratchDirectory Scratch;
	// The faultless file is passed first: if files were run as they are read, its line would be
	// printed before the errors are found.
	const auto Good = Scratch.Write("good.bpt", "print \"good content would run\"\n");
	const auto Bad = Scratch.Write("bad.bpt", "var Count: int32\n\nset Count = Missing\n");
	const auto Worse = Scratch.Write("worse.bpt", "call UHostMathLibrary.Add_IntInt(A=\"x\")\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), Good.string(), Bad.string(), Worse.string()});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_THAT(Run.Output, HasSubstr(Bad.string() + ":3: unknown variable Missing"));
	// Worse.bpt comes after a file that has already failed, so checking must go on past the first
	// bad file.
	EXPECT_THAT(Run.Output, HasSubstr(Worse.string() + ":1: UHostMathLibrary.Add_IntInt(A): \"x\" cannot be read as int32"));
	EXPECT_THAT(Run.Output, Not(HasSubstr("good content would run")));
}

TEST(GameHostRunTest, ScriptErrorsStopTheRunWithTheirLine)
{
	const FScratchDirectory Scratch;
	const auto File = Scratch.Write("none.bpt",
		"var Actor: AActor\n"
		"var Distance: float\n"
		"print \"before\"\n"
		"call Actor.GetDistanceTo(OtherActor=Actor, ReturnValue=>Distance)\n"
		"print \"after\"\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_THAT(Run.Output, HasSubstr(File.string() + ":4: script error: Accessed None"));
	EXPECT_THAT(Run.Output, HasSubstr("before"));
	EXPECT_THAT(Run.Output, Not(HasSubstr("after")));
}

TEST(GameHostRunTest, ScriptErrorsAreShownOnce)
{
	const FScratchDirectory Scratch;
	const auto File = Scratch.Write("none.bpt", "var Actor: AActor\nvar Distance: float\ncall Actor.GetDistanceTo(OtherActor=Actor, ReturnValue=>Distance)\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 1);
	// Output holds both standard output and standard error, so comparing the complete list also
	// catches a second copy of the message on the other stream.
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{File.string() + ":3: script error: Accessed None trying to call a function"})) << Run.Output;
}

TEST(GameHostRunTest, ContentComparesConvertsAndReadsMembersOfStructs)
{
	const FScratchDirectory Scratch;
	// The values are chosen to tell similar rules apart. "speed" and "Speed" differ, so text
	// equality minds case. -2.7 truncates to -2, where rounding down would give -3. 2.5 rounds to
	// 3, where rounding to even would give 2. Struct members, nested ones too, serve as inputs, as
	// the target of an output and as the target of set.
	const auto File = Scratch.Write("values.bpt",
		"struct Reading\n"
		"  Label: FString\n"
		"  Value: float\n"
		"  Where: Vector\n"
		"end\n"
		"var R: Reading = (Label=\"speed\",Value=2.5,Where=(X=1,Y=2,Z=3))\n"
		"var Flag: bool\n"
		"var Count: int32\n"
		"var Text: FString\n"
		"var Stamp: int64\n"
		"var Seconds: float\n"
		"call UHostMathLibrary.Less_FloatFloat(A=R.Value, B=R.Where.Z, ReturnValue=>Flag)\n"
		"print \"less:\", Flag\n"
		"call UHostMathLibrary.EqualEqual_StrStr(A=R.Label, B=\"Speed\", ReturnValue=>Flag)\n"
		"print \"same text:\", Flag\n"
		"call UHostMathLibrary.Len(S=R.Label, ReturnValue=>Count)\n"
		"print \"length:\", Count\n"
		"call UHostMathLibrary.FTrunc(A=-2.7, ReturnValue=>Count)\n"
		"print \"trunc:\", Count\n"
		"call UHostMathLibrary.Round(A=R.Value, ReturnValue=>Count)\n"
		"print \"round:\", Count\n"
		"call UHostMathLibrary.Conv_FloatToString(InFloat=R.Value, ReturnValue=>R.Label)\n"
		"set R.Where.Y = 7.5\n"
		"print R.Label, R.Where.Y, R, 42, true\n");
	FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The conversion to text gives "2.5", while a float printed directly or inside a struct has
	// six decimals. Print puts one space between its values.
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"less: True", "same text: False", "length: 5", "trunc: -2", "round: 3",
		"2.5 7.500000 (Label=\"2.5\",Value=2.500000,Where=(X=1.000000,Y=7.500000,Z=3.000000)) 42 true"})) << Run.Output;

	// The timestamp is 1704153600 for the start of 2 January 2024 plus 11045 seconds for 03:04:05.
	// The time of the game is compared with a strict "greater", so it must have moved past the 50
	// ms waited.
	const auto Clock = Scratch.Write("clock.bpt",
		"var Stamp: int64\n"
		"var Seconds: float\n"
		"var Later: bool\n"
		"call UHostMathLibrary.ToUnixTimestamp(Time=\"2024-01-02T03:04:05Z\", ReturnValue=>Stamp)\n"
		"print Stamp\n"
		"wait 50ms\n"
		"call UHostSystemLibrary.GetGameTimeInSeconds(ReturnValue=>Seconds)\n"
		"call UHostMathLibrary.Greater_FloatFloat(A=Seconds, B=0.05, ReturnValue=>Later)\n"
		"print Later\n");
	Run = RunGameHost({Scratch.ProjectOption(), Clock.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"1704164645", "True"})) << Run.Output;
}

TEST(GameHostRunTest, SwitchesOnTheCommandLineReachContent)
{
	const FScratchDirectory Scratch;
	const auto File = Scratch.Write("switches.bpt",
		"var Line: FString\n"
		"var Value: FString\n"
		"var Found: bool\n"
		"call UHostSystemLibrary.GetCommandLine(ReturnValue=>Line)\n"
		"call UHostSystemLibrary.ParseParamValue(InString=Line, InParam=\"name=\", OutValue=>Value, ReturnValue=>Found)\n"
		"print Found, Value\n"
		"call UHostSystemLibrary.ParseParamValue(InString=Line, InParam=\"absent\", OutValue=>Value, ReturnValue=>Found)\n"
		"print Found, Value\n");
	// The switches stand on both sides of the content file, and the one with a space is a single
	// argument. It must reach ParseParamValue as one value, not break off after "two".
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), "-level=7", File.string(), "-name=two words"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The second line ends in a space: print separates False from an empty Value. The "two words"
	// of the first lookup must not survive a lookup that fails.
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"True two words", "False "})) << Run.Output;
}

TEST(GameHostRunTest, TheProjectDirectoryIsMadeBesideTheExecutableByDefault)
{
	const FScratchDirectory Scratch;
	const auto File = Scratch.Write("project.bpt", "var Directory: FString\ncall UHostSystemLibrary.GetProjectDirectory(ReturnValue=>Directory)\nprint Directory\n");
	// No project option is passed here, unlike in the other tests that run content, so the default
	// applies.
	const FHostRun Run = RunGameHost({File.string()});
	// This directory is outside Scratch and stays after the test. The path given to content ends
	// in a slash, which the comparison below adds.
	const std::filesystem::path Expected = std::filesystem::path(GAME_HOST_EXECUTABLE).parent_path() / "Project";
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{Expected.string() + "/"}));
	EXPECT_TRUE(std::filesystem::is_directory(Expected));
}

TEST(GameHostRunTest, ExitStatusTellsHowTheRunEnded)
{
	const FScratchDirectory Scratch;
	// The directory has to exist, or the last case would be about a missing path instead of an
	// empty directory.
	std::filesystem::create_directories(Scratch.Path() / "empty");
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		std::string Output;
	};
	// Status 2 stands for a command line that cannot be used, and 1 for one that was understood
	// but whose content or name was not found. The x.bpt cases give 2 although no such file is
	// made, so the options are judged before content is looked for.
	const std::vector<FCase> Cases = {
		{{"--help"}, 0, "Usage: GameHost [options] CONTENT..."},
		{{"--bogus", "x.bpt"}, 2, "GameHost: unknown option \"--bogus\""},
		{{}, 2, "GameHost: no content to run"},
		{{"--project-dir"}, 2, "GameHost: --project-dir needs a directory"},
		{{"--progress=fancy", "x.bpt"}, 2, "GameHost: --progress needs one of bar, lines, none"},
		{{"--list", "NoNameHoldsThis"}, 1, "GameHost: no class, function, event, struct or enum name holds \"NoNameHoldsThis\""},
		{{Scratch.ProjectOption(), "missing.bpt"}, 1, "missing.bpt: no such content file or directory"},
		{{Scratch.ProjectOption(), (Scratch.Path() / "empty").string()}, 1, "the directory holds no content files (*.bpt)"},
	};
	for (const FCase& Case : Cases)
	{
		const FHostRun Run = RunGameHost(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Output;
		// The expected text is a part of the output, because the help goes on after its usage
		// line.
		EXPECT_THAT(Run.Output, HasSubstr(Case.Output));
	}
}
