/*
 * Pins down the behaviour of FRegexPattern and FRegexMatcher, which sit on ICU's regular
 * expressions. A pattern can serve several matchers, also on different threads, while a matcher
 * carries its own input, limits and current match. FindNext moves to the next match and the
 * getters describe that one; without a match they return INDEX_NONE or an empty string. An invalid
 * pattern, or a search that uses up its budget, ends as "no match" and not as an error.
 */
#include "Internationalization/Regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return Text.ToUtf8();
	}
}

TEST(RegexTest, FindNextWalksEveryMatchWithItsPositions)
{
	const FRegexPattern Pattern(TEXT("an"));
	FRegexMatcher Matcher(Pattern, TEXT("banana"));
	TArray<int32> Beginnings;
	TArray<int32> Endings;
	while (Matcher.FindNext())
	{
		Beginnings.Add(Matcher.GetMatchBeginning());
		Endings.Add(Matcher.GetMatchEnding());
	}
	// Endings are exclusive and matches do not overlap: "banana" gives [1, 3) and [3, 5), the
	// second starting where the first ends.
	EXPECT_EQ(Beginnings, (TArray<int32>{1, 3}));
	EXPECT_EQ(Endings, (TArray<int32>{3, 5}));
	// After the last match there is no current match.
	EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);
}

TEST(RegexTest, CaptureGroupsReportTextAndPositions)
{
	// Groups are numbered by their opening parenthesis: 1 is the name, 2 the host, 3 the optional
	// slash with digits and 4 the digits alone. The input has no such tail, so 3 and 4 take no
	// part.
	const FRegexPattern Pattern(TEXT("(\\w+)@(\\w+)\\.com(/(\\d+))?"));
	FRegexMatcher Matcher(Pattern, TEXT("mail: joe@example.com now"));
	EXPECT_EQ(Matcher.GetCaptureGroup(1), FString()); // nothing before the first FindNext
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Utf8(Matcher.GetCaptureGroup(0)), "joe@example.com");
	EXPECT_EQ(Utf8(Matcher.GetCaptureGroup(1)), "joe");
	EXPECT_EQ(Utf8(Matcher.GetCaptureGroup(2)), "example");
	// "mail: joe@" fills positions 0 to 9, so "example" covers 10 to 16 and ends at 17.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(2), 10);
	EXPECT_EQ(Matcher.GetCaptureGroupEnding(2), 17);
	// A group that took no part, and groups that do not exist.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(4), INDEX_NONE);
	EXPECT_EQ(Utf8(Matcher.GetCaptureGroup(4)), "");
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(5), INDEX_NONE);
	EXPECT_EQ(Matcher.GetCaptureGroupEnding(-1), INDEX_NONE);
	EXPECT_FALSE(Matcher.FindNext());
}

TEST(RegexTest, PatternsAreCaseSensitiveUnlessAskedOtherwise)
{
	// The pattern is a temporary that is gone after this statement, so a matcher must hold on to
	// what it needs from it.
	FRegexMatcher Sensitive(FRegexPattern(TEXT("apple")), TEXT("An APPLE"));
	EXPECT_FALSE(Sensitive.FindNext());
	FRegexMatcher Insensitive(FRegexPattern(TEXT("apple"), ERegexPatternFlags::CaseInsensitive), TEXT("An APPLE"));
	ASSERT_TRUE(Insensitive.FindNext());
	EXPECT_EQ(Insensitive.GetMatchBeginning(), 3);
}

TEST(RegexTest, PositionsCountUtf16CodeUnits)
{
	// The emoji is two code units, as in every FString.
	FRegexMatcher Matcher(FRegexPattern(TEXT(".b")), TEXT("a\U0001F600b"));
	ASSERT_TRUE(Matcher.FindNext());
	// "a" is unit 0, the emoji units 1 and 2, and "b" unit 3. The dot takes the whole surrogate
	// pair, never half of it.
	EXPECT_EQ(Matcher.GetMatchBeginning(), 1);
	EXPECT_EQ(Matcher.GetMatchEnding(), 4);
	EXPECT_TRUE(Matcher.GetCaptureGroup(0).Equals(TEXT("\U0001F600b"), ESearchCase::CaseSensitive));
}

TEST(RegexTest, LimitsRestrictAndRestartTheSearch)
{
	FRegexMatcher Matcher(FRegexPattern(TEXT("\\d")), TEXT("1a2b3"));
	ASSERT_TRUE(Matcher.FindNext());
	// The limits leave "a2b"; the "3" at position 4 lies on the exclusive end. Setting them drops
	// the current match, yet positions still count from the start of the whole input.
	Matcher.SetLimits(1, 4);
	EXPECT_EQ(Matcher.GetBeginLimit(), 1);
	EXPECT_EQ(Matcher.GetEndLimit(), 4);
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), 2);
	EXPECT_FALSE(Matcher.FindNext());

	Matcher.SetLimits(3, 99); // outside the input: ignored
	EXPECT_EQ(Matcher.GetBeginLimit(), 1);
	EXPECT_EQ(Matcher.GetEndLimit(), 4);
}

TEST(RegexTest, AnInvalidPatternMatchesNothingAndNeverFails)
{
	for (const TCHAR* Source : {TEXT("("), TEXT("[a-"), TEXT("*"), TEXT("a{2,1}"), TEXT("\\")})
	{
		const FRegexPattern Pattern(Source);
		EXPECT_FALSE(Pattern.IsValid()) << Utf8(Source);
		// The input contains some of the sources literally, so falling back to a plain text search
		// would show up as a match.
		FRegexMatcher Matcher(Pattern, TEXT("((( [a- ***"));
		EXPECT_FALSE(Matcher.FindNext()) << Utf8(Source);
		EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);
		EXPECT_EQ(Matcher.GetCaptureGroup(0), FString());
		// New limits restart a search but cannot revive an invalid pattern.
		Matcher.SetLimits(0, 1);
		EXPECT_FALSE(Matcher.FindNext());
	}
}

TEST(RegexTest, ARunawaySearchEndsAsNoMatch)
{
	// ICU loops for ever on the first (a lazy loop over an empty alternative); the
	// second backtracks through 2^40 ways of splitting the a's.
	const FString Backtracking = FString::ChrN(40, u'a') + TEXT("!");
	for (const auto& [Source, Input] : {std::pair<const TCHAR*, FString>{TEXT("(ab|)*?c"), TEXT("a")}, {TEXT("(a+)+$"), Backtracking}})
	{
		FRegexMatcher Matcher(FRegexPattern(Source), Input);
		EXPECT_FALSE(Matcher.FindNext()) << Utf8(Source);
		EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);
		// A stopped search stays stopped: asking again must not resume it or report a
		// half-finished match.
		EXPECT_FALSE(Matcher.FindNext()) << Utf8(Source);
	}

	// Limits start the search over, with a budget of its own.
	FRegexMatcher Matcher(FRegexPattern(TEXT("(a+)+$")), Backtracking);
	ASSERT_FALSE(Matcher.FindNext());
	// Leaves "aaaa" without the "!". The "$" also matches at the end limit, so the first attempt
	// succeeds.
	Matcher.SetLimits(0, 4);
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchEnding(), 4);
}

TEST(RegexTest, TheBudgetGrowsWithTheInput)
{
	// A linear search through four million code units takes more than the budget of
	// a short text, and still finds the match at the end.
	FString Input;
	Input.Reserve(4'200'000);
	// Six units a round make 700,000 rounds.
	while (Input.Len() < 4'200'000)
	{
		Input += TEXT("hello ");
	}
	Input += TEXT("joe@example.com");
	FRegexMatcher Matcher(FRegexPattern(TEXT("[a-z]+@[a-z]+\\.com")), Input);
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Utf8(Matcher.GetCaptureGroup(0)), "joe@example.com");
}

TEST(RegexTest, EmptyPatternAndEmptyInputMatchAtTheStart)
{
	const FRegexPattern Empty(TEXT(""));
	EXPECT_TRUE(Empty.IsValid());
	FRegexMatcher Matcher(Empty, FString());
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), 0);
	EXPECT_EQ(Matcher.GetMatchEnding(), 0);
	// A match of length zero must not be found again at the same place, or a FindNext loop would
	// never end.
	EXPECT_FALSE(Matcher.FindNext());

	FRegexMatcher NothingToSearch(FRegexPattern(TEXT("a")), FString());
	EXPECT_FALSE(NothingToSearch.FindNext());
}

TEST(RegexTest, OnePatternServesMatchersOnSeveralThreads)
{
	const FRegexPattern Pattern(TEXT("(\\d+)-(\\d+)"));
	std::atomic<int32> Found{0};
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < 4; ++T)
	{
		// T is captured by value because the loop changes it while the threads run. Pattern and
		// Found may go by reference, since the joins below come before they are destroyed.
		Threads.emplace_back([&Pattern, &Found, T] {
			for (int32 I = 0; I < 200; ++I)
			{
				// Only the pattern is shared; a matcher changes with each FindNext and stays
				// within its thread.
				FRegexMatcher Matcher(Pattern, FString::Printf(TEXT("x%d-%dy"), T, I));
				if (Matcher.FindNext() && Matcher.GetCaptureGroup(2) == FString::FromInt(I))
				{
					++Found;
				}
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// Four threads with 200 inputs each; a lost or mixed-up match lowers the count.
	EXPECT_EQ(Found.load(), 800);
}
