/*
 * Feeds the head parser one raw line at a time, line endings included, as a transfer would deliver
 * them, and checks what it holds after each blank line. One parser serves a whole chain of
 * answers, so the tests look at what a new status line discards and at whether another answer is
 * to follow.
 */
#include "ResponseHeadParser.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
	// Feeds the lines; returns how many of them ended a head.
	int Feed(FResponseHeadParser& Parser, std::initializer_list<const char*> Lines)
	{
		int Ends = 0;
		for (const char* Line : Lines)
		{
			Ends += Parser.ParseLine(Line) ? 1 : 0;
		}
		return Ends;
	}
}

TEST(ResponseHeadParser, EachStatusLineStartsAFreshHead)
{
	FResponseHeadParser Parser;
	EXPECT_EQ(Feed(Parser, {"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n"}), 1);
	EXPECT_TRUE(Parser.AnnouncesAnotherResponse());
	EXPECT_EQ(Feed(Parser, {"HTTP/1.1 301 Moved\r\n", "Location: /next\r\n", "\r\n"}), 1);
	EXPECT_TRUE(Parser.AnnouncesAnotherResponse());
	EXPECT_EQ(Feed(Parser, {"HTTP/1.1 200 OK\r\n", "X-Final: 1\r\n", "\r\n"}), 1);
	EXPECT_FALSE(Parser.AnnouncesAnotherResponse());
	EXPECT_EQ(Parser.GetStatusCode(), 200);
	EXPECT_EQ(Parser.GetHeaders(), (FHttpHeaderList{{"X-Final", "1"}}));
}

TEST(ResponseHeadParser, JoinsRepeatedNamesAndFoldedLinesAndTrimsValues)
{
	FResponseHeadParser Parser;
	// "Vary" and "vary" become one entry under the first spelling, the line starting with a tab
	// continues X-Long after a single space, and the line without a colon is skipped.
	Feed(Parser, {"HTTP/1.1 200 OK\r\n", "Vary:  a \r\n", "X-Long: first\r\n", "\t second\r\n", "vary: b\r\n", "no colon here\r\n", "\r\n"});
	EXPECT_TRUE(Parser.IsComplete());
	EXPECT_EQ(Parser.GetHeaders(), (FHttpHeaderList{{"Vary", "a, b"}, {"X-Long", "first second"}}));
}

TEST(ResponseHeadParser, RedirectWithoutLocationIsTheFinalAnswer)
{
	FResponseHeadParser Parser;
	Feed(Parser, {"HTTP/1.1 302 Found\r\n", "\r\n"});
	EXPECT_FALSE(Parser.AnnouncesAnotherResponse());
	FResponseHeadParser Unreadable;
	// A status line without a readable number starts no head, so the blank line after it ends none
	// and the code stays 0.
	EXPECT_EQ(Feed(Unreadable, {"HTTP/1.1 abc\r\n", "\r\n"}), 0);
	EXPECT_EQ(Unreadable.GetStatusCode(), 0);
}
