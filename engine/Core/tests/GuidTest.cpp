/*
 * Checks the text forms, parsing, creation and hashing of the GUID type. One fixed sample is
 * written in each listed format and read back, both by the parser told the format and by the one
 * that finds it out. Rejected text must leave the output as it was, and equal values must share a
 * hash, which the set used for counting new GUIDs depends on.
 */
#include "Misc/Guid.h"
#include "Containers/Set.h"

#include <gtest/gtest.h>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return Text.ToUtf8();
	}

	// Four different words expose any swap between them, and the leading zero shows whether short
	// values are padded.
	constexpr FGuid Sample(0x0123ABCD, 0x4567EF01, 0x89AB2345, 0xCDEF6789);
}

TEST(GuidTest, EveryFormatWritesTheDigitsOfABCDInOrder)
{
	struct FCase { EGuidFormats Format; const char* Text; };
	// Apart from UniqueObjectGuid, which keeps the four words whole, the separated forms cut
	// across them: B is split into 4567 and EF01, and in the hex form C and D become single bytes.
	const FCase Cases[] = {
		{EGuidFormats::Digits, "0123ABCD4567EF0189AB2345CDEF6789"},
		{EGuidFormats::DigitsWithHyphens, "0123ABCD-4567-EF01-89AB-2345CDEF6789"},
		{EGuidFormats::DigitsWithHyphensInBraces, "{0123ABCD-4567-EF01-89AB-2345CDEF6789}"},
		{EGuidFormats::DigitsWithHyphensInParentheses, "(0123ABCD-4567-EF01-89AB-2345CDEF6789)"},
		{EGuidFormats::HexValuesInBraces, "{0x0123ABCD,0x4567,0xEF01,{0x89,0xAB,0x23,0x45,0xCD,0xEF,0x67,0x89}}"},
		{EGuidFormats::UniqueObjectGuid, "0123ABCD-4567EF01-89AB2345-CDEF6789"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Sample.ToString(Case.Format)), Case.Text);

		FGuid Parsed;
		EXPECT_TRUE(FGuid::ParseExact(Sample.ToString(Case.Format), Case.Format, Parsed)) << Case.Text;
		EXPECT_EQ(Parsed, Sample) << Case.Text;
		// Without this reset the value from ParseExact would still be there, and the next
		// comparison would pass even if Parse wrote nothing.
		Parsed.Invalidate();
		// Lower case also turns the digits A to F into a to f, so this shows that reading ignores
		// case although writing does not.
		EXPECT_TRUE(FGuid::Parse(Sample.ToString(Case.Format).ToLower(), Parsed)) << Case.Text;
		EXPECT_EQ(Parsed, Sample) << Case.Text;
	}
	EXPECT_EQ(Utf8(Sample.ToString()), "0123ABCD4567EF0189AB2345CDEF6789");
	EXPECT_EQ(Utf8(FGuid().ToString()), "00000000000000000000000000000000");
}

TEST(GuidTest, ParseRejectsTextOfTheWrongShapeAndLeavesTheOutputAlone)
{
	const TCHAR* Cases[] = {
		TEXT(""),
		TEXT("0123ABCD4567EF0189AB2345CDEF678"),    // one digit short
		TEXT("0123ABCD4567EF0189AB2345CDEF67890"),  // one digit over
		TEXT("0123ABCD4567EF0189AB2345CDEF678G"),
		TEXT("0123ABCD_4567-EF01-89AB-2345CDEF6789"),
		TEXT("{0123ABCD-4567-EF01-89AB-2345CDEF6789)"),
		TEXT(" 0123ABCD4567EF0189AB2345CDEF6789"),
		TEXT("+123ABCD4567EF0189AB2345CDEF6789"),
	};
	for (const TCHAR* Text : Cases)
	{
		// Starting from a valid value shows up a rejection that clears its output.
		FGuid Parsed = Sample;
		EXPECT_FALSE(FGuid::Parse(Text, Parsed)) << Utf8(Text);
		EXPECT_EQ(Parsed, Sample) << Utf8(Text);
	}
	FGuid Parsed;
	// The digits are right but the hyphens are missing: ParseExact must not fall back to another
	// format.
	EXPECT_FALSE(FGuid::ParseExact(Sample.ToString(EGuidFormats::Digits), EGuidFormats::DigitsWithHyphens, Parsed));
}

TEST(GuidTest, NewGuidsAreValidDistinctAndWrittenAs32UpperCaseDigits)
{
	TSet<FGuid> Seen;
	for (int32 I = 0; I < 1000; ++I)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		Seen.Add(Guid);
		const FString Text = Guid.ToString(EGuidFormats::Digits);
		ASSERT_EQ(Text.Len(), 32);
		for (int32 C = 0; C < Text.Len(); ++C)
		{
			ASSERT_TRUE(FChar::IsDigit(Text[C]) || (Text[C] >= u'A' && Text[C] <= u'F')) << Utf8(Text);
		}
	}
	// The set drops duplicates, so a single repeat would leave fewer than 1000 entries.
	EXPECT_EQ(Seen.Num(), 1000);

	FGuid Guid = FGuid::NewGuid();
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_EQ(Guid, FGuid());
}

TEST(GuidTest, EqualGuidsHashAlike)
{
	const FGuid Copy(Sample.A, Sample.B, Sample.C, Sample.D);
	EXPECT_EQ(Copy, Sample);
	EXPECT_EQ(GetTypeHash(Copy), GetTypeHash(Sample));
	EXPECT_NE(FGuid(1, 0, 0, 0), FGuid(0, 0, 0, 1));
	// The two values hold the same words in different places, so a hash that merely added or XORed
	// the words would fail.
	EXPECT_NE(GetTypeHash(FGuid(1, 0, 0, 0)), GetTypeHash(FGuid(0, 0, 0, 1)));
}
