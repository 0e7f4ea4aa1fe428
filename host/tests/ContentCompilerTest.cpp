// Content that must not compile: each fault is reported on its line with a message
// that names what is wrong, and nothing crashes.
#include "Content/ContentCompiler.h"
#include "Content/ContentLexer.h"
#include "Content/ContentParser.h"
#include "Content/ContentPrinter.h"
#include "Content/ContentTypes.h"

#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
	// Parsing and compiling add to the same OutErrors, but compiling starts only when parsing
	// returned true. A source with a fault of form is therefore never checked for faults of
	// meaning, so one test source should hold one kind or the other.
	bool Compile(const char* Source, TArray<FContentError>& OutErrors)
	{
		FContentScript Script;
		FCompiledContent Content;
		return ParseContentScript(TEXT("case.bpt"), FString::FromUtf8(Source), Script, OutErrors) && CompileContentScript(Script, Content, OutErrors);
	}

	// The first fault, for content that has one.
	bool Compile(const char* Source, FContentError& OutError)
	{
		// The array is new for each call, so a fault of an earlier source cannot show up as the
		// first fault of this one.
		TArray<FContentError> Errors;
		const bool bCompiled = Compile(Source, Errors);
		// A source without faults resets OutError to a default value. Tests can therefore reuse
		// one FContentError for several sources, good and bad in turn.
		OutError = Errors.Num() ? Errors[0] : FContentError();
		return bCompiled;
	}

	// One source with the first fault it must give. The table below uses it, and so does the test
	// of wildcard struct pins further down.
	struct FFaultCase
	{
		// The text of a whole content file, with its lines ended by \n. It points to a string
		// literal, so copying a case copies no text.
		const char* Source;
		int32 Line;
		// Only a part of the reported message, found anywhere in it. A case can thus give just the
		// telling words, such as "(did you mean Vector?)", and leave the rest of the wording free.
		const char* Message;
	};

	// Faults of the form and of the meaning, each with a preceding line of good
	// content so that the reported line is not just the first.
	const FFaultCase FaultCases[] = {
		// Lines that do not parse.
		{"var A: int32\njump A\n", 2, "unknown statement 'jump'"},
		{"var A: int32\nprint \"no end\n", 2, "the string has no closing quote"},
		{"var A: TArray<int32> = (1,2\n", 1, "parenthesis is not closed"},
		{"var A: int32\nend\n", 2, "'end' without an open block"},
		{"var A: bool\nif A\nprint \"x\"\n", 2, "the if block has no matching 'end'"},
		{"function F()\nprint \"x\"\n", 1, "function 'F' has no matching 'end'"},
		{"var A: bool\nwhile A\nelse\nend\n", 3, "'else' outside an if block"},
		{"var A: int32\nset A = 1 2\n", 2, "unexpected '2' after the set statement"},
		{"var A: int32\nwait 5\n", 2, "expected a duration"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=1 B=2)\n", 2, "expected ',' between arguments"},
		{"var A: int32\nfunction F()\nfunction G()\nend\nend\n", 3, "a function cannot stand inside function 'F'"},
		// Types and literals.
		{"var A: int32\nvar B: Nonexistent\n", 2, "unknown type \"Nonexistent\""},
		{"var A: TMap<FString>\n", 1, "TMap takes 2 type arguments"},
		{"var A: TArray<int32\n", 1, "not closed with '>'"},
		{"var A: int32 = twelve\n", 1, "twelve cannot be read as int32"},
		{"var A: TArray<int32> = (1,x)\n", 1, "cannot be read as TArray<int32>"},
		{"var A: bool = true false\n", 1, "unexpected \"false\" after the bool value"},
		{"var A: EHSAlgorithm = EHSAlgorithm::hs999\n", 1, "cannot be read as EHSAlgorithm"},
		// Names.
		{"var A: int32\nvar a: FString\n", 2, "a is already declared on line 1"},
		{"var A: int32\nfunction A()\nend\n", 2, "A is already declared on line 1"},
		{"var A: int32\nfunction F(B: int32, B: int32)\nend\n", 2, "function F has two parameters named B"},
		{"var None: int32\n", 1, "None is a reserved word"},
		{"var A: int32\nset B = 1\n", 2, "unknown variable B"},
		{"var A: bool\nif A\nvar B: int32\nend\n", 3, "a var stands at the top level"},
		{"struct Twice\nFirst: int32\nFirst: FString\nend\n", 3, "struct Twice has two members named First"},
		{"struct Nested\nInner: TArray<Nested>\nend\n", 2, "struct Nested cannot contain itself"},
		{"struct Vector\nX: int32\nend\n", 1, "a type named Vector exists already"},
		// Calls.
		{"var A: int32\ncall Nowhere.Add_IntInt(A=1)\n", 2, "unknown class or variable Nowhere"},
		{"var A: int32\ncall UHostMathLibrary.Add_Everything(A=1)\n", 2, "UHostMathLibrary has no function Add_Everything"},
		{"var A: int32\ncall Missing(A=1)\n", 2, "there is no function Missing in this file"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=1, C=2)\n", 2, "has no parameter C (its parameters: A, B, ReturnValue)"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=1, A=2)\n", 2, "A is given twice"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=1, ReturnValue=A)\n", 2, "this is an output: bind a variable with ReturnValue=>Variable"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=>A)\n", 2, "this is an input: pass a value with A=value"},
		{"var A: FString\ncall UHostMathLibrary.Add_IntInt(A=1, ReturnValue=>A)\n", 2, "UHostMathLibrary.Add_IntInt(ReturnValue): this gives int32, but A is FString"},
		{"var A: FString\ncall UHostMathLibrary.Add_IntInt(A=A)\n", 2, "UHostMathLibrary.Add_IntInt(A): A is FString, which does not fit int32"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=\"one\")\n", 2, "\"one\" cannot be read as int32"},
		{"var A: int32\ncall UHostMathLibrary.Add_IntInt(A=Unknown)\n", 2, "unknown variable Unknown"},
		{"var A: AActor\ncall AActor.GetDistanceTo(OtherActor=A)\n", 2, "AActor.GetDistanceTo is a member function: call it on a variable"},
		{"var A: int32\ncall A.GetDistanceTo()\n", 2, "A is int32, not an object to call a function on"},
		{"var A: int32\ncall UContentScriptLibrary.QuitGame()\n", 2, "UContentScriptLibrary.QuitGame is not Blueprint-callable"},
		// Control flow and events.
		{"var A: int32\nif A\nend\n", 2, "A is int32, but a condition needs a bool"},
		{"var A: int32\nfunction F()\nwait 1s\nend\n", 3, "wait can only stand outside functions"},
		{"var A: AActor\nwait event A.OnNothing\n", 2, "AActor has no event OnNothing"},
		{"var A: int32\nwait event A.Nothing timeout 5\n", 2, "expected a duration such as 30s after 'timeout'"},
		// Suggestions from the names there are.
		{"var A: int32\ncall UHostMathLibrary.Add_IntInnt(A=1)\n", 2, "has no function Add_IntInnt (did you mean Add_IntInt?)"},
		{"var A: int32\ncall UHostMathLibary.Add_IntInt(A=1)\n", 2, "unknown class or variable UHostMathLibary (did you mean UHostMathLibrary?)"},
		{"var Count: int32\ncall UHostMathLibrary.Add_IntInt(Aa=1, ReturnValue=>Count)\n", 2, "has no parameter Aa (its parameters"},
		{"var Count: int32\ncall UHostMathLibrary.Len(Ss=\"x\", ReturnValue=>Count)\n", 2, "has no parameter Ss (its parameters"},
		{"var Count: int32\ncall UHostMathLibrary.Conv_IntToString(InIt=1)\n", 2, "has no parameter InIt (did you mean InInt?)"},
		{"var Counter: int32\nset Countr = 1\n", 2, "unknown variable Countr (did you mean Counter?)"},
		{"var A: int32\nvar B: TArary<int32>\n", 2, "unknown type \"TArary\" (not a built-in type, nor a reflected enum, struct or class) (did you mean TArray?)"},
		{"var A: int32\nvar B: Vectr\n", 2, "(did you mean Vector?)"},
		{"function Handle()\nend\ncall Handel()\n", 3, "there is no function Handel in this file (call Class.Function or Object.Function for others) (did you mean Handle?)"},
		// Literals written wrong for their pin.
		{"var B: bool\ncall UHostMathLibrary.Not_PreBool(A=yes, ReturnValue=>B)\n", 2, "Not_PreBool(A): a bool takes true or false (or a bool variable), not yes"},
		{"var S: FString\ncall UHostMathLibrary.Concat_StrStr(A=42, ReturnValue=>S)\n", 2, "Concat_StrStr(A): FString takes text in quotes, such as \"42\", not 42"},
		{"var S: FString = hello\n", 1, "FString takes text in quotes, such as \"hello\", not hello"},
		{"var S: FString\nprint \"a\\qb\"\n", 2, "unknown escape '\\q' in a string"},
		{"var S: TArray<FString> = (\"a\\x\")\n", 1, "unknown escape '\\x' in a string"},
		// Members of structs.
		{"struct Named\nName: FString\nend\nvar P: Named\nset P.Nmae = \"x\"\n", 5, "P is Named, which has no member Nmae (did you mean Name?) (its members: Name)"},
		{"var Count: int32\nprint Count.Value\n", 2, "Count is int32, not a struct with members"},
		{"var V: Vector\nvar S: FString\nset S = V.X\n", 3, "V.X is float, which does not fit FString"},
		{"var A: int32\nbind A.OnNothing -> F\n", 2, "A is int32, not an object with events"},
	};

	// Names the case by the message it expects, in test listings.
	void PrintTo(const FFaultCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Message;
	}

	// Holds no state of its own. It only turns each row of the table into a test of its own, so
	// that one failing row does not keep the others from running.
	class ContentCompilerFaultTest : public testing::TestWithParam<FFaultCase>
	{
	};
}

// Looks at the first fault alone. Further faults that the same source may give are neither counted
// nor compared here; the test of line order below does that.
TEST_P(ContentCompilerFaultTest, ReportsTheLineAndWhatIsWrong)
{
	const FFaultCase& Case = GetParam();
	FContentError Error;
	// Stops this case when the source compiles, because the line and message checked next would
	// then be those of a default error.
	ASSERT_FALSE(Compile(Case.Source, Error)) << Case.Source;
	// The name that the Compile helper passes to the parser, which must come back in each fault.
	EXPECT_EQ(Error.File, TEXT("case.bpt"));
	// The whole error is printed on a mismatch, since the wrong line number alone does not tell
	// which fault was found instead.
	EXPECT_EQ(Error.Line, Case.Line) << Error.ToString().ToUtf8();
	EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr(Case.Message)) << Case.Source;
}

// ValuesIn takes the rows from the array itself, so a new row needs no other change. PrintTo must
// stay in the same namespace as FFaultCase, because the test library finds it through the type of
// its argument.
INSTANTIATE_TEST_SUITE_P(Faults, ContentCompilerFaultTest, testing::ValuesIn(FaultCases));

// Checks the full list of faults of a source, where the table above checks only the first one.
TEST(ContentCompilerTest, ReportsEveryFaultOfAFileInLineOrder)
{
	struct FCase
	{
		const char* Source;
		// The line of each expected fault, in the order of the report. A line with no fault of its
		// own is left out, even when it uses a faulty name.
		std::vector<int32> Lines;
	};
	const FCase Cases[] = {
		// Faults of meaning: each statement on its own, none repeated for a name
		// whose declaration was at fault.
		{"var A: Nonexistent\nset A = 1\nset B = 2\nfunction F(X: Unknown)\nend\ncall F(X=1)\ncall UHostMathLibrary.Nothing()\n", {1, 3, 4, 7}},
		// Faults inside blocks are found after a faulty condition.
		{"var N: int32\nif N\nset M = 1\nelse\nset K = 2\nend\nwhile N\nset L = 3\nend\n", {2, 3, 5, 7, 8}},
		// Faults of the form: a block whose head is faulty still closes at its end.
		{"var A: int32\nif\nset A = 1\nend\nfunction (\nend\nset A = 1 2\nprint \"open\nend\n", {2, 5, 7, 8, 9}},
		// An unclosed block is reported on the line that opens it, in order.
		{"set = 1\nwhile Going\nprint \"x\n", {1, 2, 3}},
	};
	// The sources run in one test, so an ASSERT that fails on one of them also leaves out those
	// after it.
	for (const FCase& Case : Cases)
	{
		TArray<FContentError> Errors;
		ASSERT_FALSE(Compile(Case.Source, Errors)) << Case.Source;
		// The lines are collected as reported and not sorted, so the comparison fails on a wrong
		// order as well as on a missing or extra fault.
		std::vector<int32> Lines;
		for (const FContentError& Error : Errors)
		{
			Lines.push_back(Error.Line);
		}
		EXPECT_EQ(Lines, Case.Lines) << Case.Source;
	}
}

// Calls the tokenizer directly. The Compile helper takes a plain C string, which would end at the
// first zero character, so the tokenizer would never see it.
TEST(ContentCompilerTest, ZeroCharactersAreRefusedInStringsAndLiterals)
{
	using namespace std::string_literals;
	// The s suffix builds each string with its full length. Without it the text would be cut at
	// its first zero. The three cases put the zero inside quotes, inside a literal in parentheses,
	// and where a new token would start.
	const std::pair<std::u16string, const char*> Cases[] = {
		{u"print \"a\0b\""s, "a string cannot hold a zero character"},
		{u"set A = (1,\0)"s, "a literal cannot hold a zero character"},
		{u"print \0"s, "unexpected character"},
	};
	for (const auto& [Text, Message] : Cases)
	{
		FContentLine Line;
		FString Error;
		// The view carries the length along, so the zero and what follows it reach the FString.
		EXPECT_FALSE(TokenizeContentLine(FString(std::u16string_view(Text)), Line, Error));
		EXPECT_THAT(Error.ToUtf8(), testing::HasSubstr(Message));
	}
}

// The bound holds for the faults listed one by one; a last entry then counts the rest.
TEST(ContentCompilerTest, ReportsAtMostABoundOfFaultsAndHowManyMoreThereAre)
{
	std::string Source;
	// Five lines more than the bound, each with one fault, so that the number in the closing
	// message is known to be 5.
	for (int32 Line = 0; Line < MaxContentErrorsPerFile + 5; ++Line)
	{
		// Missing is never declared, so each use counts as a fault. This differs from a name whose
		// declaration was faulty, which is reported only once.
		Source += "set Missing = 1\n";
	}
	TArray<FContentError> Errors;
	ASSERT_FALSE(Compile(Source.c_str(), Errors));
	// The faults up to the bound plus the entry that sums up the others. This must hold before
	// Last is used below, which needs an entry to be there.
	ASSERT_EQ(Errors.Num(), MaxContentErrorsPerFile + 1);
	EXPECT_EQ(Errors.Last().Line, 0);
	EXPECT_EQ(Errors.Last().Message, TEXT("5 more errors not shown"));
}

// Goes through both sides of the bounds: sources too deep must fail with a message, and a source
// exactly as deep as allowed must compile.
TEST(ContentCompilerTest, NestingBeyondTheBoundsIsAFaultOnItsLine)
{
	// Joins Count copies of Text, so that the nesting depth can follow the constants of the
	// compiler.
	const auto Repeat = [](const std::string& Text, int32 Count) {
		std::string Result;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Result += Text;
		}
		return Result;
	};
	struct FCase
	{
		// Owns its text, unlike the Source of FFaultCase, because these sources are put together
		// at run time.
		std::string Source;
		int32 Line;
		// The bounds appear here as plain numbers, while several sources use the constants.
		// Whoever changes a bound must change its number in these texts too.
		const char* Message;
	};
	// Far beyond the bounds, as deep as once overflowed the stack, and just
	// beyond them (just within them compiles).
	const FCase Cases[] = {
		{"var B: bool\n" + Repeat("if B\n", 100000) + Repeat("end\n", 100000), 2 + MaxContentBlockDepth, "blocks nest deeper than 64 levels"},
		{"var B: bool\n" + Repeat("while B\n", MaxContentBlockDepth + 1) + Repeat("end\n", MaxContentBlockDepth + 1), 2 + MaxContentBlockDepth, "blocks nest deeper than 64 levels"},
		{"var A: " + Repeat("TArray<", 10000) + "int32" + Repeat(">", 10000) + "\n", 1, "nests type arguments deeper than 16 levels"},
		{"var A: " + Repeat("TArray<", MaxContentTypeDepth + 1) + "int32" + Repeat(">", MaxContentTypeDepth + 1) + "\n", 1, "nests type arguments deeper than 16 levels"},
		{"var A: TArray<int32> = " + Repeat("(", 100000) + Repeat(")", 100000) + "\n", 1, "the literal nests parentheses deeper than 32 levels"},
	};
	for (const FCase& Case : Cases)
	{
		FContentError Error;
		// A source that nests 100000 deep must come back as an ordinary failure here; a crash
		// would end the whole test program.
		ASSERT_FALSE(Compile(Case.Source.c_str(), Error));
		EXPECT_EQ(Error.Line, Case.Line) << Error.ToString().ToUtf8();
		EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr(Case.Message));
	}
	// Functions misplaced in functions are read over as blocks, within the bound too.
	TArray<FContentError> Errors;
	// One F and 100000 G make 100001 openings, which the same number of ends closes. The source is
	// balanced, so the misplaced functions are its fault and not a missing end.
	const std::string Misplaced = "function F()\n" + Repeat("function G()\n", 100000) + Repeat("end\n", 100001);
	ASSERT_FALSE(Compile(Misplaced.c_str(), Errors));
	// Only the first message is compared; how many faults follow is left open.
	EXPECT_THAT(Errors[0].Message.ToUtf8(), testing::HasSubstr("a function cannot stand inside function 'F'"));
	FContentError Error;
	// Blocks and type arguments stand exactly at their bounds, which shows that the bounds
	// themselves are still allowed. The deep var comes after the last end because a var inside an
	// if block is refused.
	const std::string Deepest = "var B: bool\n" + Repeat("if B\n", MaxContentBlockDepth) + Repeat("end\n", MaxContentBlockDepth)
		+ "var A: " + Repeat("TArray<", MaxContentTypeDepth) + "int32" + Repeat(">", MaxContentTypeDepth) + "\n";
	EXPECT_TRUE(Compile(Deepest.c_str(), Error)) << Error.ToString().ToUtf8();
}

// The source is parsed and compiled but never run, so its loop and its wait cost the test no time.
TEST(ContentCompilerTest, AcceptsEveryStatementForm)
{
	// Some forms here are the good counterpart of a refused one in the table: a var inside a
	// function instead of an if block, an output bound with => instead of =, and a bool as
	// condition. P also shows an array literal nested in a struct literal.
	const char* Source =
		"# every statement once\n"
		"struct Pair\n"
		"  Name: FString\n"
		"  Values: TArray<int32>\n"
		"end\n"
		"var P: Pair = (Name=\"p\",Values=(1,2))\n"
		"var Count: int32 = 0\n"
		"var Going: bool = true\n"
		"var Names: TMap<FString, int32> = ((\"a\", 1))\n"
		"var Kind: EHSAlgorithm = EHSAlgorithm::hs384\n"
		"function Step(By: int32, out Next: int32)\n"
		"  var Local: int32 = 1\n"
		"  call UHostMathLibrary.Add_IntInt(A=By, B=Local, ReturnValue=>Next)\n"
		"end\n"
		"while Going\n"
		"  call Step(By=Count, Next=>Count)\n"
		"  call UHostMathLibrary.Less_IntInt(A=Count, B=3, ReturnValue=>Going)\n"
		"end\n"
		"if not Going\n"
		"  print \"count\", Count, P, Names, Kind\n"
		"else\n"
		"  exit\n"
		"end\n"
		"wait 10ms\n";
	FContentError Error;
	EXPECT_TRUE(Compile(Source, Error)) << Error.ToString().ToUtf8();
}

TEST(ContentCompilerTest, HandlersMustFitTheEventTheyAreBoundTo)
{
	if (!FindClassByName(TEXT("WebCommunicationBPLibrary")))
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	const char* Source =
		"var Target: UWebCommunicationBPLibrary\n"
		"function OnDone(statusCode: int32)\n"
		"end\n"
		"bind Target.onhttpRequestCompleteDelegate -> OnDone\n";
	FContentError Error;
	ASSERT_FALSE(Compile(Source, Error));
	EXPECT_EQ(Error.Line, 4);
	// The expected text stops at the opening parenthesis, so the test does not depend on how the
	// parameters of the event are listed.
	EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr("function OnDone(statusCode: int32) does not fit the event onhttpRequestCompleteDelegate, which passes ("));
}

TEST(ContentCompilerTest, DelegatePinsTakeAFunctionOfTheFileThatFits)
{
	// The sort functions called below belong to this class, so without it there is nothing to
	// check.
	if (!FindClassByName(TEXT("SortPluginBPLibrary")))
	{
		GTEST_SKIP() << "the array module is not linked";
	}
	const char* Fits =
		"var Numbers: TArray<int32>\n"
		"function Before(A: int32, B: int32, out Result: bool)\n"
		"end\n"
		"call USortPluginBPLibrary.PredicateSortIntegerRef(Array=Numbers, PredicateFunction=Before)\n";
	// Differs from the source above only in the missing out before Result. Before then has three
	// inputs and no output, which is enough to make it unfit for the pin.
	const char* WrongOutput =
		"var Numbers: TArray<int32>\n"
		"function Before(A: int32, B: int32, Result: bool)\n"
		"end\n"
		"call USortPluginBPLibrary.PredicateSortIntegerRef(Array=Numbers, PredicateFunction=Before)\n";
	// The function sorts the array it is given in place, so it needs a variable to write back to
	// and refuses the literal (3,1).
	const char* LiteralByRef = "call USortPluginBPLibrary.SortIntegerRef(Array=(3,1))\n";
	FContentError Error;
	EXPECT_TRUE(Compile(Fits, Error)) << Error.ToString().ToUtf8();
	ASSERT_FALSE(Compile(WrongOutput, Error));
	EXPECT_EQ(Error.Line, 4);
	EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr("does not fit USortPluginBPLibrary.PredicateSortIntegerRef(PredicateFunction): FIntSortDelegate"));
	ASSERT_FALSE(Compile(LiteralByRef, Error));
	EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr("this takes a variable by reference, not a literal"));
}

// Prints each parsed file, parses the print and prints that again. Both prints must be the same
// text.
TEST(ContentCompilerTest, APrintedFileReadsBackToTheSameParse)
{
	std::vector<std::filesystem::path> Files;
	// Takes each entry directly in the directory as a content file, so a new example is tested
	// without any change here, and anything else put there would be read as content too.
	for (const auto& Entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_EXAMPLES_DIRECTORY) / "tour"))
	{
		Files.push_back(Entry.path());
	}
	// Without this an empty directory would pass, since the loop would have nothing to check.
	ASSERT_FALSE(Files.empty());
	for (const std::filesystem::path& Path : Files)
	{
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FString::FromUtf8(Path.string())));
		FContentScript Script;
		TArray<FContentError> Errors;
		ASSERT_TRUE(ParseContentScript(TEXT("tour.bpt"), Text, Script, Errors)) << Path;
		// The print is compared with its own reprint and not with the text of the file, so the
		// layout of the file is free to differ.
		const FString Printed = PrintContentScript(Script);
		FContentScript Reread;
		ASSERT_TRUE(ParseContentScript(TEXT("printed.bpt"), Printed, Reread, Errors)) << Printed.ToUtf8();
		// A printer that dropped the same statement both times would pass this comparison. That is
		// why the counts below are held against the first parse.
		EXPECT_EQ(PrintContentScript(Reread), Printed) << Path;
		// Nothing is lost on the way: as many statements and functions, in the same order.
		EXPECT_EQ(Reread.Main.size(), Script.Main.size());
		EXPECT_EQ(Reread.Functions.size(), Script.Functions.size());
		EXPECT_EQ(Reread.Structs.size(), Script.Structs.size());
	}
}

// A wildcard struct pin takes a struct variable of any type, and nothing else.
TEST(ContentCompilerTest, WildcardStructPinsTakeAStructVariableOfAnyType)
{
	// The sources call functions of both classes, so a build with only one of them has to skip as
	// well.
	if (!FindClassByName(TEXT("BlueprintJwtLibrary")) || !FindClassByName(TEXT("ZkBPJsonBPLib")))
	{
		GTEST_SKIP() << "the JSON and token modules are not linked";
	}
	// E has a struct type declared in the file and V a built-in one, and both go into the same
	// pin. E also serves as an output in JsonToStruct. The second call leaves out ReturnValue,
	// which shows that an ordinary output may stay unbound.
	const char* Fits =
		"struct Entry\n"
		"  Key: FString\n"
		"end\n"
		"var E: Entry\n"
		"var V: FVector\n"
		"var Json: FString\n"
		"var Done: bool\n"
		"call UBlueprintJwtLibrary.SerializeStructToString(Struct=E, OutJsonString=>Json, ReturnValue=>Done)\n"
		"call UBlueprintJwtLibrary.SerializeStructToString(Struct=V, OutJsonString=>Json)\n"
		"call UZkBPJsonBPLib.JsonToStruct(Json=Json, Struct=>E)\n"
		"call UZkBPJsonBPLib.StructToJson(Struct=V, Json=>Json)\n";
	FContentError Error;
	EXPECT_TRUE(Compile(Fits, Error)) << Error.ToString().ToUtf8();

	// Refused are a variable that is no struct, a number, an empty literal, a wildcard output left
	// unbound, and an output bound to an int32. The fourth case is the difference from ordinary
	// outputs: a wildcard one must name its variable.
	const FFaultCase Refused[] = {
		{"var A: int32\ncall UBlueprintJwtLibrary.SerializeStructToString(Struct=A)\n", 2,
			"UBlueprintJwtLibrary.SerializeStructToString(Struct): A is int32, which does not fit any struct"},
		{"var A: int32\ncall UBlueprintJwtLibrary.SerializeStructToString(Struct=3)\n", 2,
			"UBlueprintJwtLibrary.SerializeStructToString(Struct): this takes a struct variable of any type"},
		{"var A: int32\ncall UZkBPJsonBPLib.StructToJson(Struct=(), Json=>A)\n", 2, "UZkBPJsonBPLib.StructToJson(Struct): this takes a struct variable of any type"},
		{"var A: FString\ncall UZkBPJsonBPLib.JsonToStruct(Json=A)\n", 2, "UZkBPJsonBPLib.JsonToStruct(Struct): this takes a struct variable of any type"},
		{"var A: int32\ncall UZkBPJsonBPLib.JsonToStruct(Json=\"{}\", Struct=>A)\n", 2, "UZkBPJsonBPLib.JsonToStruct(Struct): this gives any struct, but A is int32"},
	};
	for (const FFaultCase& Case : Refused)
	{
		// Error still holds the result of the previous source, but each call overwrites it.
		ASSERT_FALSE(Compile(Case.Source, Error)) << Case.Source;
		EXPECT_EQ(Error.Line, Case.Line) << Case.Source;
		EXPECT_THAT(Error.Message.ToUtf8(), testing::HasSubstr(Case.Message)) << Case.Source;
	}
}
