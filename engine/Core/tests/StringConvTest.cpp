#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	std::string ToUtf8(std::u16string_view Text)
	{
		return StringConv::TCharToUtf8(Text.data(), int32(Text.size()));
	}

	std::u16string FromUtf8(std::string_view Bytes)
	{
		return std::u16string(StringConv::Utf8ToTChar(Bytes.data(), int32(Bytes.size())).View());
	}
}

TEST(StringConvTest, Utf16ToUtf8PairsSurrogatesAndReplacesWhatCannotBeEncoded)
{
	struct FCase { std::u16string Text; std::string Bytes; };
	const FCase Cases[] = {
		{u"", ""},
		{u"abc", "abc"},
		{u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac"},
		{u"\U0001F600", "\xf0\x9f\x98\x80"},                     // one pair, one 4-byte sequence
		{u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
		{std::u16string{0xD83D}, "?"},                           // high surrogate at the end
		{std::u16string{0xDE00, u'a'}, "?a"},                    // low surrogate alone
		{std::u16string{0xD83D, u'a'}, "?a"},                    // high surrogate not followed by a low one
		{std::u16string{0xD83D, 0xD83D, 0xDE00}, "?\xf0\x9f\x98\x80"},
		{std::u16string{0xDE00, 0xD83D}, "??"},                  // a pair in the wrong order
		{std::u16string{0xFFFE, 0xFFFF}, "??"},                  // non-characters
		{std::u16string{0xFFFD, 0xFDD0}, "\xef\xbf\xbd\xef\xb7\x90"}, // other code points pass through
		{std::u16string{u'a', 0, u'b'}, std::string("a\0b", 3)}, // an explicit length keeps a NUL
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(Case.Text), Case.Bytes);
	}
	// The scoped converter reads a C string, so it stops at the first NUL.
	EXPECT_STREQ(FTCHARToUTF8(u"a\0b").Get(), "a");
	EXPECT_EQ(FTCHARToUTF8(u"\U0001F600").Length(), 4);
}

TEST(StringConvTest, Utf8ToUtf16ReplacesEachInvalidByte)
{
	struct FCase { std::string Bytes; std::u16string Text; };
	const FCase Cases[] = {
		{"abc", u"abc"},
		{"\xc3\xa9\xe2\x82\xac", u"\u00e9\u20ac"},
		{"\xf0\x9f\x98\x80", u"\U0001F600"},
		{"\xc3", u"?"},                               // truncated sequence
		{"\xe2\x82" "A", u"??A"},
		{"\x80" "a", u"?a"},                          // continuation byte without a lead
		{"\xc0\xaf", u"??"},                          // overlong "/"
		{"\xe0\x80\xaf", u"???"},
		{"\xed\xa0\x80", u"???"},                     // an encoded surrogate
		{"\xf4\x90\x80\x80", u"????"},                // above U+10FFFF
		{"\xff\xfe", u"??"},
		{std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
		// Runs long enough to be decoded in blocks, with sequences and invalid bytes
		// at and across the blocks' edges.
		{std::string(15, 'x') + "\xc3\xa9" + std::string(14, 'y') + "\xf0\x9f\x98\x80z",
			std::u16string(15, u'x') + u"\u00e9" + std::u16string(14, u'y') + u"\U0001F600z"},
		{std::string(16, '\x80') + "\xe2\x82\xac" + std::string(16, '\xc3'), std::u16string(16, u'?') + u"\u20ac" + std::u16string(16, u'?')},
		{"\xc3\xa9\xc3\xa9 " + std::string(20, '\xf5') + "\xc3", u"\u00e9\u00e9 " + std::u16string(21, u'?')},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FromUtf8(Case.Bytes), Case.Text) << Case.Bytes;
	}
}

TEST(StringConvTest, AnsiWideningAndNarrowingAreOneToOne)
{
	const char Bytes[] = {'A', char(0x7f), char(0x80), char(0xe9), char(0xff)};
	const FString Wide = StringConv::AnsiToTChar(Bytes, int32(sizeof(Bytes)));
	EXPECT_EQ(std::u16string(Wide.View()), (std::u16string{u'A', 0x7f, 0x80, 0xe9, 0xff}));
	EXPECT_EQ(StringConv::TCharToAnsi(*Wide, Wide.Len()), std::string(Bytes, sizeof(Bytes)));
	EXPECT_EQ(StringConv::TCharToAnsi(u"a\u0100\u20ac", 3), "a??");
}
