/*
 * Pins down how FString splits, cuts, replaces and formats text, and how FCString reads numbers.
 * Most tests walk a table whose expected text is plain UTF-8, and the two Utf8 helpers bring
 * results into that form, so comparisons respect letter case and failures can be read. The tests
 * share no state.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return Text.ToUtf8();
	}

	// Keeps order and empty pieces, so a whole array can be compared with one expectation.
	std::vector<std::string> Utf8(const TArray<FString>& Texts)
	{
		std::vector<std::string> Result;
		for (const FString& Text : Texts)
		{
			Result.push_back(Text.ToUtf8());
		}
		return Result;
	}
}

TEST(StringTest, SplitTakesTheFirstOrLastOccurrence)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Separator;
		// Applies to finding the separator only; the two parts keep their own letter case.
		ESearchCase::Type SearchCase;
		// FromEnd cuts "a=b=c" at the "=" in position 3, which leaves "a=b" and "c".
		ESearchDir::Type SearchDir;
		const char* Left;
		const char* Right;
	};
	const FCase Cases[] = {
		{TEXT("a=b=c"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromStart, "a", "b=c"},
		{TEXT("a=b=c"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromEnd, "a=b", "c"},
		{TEXT("aXbxc"), TEXT("x"), ESearchCase::IgnoreCase, ESearchDir::FromStart, "a", "bxc"},
		{TEXT("aXbxc"), TEXT("x"), ESearchCase::CaseSensitive, ESearchDir::FromStart, "aXb", "c"},
		{TEXT("key: value"), TEXT(": "), ESearchCase::IgnoreCase, ESearchDir::FromStart, "key", "value"},
		{TEXT("abc="), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromStart, "abc", ""},
		{TEXT("=abc"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromEnd, "", "abc"},
	};
	for (const FCase& Case : Cases)
	{
		FString Left;
		FString Right;
		// ASSERT and not EXPECT, since the outputs mean nothing if the split failed.
		ASSERT_TRUE(FString(Case.Text).Split(Case.Separator, &Left, &Right, Case.SearchCase, Case.SearchDir)) << Utf8(Case.Text);
		EXPECT_EQ(Utf8(Left), Case.Left) << Utf8(Case.Text);
		EXPECT_EQ(Utf8(Right), Case.Right) << Utf8(Case.Text);
	}
}

TEST(StringTest, SplitWithoutTheSeparatorLeavesBothOutputsAlone)
{
	FString Left(TEXT("left"));
	FString Right(TEXT("right"));
	EXPECT_FALSE(FString(TEXT("abc")).Split(TEXT(","), &Left, &Right));
	EXPECT_FALSE(FString(TEXT("aXc")).Split(TEXT("x"), &Left, &Right, ESearchCase::CaseSensitive));
	// An empty separator counts as not found, not as a match at position 0.
	EXPECT_FALSE(FString(TEXT("abc")).Split(TEXT(""), &Left, &Right));
	EXPECT_FALSE(FString().Split(TEXT(","), &Left, &Right));
	EXPECT_EQ(Utf8(Left), "left");
	EXPECT_EQ(Utf8(Right), "right");

	// The string may be split into itself, and either output may be left out.
	FString Text(TEXT("head,tail"));
	// The left output is the very string being split, so Split must not overwrite it while it
	// still reads from it.
	ASSERT_TRUE(Text.Split(TEXT(","), &Text, nullptr));
	EXPECT_EQ(Utf8(Text), "head");
}

TEST(StringTest, ParseIntoArrayCutsAtEveryDelimiter)
{
	// Without culling, "a,,b," gives four pieces, the last one empty; with it, two. Delimiters are
	// taken from left to right without overlap: "a--b---c" is cut at 1 and 4, so the third dash
	// stays in "-c". Letter case counts here.
	struct FCase { const TCHAR* Text; const TCHAR* Delimiter; bool bCullEmpty; std::vector<std::string> Pieces; };
	const FCase Cases[] = {
		{TEXT("a,,b,"), TEXT(","), true, {"a", "b"}},
		{TEXT("a,,b,"), TEXT(","), false, {"a", "", "b", ""}},
		{TEXT(",a"), TEXT(","), false, {"", "a"}},
		{TEXT("a--b---c"), TEXT("--"), true, {"a", "b", "-c"}},
		{TEXT("aXbxc"), TEXT("x"), true, {"aXb", "c"}},
		{TEXT("abc"), TEXT(";"), true, {"abc"}},
		{TEXT(""), TEXT(","), true, {}},
	};
	for (const FCase& Case : Cases)
	{
		// The old element shows that the output array is replaced and not appended to.
		TArray<FString> Pieces{TEXT("stale")};
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Pieces, Case.Delimiter, Case.bCullEmpty), int32(Case.Pieces.size()));
		EXPECT_EQ(Utf8(Pieces), Case.Pieces) << Utf8(Case.Text);
	}
}

TEST(StringTest, ReplaceSubstitutesEveryOccurrenceLeftToRight)
{
	// Text put in is not searched again, so replacing "a" by "aa" ends: "a.a" becomes "aa.aa".
	// Matches do not overlap either: in "aaa" the first two letters become "b" and the third
	// stays, giving "ba". An empty From changes nothing.
	struct FCase { const TCHAR* Text; const TCHAR* From; const TCHAR* To; ESearchCase::Type SearchCase; const char* Result; };
	const FCase Cases[] = {
		{TEXT("Hello HELLO hello"), TEXT("hello"), TEXT("x"), ESearchCase::IgnoreCase, "x x x"},
		{TEXT("Hello HELLO hello"), TEXT("hello"), TEXT("x"), ESearchCase::CaseSensitive, "Hello HELLO x"},
		{TEXT("aaa"), TEXT("aa"), TEXT("b"), ESearchCase::CaseSensitive, "ba"},
		{TEXT("a.a"), TEXT("a"), TEXT("aa"), ESearchCase::CaseSensitive, "aa.aa"},
		{TEXT("abc"), TEXT(""), TEXT("x"), ESearchCase::CaseSensitive, "abc"},
		{TEXT("abc"), TEXT("b"), TEXT(""), ESearchCase::CaseSensitive, "ac"},
		{TEXT("/Up/Report.TXT"), TEXT("report.txt"), TEXT("Report_Copy.txt"), ESearchCase::IgnoreCase, "/Up/Report_Copy.txt"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(FString(Case.Text).Replace(Case.From, Case.To, Case.SearchCase)), Case.Result) << Utf8(Case.Text);
	}
}

TEST(StringTest, Atoi64ReadsLikeTheCRuntime)
{
	// Leading white space is skipped, one sign may follow, and digits count up to the first other
	// character. So "-17abc" is -17, "0x1F" stops at the x with 0, and "+-5" has no digit after
	// its sign. Values out of range stop at the nearest limit and do not wrap around.
	struct FCase { const TCHAR* Text; int64 Value; };
	const FCase Cases[] = {
		{TEXT("42"), 42},
		{TEXT("  \t\n 42"), 42},
		{TEXT("-17abc"), -17},
		{TEXT("+5"), 5},
		{TEXT("12.9"), 12},
		{TEXT("007"), 7},
		{TEXT(""), 0},
		{TEXT("abc"), 0},
		{TEXT("- 5"), 0},
		{TEXT("+-5"), 0},
		{TEXT("0x1F"), 0},
		{TEXT("\u0661\u0662"), 0}, // digits of other scripts are not digits here
		{TEXT("9223372036854775807"), MAX_int64},
		{TEXT("-9223372036854775808"), MIN_int64},
		{TEXT("9223372036854775808"), MAX_int64},
		{TEXT("-9223372036854775809"), MIN_int64},
		{TEXT("123456789012345678901234567890"), MAX_int64},
		{TEXT("-123456789012345678901234567890"), MIN_int64},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Value) << Utf8(Case.Text);
	}
	// A null pointer reads as 0, like text without a number.
	EXPECT_EQ(FCString::Atoi64(nullptr), 0);
}

TEST(StringTest, AtodReadsTheLongestNumberPrefix)
{
	// An exponent counts only if it has digits, so "1e" is 1 and not an error. The superscript
	// three in the last case ends the number.
	struct FCase { const TCHAR* Text; double Value; };
	const FCase Cases[] = {
		{TEXT("3.5abc"), 3.5},
		{TEXT("  -1e3"), -1000.0},
		{TEXT(".25"), 0.25},
		{TEXT("1e"), 1.0},
		{TEXT("abc"), 0.0},
		{TEXT(""), 0.0},
		{TEXT("2\u00b3"), 2.0},
	};
	for (const FCase& Case : Cases)
	{
		// Allows a difference of a few units in the last place.
		EXPECT_DOUBLE_EQ(FCString::Atod(Case.Text), Case.Value) << Utf8(Case.Text);
	}
}

TEST(StringTest, PrintfFormatsTheConversionsModulesUse)
{
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%02x%02x"), 0x0a, 0xff)), "0aff");
	// 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through one would print a
	// different last digit.
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%d|%lld"), -7, 9007199254740993LL)), "-7|9007199254740993");
	// Seventeen significant digits identify a double exactly, so the rounding error of the float
	// 0.1f becomes visible.
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%.17g"), double(0.1f))), "0.10000000149011612");
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%f"), 2.5)), "2.500000");
	// "%s" takes a TCHAR string, and characters outside ASCII must come through unchanged.
	EXPECT_EQ(Utf8(FString::Printf(TEXT("[%s]"), TEXT("\u00e9t\u00e9"))), "[\u00e9t\u00e9]");
	EXPECT_EQ(Utf8(FString::Printf(TEXT("100%%"))), "100%");
}
