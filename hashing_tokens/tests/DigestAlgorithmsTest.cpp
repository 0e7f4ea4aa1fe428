/*
 * Checks the digest classes against independent references: published vector files, OpenSSL, zlib
 * and pycryptodome. MakeUnderTest hides each digest type behind two callables, one hashing in a
 * single call and one feeding pieces, so a parameterised suite can put MD5, SHA-1, SHA-256 and
 * SHA3-256 through the same properties. Keccak and CRC-32 have suites of their own with different
 * references. Random data and splits come from fixed seeds, so a failing length or split repeats
 * on the next run. The last suites compare processor-specific kernels with portable ones and check
 * that a digest can be read in mid-stream.
 */
#include "Digest/CpuFeatures.h"
#include "Digest/Crc32Digest.h"
#include "Digest/KeccakSponge.h"
#include "Digest/Md5Digest.h"
#include "Digest/Sha1Digest.h"
#include "Digest/Sha256Digest.h"
#include "DigestVectors.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <functional>
#include <random>

namespace
{
	// One digest object behind a uniform face, so that every property below runs over all of them.
	struct FDigestUnderTest
	{
		// Both callables build a new digest object on each call, so no state passes from one
		// message to the next.
		std::function<std::string(std::string_view)> HashOneShot;
		std::function<std::string(const std::vector<std::string_view>&)> HashInPieces;
	};

	// Args are constructor arguments, such as the 256 given to Sha3Digest. The lambdas capture
	// them by value, so the returned object stays usable after this function has ended.
	template <typename TDigest, typename... TArgs>
	FDigestUnderTest MakeUnderTest(TArgs... Args)
	{
		return {
			[=](std::string_view Bytes) { return TDigest(Args...).HashString(Bytes); },
			[=](const std::vector<std::string_view>& Pieces) {
				TDigest Digest(Args...);
				for (std::string_view Piece : Pieces)
				{
					// Pieces can be empty, so this also exercises Add with a size of zero in the
					// middle of a stream.
					Digest.Add(Piece.data(), Piece.size());
				}
				return Digest.GetHashHex();
			}};
	}

	struct FDigestCase
	{
		// Becomes the suffix of the generated test name, so it must be unique and hold only
		// letters, digits and underscores; hence SHA3_256 without a hyphen.
		const char* Name;
		FDigestUnderTest Digest;
		// Paths relative to the vector directory that DigestVectors::Read puts in front.
		std::vector<const char*> VectorFiles;
		const EVP_MD* (*OpenSslDigest)();
	};

	std::vector<FDigestCase> DigestCases()
	{
		return {
			{"MD5", MakeUnderTest<Md5Digest>(), {"hashes/MD5/rfc-1321.txt"}, &EVP_md5},
			{"SHA1", MakeUnderTest<Sha1Digest>(), {"hashes/SHA1/SHA1ShortMsg.rsp", "hashes/SHA1/SHA1LongMsg.rsp"}, &EVP_sha1},
			{"SHA256", MakeUnderTest<Sha256Digest>(), {"hashes/SHA2/SHA256ShortMsg.rsp", "hashes/SHA2/SHA256LongMsg.rsp"}, &EVP_sha256},
			{"SHA3_256", MakeUnderTest<Sha3Digest>(256), {"hashes/SHA3/SHA3_256ShortMsg.rsp", "hashes/SHA3/SHA3_256LongMsg.rsp"}, &EVP_sha3_256},
		};
	}

	// EVP_Digest sets Length to the real digest size, so only the filled part of the maximum-size
	// buffer is turned into hex: 16 bytes and 32 digits for MD5.
	std::string OpenSslHex(const EVP_MD* Digest, std::string_view Bytes)
	{
		unsigned char Hash[EVP_MAX_MD_SIZE];
		unsigned int Length = 0;
		EVP_Digest(Bytes.data(), Bytes.size(), Hash, &Length, Digest, nullptr);
		return DigestHex::FromBytes(Hash, Length);
	}

	// Returns views into Bytes, so the caller's buffer must outlive them. Joined in order they
	// give back the input. An empty input gives no pieces at all, which leaves the digest without
	// a single Add call.
	std::vector<std::string_view> RandomSplit(std::string_view Bytes, std::mt19937& Generator)
	{
		std::vector<std::string_view> Pieces;
		while (!Bytes.empty())
		{
			// Mostly short pieces, so that splits land inside, at and across block boundaries.
			const std::size_t Length = std::min<std::size_t>(Bytes.size(), Generator() % 4 == 0 ? Generator() % 400 : Generator() % 9);
			// Length can be zero, which adds an empty piece and leaves Bytes as it was; a later
			// draw moves on. The clamp ends the split exactly: with 2 bytes left and a draw of 5,
			// the last piece has 2.
			Pieces.push_back(Bytes.substr(0, Length));
			Bytes.remove_prefix(Length);
		}
		return Pieces;
	}

	class DigestAlgorithmTest : public testing::TestWithParam<FDigestCase>
	{
	};
}

TEST_P(DigestAlgorithmTest, MatchesPublishedVectors)
{
	const FDigestCase& Case = GetParam();
	std::size_t VectorCount = 0;
	for (const char* File : Case.VectorFiles)
	{
		for (const DigestVectors::FVector& Vector : DigestVectors::Read(File))
		{
			EXPECT_EQ(Case.Digest.HashOneShot(Vector.Message), Vector.Digest) << File << ", " << Vector.Message.size() << " bytes";
			++VectorCount;
		}
	}
	// A file that opens but yields no records would otherwise let the test pass without one
	// comparison.
	EXPECT_GT(VectorCount, 0u);
}

// Every length around the block and padding boundaries (55/56/63/64 bytes for the block digests,
// 135/136 for the sponge), fed whole and in random pieces, against OpenSSL's digest.
TEST_P(DigestAlgorithmTest, MatchesOpenSslForEveryLengthAndSplit)
{
	const FDigestCase& Case = GetParam();
	std::mt19937 Generator(7);
	const std::string Bytes = DigestVectors::RandomBytes(1200, 1);
	// Steps by one up to 300, which covers two 136-byte sponge blocks and four 64-byte blocks,
	// then by 37 up to 1188, the last length that fits in 1200.
	for (std::size_t Length = 0; Length <= Bytes.size(); Length += Length < 300 ? 1 : 37)
	{
		const std::string_view Message(Bytes.data(), Length);
		const std::string Expected = OpenSslHex(Case.OpenSslDigest(), Message);
		ASSERT_EQ(Case.Digest.HashOneShot(Message), Expected) << Length << " bytes";
		ASSERT_EQ(Case.Digest.HashInPieces(RandomSplit(Message, Generator)), Expected) << Length << " bytes in pieces";
	}
}

// The suite is instantiated once per entry of DigestCases, so a new algorithm needs only a new
// entry there.
INSTANTIATE_TEST_SUITE_P(AllBlockAndSpongeDigests, DigestAlgorithmTest, testing::ValuesIn(DigestCases()),
	[](const testing::TestParamInfo<FDigestCase>& Info) { return Info.param.Name; });

TEST(KeccakDigestTest, MatchesPycryptodomeAcrossTheRateBoundary)
{
	std::vector<std::string> Messages;
	// 136 bytes is the rate of Keccak-256: a 1600-bit state less twice 256 bits leaves 1088 bits.
	// Lengths 0 to 409 therefore cross three block boundaries, each with a message just below, at
	// and just above it.
	const std::string Bytes = DigestVectors::RandomBytes(3 * 136 + 1, 2);
	for (std::size_t Length = 0; Length <= Bytes.size(); ++Length)
	{
		Messages.push_back(Bytes.substr(0, Length));
	}
	Messages.push_back(DigestVectors::RandomBytes(100000, 3));

	// The whole batch goes to one child process, so Python starts once and not 411 times.
	const std::vector<std::string> Expected = DigestVectors::Keccak256ByPycryptodome(Messages);
	// Must stop the test on a mismatch, because the loop below indexes Expected by message number.
	ASSERT_EQ(Expected.size(), Messages.size());
	std::mt19937 Generator(11);
	const FDigestUnderTest Keccak = MakeUnderTest<KeccakDigest>(256);
	for (std::size_t Index = 0; Index < Messages.size(); ++Index)
	{
		ASSERT_EQ(Keccak.HashOneShot(Messages[Index]), Expected[Index]) << Messages[Index].size() << " bytes";
		ASSERT_EQ(Keccak.HashInPieces(RandomSplit(Messages[Index], Generator)), Expected[Index]) << Messages[Index].size() << " bytes";
	}
}

TEST(KeccakDigestTest, KnownVectorsAndDifferenceFromSha3)
{
	EXPECT_EQ(KeccakDigest(256).HashString(""), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
	EXPECT_EQ(KeccakDigest(256).HashString("abc"), "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
	// Keccak and SHA-3 share the permutation and differ in the padding bits. This fails if one
	// class were to use the other's padding.
	EXPECT_NE(KeccakDigest(256).HashString("abc"), Sha3Digest(256).HashString("abc"));
}

TEST(Crc32DigestTest, CheckValueAndEmptyInput)
{
	EXPECT_EQ(Crc32Digest().HashString("123456789"), "cbf43926");
	EXPECT_EQ(Crc32Digest().HashString(""), "00000000");
	// The leading zero digits of a small CRC are kept.
	Crc32Digest Digest;
	// The size is passed explicitly because these are raw bytes. Only the number of digits is
	// checked: 32 bits must give 8 hex digits whatever the value.
	Digest.Add("\x9d\x0a\xd9\x6d", 4);
	EXPECT_EQ(Digest.GetHashHex().size(), 8u);
}

TEST(Crc32DigestTest, MatchesZlibForEveryLengthAndSplit)
{
	std::mt19937 Generator(5);
	const std::string Bytes = DigestVectors::RandomBytes(70000, 4);
	// Beyond 1100 the step is 4099, which is 3 modulo 16, so the long inputs, up to 66684 bytes,
	// end at differing offsets within a 16-byte unit.
	for (std::size_t Length = 0; Length <= Bytes.size(); Length += Length < 1100 ? 1 : 4099)
	{
		const std::string_view Message(Bytes.data(), Length);
		// Zero is zlib's starting value for a new checksum. The pointer is non-null even for
		// length 0, so zlib takes this as an empty input and not as a request for its initial
		// value.
		const uLong Expected = crc32(0, reinterpret_cast<const Bytef*>(Message.data()), static_cast<uInt>(Length));
		Crc32Digest Whole;
		Whole.Add(Message.data(), Message.size());
		ASSERT_EQ(Whole.GetCrc(), Expected) << Length << " bytes";

		Crc32Digest Pieces;
		for (std::string_view Piece : RandomSplit(Message, Generator))
		{
			Pieces.Add(Piece.data(), Piece.size());
		}
		ASSERT_EQ(Pieces.GetCrc(), Expected) << Length << " bytes in pieces";
	}
}

// The accelerated kernels must give the portable result for every input; the digests above only
// reach the kernel that the processor selects.
TEST(DigestKernelTest, AcceleratedKernelsMatchPortableOnes)
{
	// Holds 2560 bytes, exactly the 40 blocks of 64 bytes that the largest BlockCount below reads.
	const std::string Bytes = DigestVectors::RandomBytes(64 * 40, 6);
	const auto* Blocks = reinterpret_cast<const std::uint8_t*>(Bytes.data());

	if (CpuFeatures::HasCarrylessMultiply())
	{
		// Shifts the start of the data so that the kernels also meet differently aligned input.
		for (std::size_t Offset : {0, 1, 7, 15})
		{
			// The step grows with the length: every length up to 16 is tried, then 18, 20 and so
			// on. Short inputs and tails are covered densely without trying all 2560 lengths.
			for (std::size_t Length = 0; Length + Offset <= Bytes.size(); Length += 1 + Length / 16)
			{
				// Several starting registers are used because a kernel must also continue a
				// checksum already under way, not just begin one.
				for (std::uint32_t Register : {0u, 0xFFFFFFFFu, 0x12345678u})
				{
					const std::uint32_t Expected = Crc32Kernels::UpdatePortable(Register, Blocks + Offset, Length);
					ASSERT_EQ(Crc32Kernels::UpdateCarryless(Register, Blocks + Offset, Length), Expected) << Offset << "+" << Length;
					if (CpuFeatures::HasWideCarrylessMultiply())
					{
						ASSERT_EQ(Crc32Kernels::UpdateCarrylessWide(Register, Blocks + Offset, Length), Expected) << Offset << "+" << Length;
					}
				}
			}
		}
	}
	if (CpuFeatures::HasShaExtensions())
	{
		for (std::size_t BlockCount = 1; BlockCount <= 40; BlockCount += 3)
		{
			// The kernels update the state in place, so each one gets its own copy of the initial
			// state.
			std::uint32_t Sha1Fast[5], Sha1Portable[5], Sha256Fast[8], Sha256Portable[8];
			std::copy_n(FSha1Algorithm::InitialState, 5, Sha1Fast);
			std::copy_n(FSha1Algorithm::InitialState, 5, Sha1Portable);
			std::copy_n(FSha256Algorithm::InitialState, 8, Sha256Fast);
			std::copy_n(FSha256Algorithm::InitialState, 8, Sha256Portable);
			FSha1Algorithm::CompressShaExtensions(Sha1Fast, Blocks, BlockCount);
			FSha1Algorithm::CompressPortable(Sha1Portable, Blocks, BlockCount);
			FSha256Algorithm::CompressShaExtensions(Sha256Fast, Blocks, BlockCount);
			FSha256Algorithm::CompressPortable(Sha256Portable, Blocks, BlockCount);
			ASSERT_TRUE(std::equal(Sha1Fast, Sha1Fast + 5, Sha1Portable)) << BlockCount << " blocks";
			ASSERT_TRUE(std::equal(Sha256Fast, Sha256Fast + 8, Sha256Portable)) << BlockCount << " blocks";
		}
	}
	if (!CpuFeatures::HasWideCarrylessMultiply() || !CpuFeatures::HasShaExtensions())
	{
		// Comes last so that the kernels this processor does support have already been compared;
		// the skip only marks the run as incomplete.
		GTEST_SKIP() << "this processor lacks VPCLMULQDQ, PCLMULQDQ or the SHA extensions; not every kernel ran";
	}
}

// Reading a digest does not end the stream, and a one-shot call starts afresh.
TEST(DigestStreamingTest, ReadingContinuesAndOneShotResets)
{
	// Digest is taken by value, so each call of Check works on its own object of whichever type it
	// is given.
	const auto Check = [](auto Digest, const std::string& Expected) {
		// A null pointer with size zero must count as no input; the final hash would differ if it
		// changed the state.
		Digest.Add(nullptr, 0);
		Digest.Add("ab", 2);
		const std::string AfterAb = Digest.GetHashHex();
		// Two reads in a row must agree, which fails if finishing the hash wrote padding into the
		// live state.
		EXPECT_EQ(Digest.GetHashHex(), AfterAb);
		Digest.Add("c", 1);
		EXPECT_EQ(Digest.GetHashHex(), Expected);
		// The object already holds "abc" here. Without a reset the one-shot call would hash
		// "abcabc" and miss Expected.
		EXPECT_EQ(Digest.HashString("abc"), Expected);
	};
	// The expected value comes from the class itself, so this line checks only that streaming and
	// one-shot agree; the absolute CRC values are pinned in Crc32DigestTest.
	Check(Crc32Digest(), Crc32Digest().HashString("abc"));
	Check(Md5Digest(), "900150983cd24fb0d6963f7d28e17f72");
	Check(Sha1Digest(), "a9993e364706816aba3e25717850c26c9cd0d89d");
	Check(Sha256Digest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
	Check(Sha3Digest(256), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
	Check(KeccakDigest(256), "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");

	// SHA-1 gives 160 bits, so GetHashBytes needs room for 20 raw bytes.
	std::uint8_t Bytes[20];
	Sha1Digest Digest;
	Digest.Add("abc", 3);
	Digest.GetHashBytes(Bytes);
	EXPECT_EQ(DigestHex::FromBytes(Bytes, sizeof(Bytes)), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
