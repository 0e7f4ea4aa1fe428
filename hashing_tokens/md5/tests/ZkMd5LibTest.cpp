/*
 * Compares the text and file digests with known values and with OpenSSL's MD5 of the same bytes.
 * The file tests work in a temporary directory that is made for each test and removed after it.
 * They also count the process's open descriptors before and after, to show that the file is closed
 * on success and on failure alike.
 */
#include "ZkMd5Lib.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace
{
	// The MD5 of zero bytes. An empty file must give this, whereas "" means that the file could
	// not be read.
	const FString EmptyMd5(TEXT("d41d8cd98f00b204e9800998ecf8427e"));

	FString Md5OfBytes(const std::string& Bytes)
	{
		unsigned char Digest[EVP_MAX_MD_SIZE];
		unsigned int Length = 0;
		EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Length, EVP_md5(), nullptr);
		FString Hex;
		for (unsigned int Index = 0; Index < Length; ++Index)
		{
			Hex += FString::Printf(TEXT("%02x"), Digest[Index]);
		}
		return Hex;
	}

	FString Encrypt(const FString& Text)
	{
		// Starts with text so that a function that appends to its output, or leaves it alone,
		// fails the comparison.
		FString Result(TEXT("previous value"));
		UZkMd5Lib::MD5Encrypt(Result, Text);
		return Result;
	}

	std::size_t OpenDescriptorCount()
	{
		// Listing the directory opens a descriptor that is counted too, so only the difference
		// between two calls means anything. Needs Linux's /proc.
		return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
	}

	class ZkMd5FileTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp overwrites the X characters in place, so it needs a writable buffer, and
			// Template then holds the real name.
			std::string Template = (std::filesystem::temp_directory_path() / "zkmd5-XXXXXX").string();
			ASSERT_NE(::mkdtemp(Template.data()), nullptr);
			Directory = Template;
		}

		void TearDown() override { std::filesystem::remove_all(Directory); }

		FString WriteFile(const char* Name, const std::string& Bytes) const
		{
			const std::filesystem::path Path = Directory / Name;
			// The temporary stream is destroyed at the end of the statement, so the bytes are
			// flushed and the file closed before the path is returned.
			std::ofstream(Path, std::ios::binary) << Bytes;
			return FString(Path.c_str());
		}

		std::filesystem::path Directory;
	};
}

TEST(ZkMd5TextTest, HashesTheUtf8BytesOfTheText)
{
	EXPECT_EQ(Encrypt(FString()), EmptyMd5);
	EXPECT_EQ(Encrypt(TEXT("abc")), TEXT("900150983cd24fb0d6963f7d28e17f72"));
	// The accented letter takes two UTF-8 bytes and the emoji, a surrogate pair in UTF-16, takes
	// four.
	EXPECT_EQ(Encrypt(TEXT("caf\u00e9 \U0001F600")), Md5OfBytes("caf\xc3\xa9 \xf0\x9f\x98\x80"));
}

TEST(ZkMd5TextTest, FollowsTheEngineConversionForInvalidText)
{
	// Each surrogate without its partner becomes one '?', so the four units hash as "a?b?".
	const TCHAR LoneSurrogates[] = {u'a', 0xD800, u'b', 0xDC00, 0};
	EXPECT_EQ(Encrypt(LoneSurrogates), Md5OfBytes("a?b?"));
	const TCHAR NonCharacters[] = {0xFFFE, 0xFFFF, 0};
	EXPECT_EQ(Encrypt(NonCharacters), Md5OfBytes("??"));

	// The text ends at its first U+0000.
	FString WithNul(TEXT("abcdef"));
	// Puts a zero at index 3 without shortening the string, so the expected digest is that of
	// "abc".
	WithNul.GetCharArray()[3] = 0;
	EXPECT_EQ(Encrypt(WithNul), TEXT("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(ZkMd5FileTest, HashesTheWholeFileAndClosesIt)
{
	// 3 MiB of bytes from a fixed generator seed, so a failure can be repeated.
	std::string Bytes(3 << 20, '\0');
	std::mt19937 Generator(3);
	for (char& Byte : Bytes)
	{
		Byte = static_cast<char>(Generator());
	}
	const FString Path = WriteFile("data.bin", Bytes);
	const std::size_t DescriptorsBefore = OpenDescriptorCount();

	EXPECT_EQ(UZkMd5Lib::OnMD5OfFile(Path), Md5OfBytes(Bytes));
	EXPECT_EQ(OpenDescriptorCount(), DescriptorsBefore);
	EXPECT_EQ(UZkMd5Lib::OnMD5OfFile(WriteFile("empty.bin", "")), EmptyMd5);
}

TEST_F(ZkMd5FileTest, GivesEmptyTextForWhatCannotBeOpened)
{
	const std::size_t DescriptorsBefore = OpenDescriptorCount();
	EXPECT_EQ(UZkMd5Lib::OnMD5OfFile(FString((Directory / "missing.bin").c_str())), FString());
	// A directory exists but is not a readable file, so it must give "" as well.
	EXPECT_EQ(UZkMd5Lib::OnMD5OfFile(FString(Directory.c_str())), FString());
	EXPECT_EQ(UZkMd5Lib::OnMD5OfFile(FString()), FString());
	EXPECT_EQ(OpenDescriptorCount(), DescriptorsBefore);
}
