// The writers' output on the benchmark's generated document, held byte for byte by
// its MD5: faster reading, value storage or writing must not change one character.
#include "JsonBenchDocument.h"
#include "JsonTestHelpers.h"

#include "Misc/SecureHash.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// 10u << 20 is 10,485,760. The byte counts and digests in both tests belong to a document
	// generated at this size, so changing it means recording all four again.
	constexpr size_t BenchmarkDocumentSize = 10u << 20;

	// Each of the 16 digest bytes becomes two lowercase hex digits, high half first, so 0x5e gives
	// "5e" and the result has 32 characters.
	std::string Md5Hex(const std::string& Bytes)
	{
		uint8 Digest[16];
		FMD5 Md5;
		Md5.Update(reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size());
		Md5.Final(Digest);
		std::string Hex;
		for (const uint8 Byte : Digest)
		{
			static constexpr char Digits[] = "0123456789abcdef";
			Hex += Digits[Byte >> 4];
			Hex += Digits[Byte & 0xF];
		}
		return Hex;
	}

	class JsonBenchmarkOutputTest : public testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			// Parsed once and shared by both tests, which only read it. A rejected document leaves
			// a null value here, which each test asserts against before writing.
			Document = new TSharedPtr<FJsonValue>(JsonTest::Parse(FString::FromUtf8(JsonBench::GenerateDocument(BenchmarkDocumentSize))));
		}
		static void TearDownTestSuite()
		{
			delete Document;
			Document = nullptr;
		}
		static TSharedPtr<FJsonValue>* Document;
	};
	TSharedPtr<FJsonValue>* JsonBenchmarkOutputTest::Document = nullptr;
}

TEST_F(JsonBenchmarkOutputTest, CondensedWriterKeepsItsBytes)
{
	ASSERT_TRUE(*Document);
	const std::string Written = JsonTest::WriteCondensed(*Document).ToUtf8();
	// The size tells a change in length apart from a change that only swaps characters.
	EXPECT_EQ(Written.size(), 11024269u);
	EXPECT_EQ(Md5Hex(Written), "5e01179c2932b136a0c1d4d5f65cd333");
}

TEST_F(JsonBenchmarkOutputTest, PrettyWriterKeepsItsBytes)
{
	ASSERT_TRUE(*Document);
	const std::string Written = JsonTest::WritePretty(*Document).ToUtf8();
	EXPECT_EQ(Written.size(), 16983164u);
	EXPECT_EQ(Md5Hex(Written), "7df0c2039a3a7a554e66b6fcf7f03994");
}
