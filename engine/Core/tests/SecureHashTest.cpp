/*
 * Checks FMD5 against known digests and checks that the way the data is cut up makes no
 * difference. Update adds bytes to the running digest, Final writes the 16 result bytes and makes
 * the object ready for new data, and Init discards what was fed so far.
 */
#include "Misc/SecureHash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
	// The reference to an array rejects a digest of another length at compile time.
	std::string Hex(const uint8 (&Digest)[16])
	{
		std::string Text;
		// Two hex digits and the terminating NUL.
		char Pair[3];
		for (uint8 Byte : Digest)
		{
			std::snprintf(Pair, sizeof(Pair), "%02x", Byte);
			Text += Pair;
		}
		return Text;
	}

	// Adds to what Md5 already holds, which is how the test of pieces supplies its second part.
	std::string Md5Hex(FMD5& Md5, const std::string& Data)
	{
		Md5.Update(reinterpret_cast<const uint8*>(Data.data()), Data.size());
		uint8 Digest[16];
		Md5.Final(Digest);
		return Hex(Digest);
	}
}

TEST(SecureHashTest, Md5MatchesTheReferenceSuite)
{
	struct FCase { const char* Data; const char* Digest; };
	const FCase Cases[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
	};
	FMD5 Md5; // reused: Final starts the next digest
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Md5Hex(Md5, Case.Data), Case.Digest) << Case.Data;
	}
}

TEST(SecureHashTest, PiecesAroundTheBlockSizeGiveTheWholeDigest)
{
	std::string Data;
	for (int32 I = 0; I < 1025; ++I)
	{
		Data += char('a' + I % 26);
	}
	FMD5 Whole;
	const std::string Expected = Md5Hex(Whole, Data);
	// MD5 works on blocks of 64 bytes. The cuts fall before, on and after that edge, and 1024
	// leaves a single byte for the second piece.
	for (const size_t Cut : {size_t(1), size_t(55), size_t(63), size_t(64), size_t(65), size_t(1024)})
	{
		FMD5 Pieces;
		Pieces.Update(reinterpret_cast<const uint8*>(Data.data()), Cut);
		// An empty update in the middle must change nothing, even with a null pointer.
		Pieces.Update(nullptr, 0);
		EXPECT_EQ(Md5Hex(Pieces, Data.substr(Cut)), Expected) << Cut;
	}

	FMD5 Restarted;
	Restarted.Update(reinterpret_cast<const uint8*>("junk"), 4);
	Restarted.Init();
	EXPECT_EQ(Md5Hex(Restarted, Data), Expected);
}
