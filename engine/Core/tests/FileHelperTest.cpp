/*
 * Checks how whole files turn into strings or byte arrays and back. Decoding is tested on bytes in
 * memory first, then loading and saving run on real files in the fixture's directory. Expected
 * file contents are spelled out byte by byte, so byte order marks, replacement characters and zero
 * bytes are all part of the contract. Failed loads must keep the caller's old value, and failed
 * saves must return false even when the file could be opened.
 */
#include "FileTestFixture.h"

#include "Misc/FileHelper.h"

#include <unistd.h>

namespace
{
	using namespace std::string_literals;
	using EEncodingOptions = FFileHelper::EEncodingOptions;

	// Comparing raw UTF-16 units keeps surrogates and embedded zeros visible in the comparison.
	std::u16string Units(const FString& Text)
	{
		return std::u16string(Text.View());
	}
}

class FileHelperTest : public FFileTest
{
};

TEST(FileHelperDecodingTest, ByteOrderMarksChooseTheEncoding)
{
	struct FCase
	{
		std::string Bytes;
		std::u16string Text;
	};
	// The s suffix keeps zero bytes that a plain literal would end at, and a split literal stops a
	// hex escape from swallowing the letter after it. The sign = is byte 3D, so 3D D8 00 DE read
	// in little-endian order gives the units D83D DE00, the pair for U+1F600.
	const FCase Cases[] = {
		{"", u""},
		{"plain", u"plain"},
		{"\xFF\xFE", u""},
		{"\xFF\xFE" "A\0\xE9\0"s, u"A\u00e9"},
		{"\xFF\xFE" "=\xD8\x00\xDE"s, u"\U0001F600"},
		{"\xFE\xFF", u""},
		{"\xFE\xFF\0A\0\xE9"s, u"A\u00e9"},
		// Odd sizes are never UTF-16: the marks are then read as (invalid) UTF-8.
		{"\xFF\xFE" "A", u"??A"},
		{"\xFE\xFF" "A", u"??A"},
		{"\xEF\xBB\xBF", u""},
		{"\xEF\xBB\xBF" "h\xC3\xA9", u"h\u00e9"},
		{"\xEF\xBB\xBF" "ab", u"ab"}, // even size does not matter for UTF-8
		{"\xEF\xBB", u"??"},
		{"a\xC3(b", u"a?(b"},
		{"\xF0\x9F\x98\x80", u"\U0001F600"},
	};
	for (const FCase& Case : Cases)
	{
		// Old text is put in first so that the cases with an empty result prove it was replaced.
		FString Text(TEXT("previous"));
		FFileHelper::BufferToString(Text, reinterpret_cast<const uint8*>(Case.Bytes.data()), int32(Case.Bytes.size()));
		EXPECT_EQ(Units(Text), Case.Text) << testing::PrintToString(Case.Bytes);
	}
}

TEST_F(FileHelperTest, LoadFileToStringLeavesTextAloneOnlyWhenNothingOpens)
{
	std::filesystem::create_directory(Native(TEXT("dir")));
	WriteNative(TEXT("empty"), "");
	WriteNative(TEXT("marked"), "\xFF\xFEh\0i\0"s);

	FString Text(TEXT("unchanged"));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Path(TEXT("missing"))));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Path(TEXT("dir"))));
	EXPECT_EQ(Units(Text), u"unchanged");

	// An empty file is a success that clears the text; only the return value separates it from a
	// file that could not be read.
	EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Path(TEXT("empty"))));
	EXPECT_EQ(Units(Text), u"");

	EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Path(TEXT("marked"))));
	EXPECT_EQ(Units(Text), u"hi");
}

TEST_F(FileHelperTest, LoadFileToArrayReplacesTheArrayWithTheWholeFile)
{
	const std::string Bytes = "\0\x01\xFFzz"s;
	WriteNative(TEXT("file"), Bytes);

	// The same array goes through both loads: the failure must keep its bytes, and the success
	// must replace them rather than append.
	TArray<uint8> Result = ArrayOf("earlier contents");
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Result, *Path(TEXT("missing"))));
	EXPECT_EQ(BytesOf(Result), "earlier contents");

	EXPECT_TRUE(FFileHelper::LoadFileToArray(Result, *Path(TEXT("file"))));
	EXPECT_EQ(BytesOf(Result), Bytes);
}

TEST_F(FileHelperTest, SaveStringToFileEncodesAsAsked)
{
	struct FCase
	{
		std::u16string Text;
		EEncodingOptions Encoding;
		std::string Bytes;
	};
	// AutoDetect writes plain bytes up to U+007F and switches the whole text to marked
	// little-endian UTF-16 from U+0080 on. Empty text gets no mark even when an encoding is
	// forced. In UTF-8 a lone surrogate becomes a question mark, and so does a unit above FF in
	// ANSI.
	const FCase Cases[] = {
		{u"abc", EEncodingOptions::AutoDetect, "abc"},
		{u"\u007f", EEncodingOptions::AutoDetect, "\x7F"},
		{u"a\u0080", EEncodingOptions::AutoDetect, "\xFF\xFE" "a\0\x80\0"s},
		{u"\u20ac", EEncodingOptions::AutoDetect, "\xFF\xFE\xAC\x20"},
		{u"\xD800", EEncodingOptions::AutoDetect, "\xFF\xFE\x00\xD8"s}, // code units go out as they are
		{u"", EEncodingOptions::AutoDetect, ""},
		{u"", EEncodingOptions::ForceUnicode, ""},
		{u"", EEncodingOptions::ForceUTF8, ""},
		{u"a", EEncodingOptions::ForceUnicode, "\xFF\xFE" "a\0"s},
		{u"\u00e9", EEncodingOptions::ForceUTF8, "\xEF\xBB\xBF\xC3\xA9"},
		{u"\u00e9\xD800", EEncodingOptions::ForceUTF8WithoutBOM, "\xC3\xA9?"},
		{u"a\u00e9\u0100", EEncodingOptions::ForceAnsi, "a\xE9?"},
	};
	for (const FCase& Case : Cases)
	{
		// The cases share one file, so the empty ones also show that the previous contents are
		// removed.
		const FString Text(Case.Text);
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *Path(TEXT("file")), Case.Encoding));
		EXPECT_EQ(ReadNative(TEXT("file")), Case.Bytes) << testing::PrintToString(Case.Bytes);
	}
}

TEST_F(FileHelperTest, AutomaticEncodingReadsBackUnchanged)
{
	for (const std::u16string Original : {u"ascii only", u"caf\u00e9 \U0001F600", u"\u20ac"})
	{
		FString Loaded;
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Original), *Path(TEXT("deep/dir/text"))));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path(TEXT("deep/dir/text"))));
		EXPECT_EQ(Units(Loaded), Original);
	}
}

TEST_F(FileHelperTest, SaveArrayToFileCreatesParentsAndReplaces)
{
	// The earlier content is longer than the new one, so a save that failed to truncate would
	// leave a tail behind.
	WriteNative(TEXT("file"), "a much longer earlier content");
	EXPECT_TRUE(FFileHelper::SaveArrayToFile(ArrayOf("new"), *Path(TEXT("file"))));
	EXPECT_EQ(ReadNative(TEXT("file")), "new");

	EXPECT_TRUE(FFileHelper::SaveArrayToFile(ArrayOf("x"), *Path(TEXT("missing/chain/file"))));
	EXPECT_EQ(ReadNative(TEXT("missing/chain/file")), "x");

	EXPECT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *Path(TEXT("empty"))));
	EXPECT_TRUE(ExistsNative(TEXT("empty")));

	std::filesystem::create_directory(Native(TEXT("dir")));
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(ArrayOf("x"), *Path(TEXT("dir"))));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *Path(TEXT("dir"))));
}

TEST_F(FileHelperTest, SavingReportsErrorsRecordedWhileWriting)
{
	// On Linux, /dev/full opens normally but refuses writes for lack of space, so false can only
	// come from noticing the failed write.
	if (::access("/dev/full", W_OK) != 0)
	{
		GTEST_SKIP() << "/dev/full is needed to make writes fail";
	}
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(ArrayOf("bytes"), TEXT("/dev/full")));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("text"), TEXT("/dev/full")));
}
