#include "BlueprintEncryptionLibrary.h"

#include "TextBytes.h"

#include <gtest/gtest.h>

namespace
{
	using FTextNode = FString (*)(FString);
	using FBinaryNode = FString (*)(const TArray<uint8>&);

	struct FTextNodeCase
	{
		const char* Name;
		FTextNode Node;
		FString EmptyDigest;
	};

	const FTextNodeCase TextNodes[] = {
		{"CRC32StringHash", &UBlueprintEncryptionLibrary::CRC32StringHash, TEXT("00000000")},
		{"KeccakStringHash", &UBlueprintEncryptionLibrary::KeccakStringHash, TEXT("c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470")},
		{"MD5StringHash", &UBlueprintEncryptionLibrary::MD5StringHash, TEXT("d41d8cd98f00b204e9800998ecf8427e")},
		{"SHA1StringHash", &UBlueprintEncryptionLibrary::SHA1StringHash, TEXT("da39a3ee5e6b4b0d3255bfef95601890afd80709")},
		{"SHA256StringHash", &UBlueprintEncryptionLibrary::SHA256StringHash, TEXT("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")},
		{"SHA3StringHash", &UBlueprintEncryptionLibrary::SHA3StringHash, TEXT("a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a")},
	};

	// Each array node beside the text node of the same digest.
	const std::pair<FTextNode, FBinaryNode> TextAndBinaryNodes[] = {
		{&UBlueprintEncryptionLibrary::MD5StringHash, &UBlueprintEncryptionLibrary::MD5BinaryHash},
		{&UBlueprintEncryptionLibrary::SHA1StringHash, &UBlueprintEncryptionLibrary::SHA1BinaryHash},
		{&UBlueprintEncryptionLibrary::SHA256StringHash, &UBlueprintEncryptionLibrary::SHA256BinaryHash},
		{&UBlueprintEncryptionLibrary::SHA3StringHash, &UBlueprintEncryptionLibrary::SHA3BinaryHash},
	};

	TArray<uint8> Bytes(const std::string& Text)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
	}

	bool IsLowercaseHex(const FString& Text)
	{
		for (const TCHAR Character : Text.View())
		{
			if (!((Character >= u'0' && Character <= u'9') || (Character >= u'a' && Character <= u'f')))
			{
				return false;
			}
		}
		return true;
	}
}

TEST(DigestNodesTest, EmptyInputGivesTheDigestOfNoBytes)
{
	for (const FTextNodeCase& Case : TextNodes)
	{
		EXPECT_EQ(Case.Node(FString()), Case.EmptyDigest) << Case.Name;
	}
	for (const auto& [TextNode, BinaryNode] : TextAndBinaryNodes)
	{
		EXPECT_EQ(BinaryNode(TArray<uint8>()), TextNode(FString()));
	}
}

TEST(DigestNodesTest, ResultsAreLowercaseHexOfTheAlgorithmsLength)
{
	const FString Inputs[] = {TEXT("a"), TEXT("The quick brown fox"), FString::ChrN(1000, u'x'), TEXT("\u00fc\u00df\U0001F600")};
	for (const FTextNodeCase& Case : TextNodes)
	{
		for (const FString& Input : Inputs)
		{
			const FString Digest = Case.Node(Input);
			EXPECT_EQ(Digest.Len(), Case.EmptyDigest.Len()) << Case.Name;
			EXPECT_TRUE(IsLowercaseHex(Digest)) << Case.Name;
		}
	}
	EXPECT_EQ(UBlueprintEncryptionLibrary::CRC32StringHash(TEXT("123456789")), TEXT("cbf43926"));
	EXPECT_NE(UBlueprintEncryptionLibrary::KeccakStringHash(TEXT("abc")), UBlueprintEncryptionLibrary::SHA3StringHash(TEXT("abc")));
}

// Text is hashed as the engine's UTF-8 bytes of it: the text node equals the array node over those bytes.
TEST(DigestNodesTest, TextIsHashedAsItsUtf8Bytes)
{
	const TCHAR LoneSurrogates[] = {u'x', 0xD83D, u'y', 0xDE00, 0};
	const TCHAR NonCharacters[] = {0xFFFE, u'-', 0xFFFF, 0};
	FString WithNul(TEXT("before-after"));
	WithNul.GetCharArray()[6] = 0;

	const std::pair<FString, std::string> Conversions[] = {
		{TEXT("plain ASCII"), "plain ASCII"},
		{TEXT("gr\u00fc\u00dfe \u20ac"), "gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},
		{TEXT("\U0001F600"), "\xf0\x9f\x98\x80"},
		{LoneSurrogates, "x?y?"},
		{NonCharacters, "?-?"},
		{WithNul, "before"},
	};
	for (const auto& [Text, Utf8] : Conversions)
	{
		EXPECT_EQ(ToUtf8String(Text), Utf8);
		for (const auto& [TextNode, BinaryNode] : TextAndBinaryNodes)
		{
			EXPECT_EQ(TextNode(Text), BinaryNode(Bytes(Utf8))) << Utf8;
		}
	}
}
