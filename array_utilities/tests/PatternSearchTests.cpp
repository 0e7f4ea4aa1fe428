/*
 * Runs FPatternSearch over a table of patterns and texts, then reuses one compiled search on
 * several texts to show that an earlier result does not affect a later one.
 */
#include "PatternSearch.h"

#include <gtest/gtest.h>

#include <iterator>

using SortPlugin::FPatternSearch;

TEST(PatternSearchTest, FindsPartialCaseSensitiveMatches)
{
	struct FCase
	{
		const TCHAR* Pattern;
		const TCHAR* Text;
		bool bMatches;
	};
	// A match may lie anywhere in the text unless ^ and $ pin it, and letter case counts.
	const FCase Cases[] = {
		{TEXT("an"), TEXT("banana"), true},
		{TEXT("an"), TEXT("apple"), false},
		{TEXT("AN"), TEXT("banana"), false},
		{TEXT("^b.*a$"), TEXT("banana"), true},
		{TEXT("\\d+"), TEXT("item 42"), true},
		// Patterns that match the empty text match everywhere, the empty text too.
		{TEXT(""), TEXT("anything"), true},
		{TEXT(""), TEXT(""), true},
		{TEXT("x*"), TEXT("abc"), true},
		// Patterns that do not compile match nothing.
		{TEXT("("), TEXT("("), false},
		{TEXT("[a-"), TEXT("a"), false},
		{TEXT("*"), TEXT("*"), false},
	};
	for (size_t Index = 0; Index < std::size(Cases); ++Index)
	{
		const FCase& Case = Cases[Index];
		// The index is printed on failure because the rows have no names.
		EXPECT_EQ(FPatternSearch(FString(Case.Pattern)).FindsMatchIn(FString(Case.Text)), Case.bMatches) << "case " << Index;
	}
}

TEST(PatternSearchTest, OneCompiledPatternServesManyTexts)
{
	// The pattern needs one character after the e: "cherry" and "elder" have it, while "apple"
	// ends in its e.
	const FPatternSearch Search(FString(TEXT("e.")));
	EXPECT_TRUE(Search.FindsMatchIn(FString(TEXT("cherry"))));
	EXPECT_FALSE(Search.FindsMatchIn(FString(TEXT("apple"))));
	EXPECT_TRUE(Search.FindsMatchIn(FString(TEXT("elder"))));
}
