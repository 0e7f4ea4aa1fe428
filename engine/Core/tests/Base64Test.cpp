#include "Misc/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	TArray<uint8> BytesOf(const char* Text, int32 Length)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(Text), Length);
	}
}

TEST(Base64Test, EncodesTheStandardVectorsWithPadding)
{
	struct FCase { const char* Plain; const TCHAR* Encoded; };
	const FCase Cases[] = {
		{"", TEXT("")},
		{"f", TEXT("Zg==")},
		{"fo", TEXT("Zm8=")},
		{"foo", TEXT("Zm9v")},
		{"foob", TEXT("Zm9vYg==")},
		{"fooba", TEXT("Zm9vYmE=")},
		{"foobar", TEXT("Zm9vYmFy")},
		{"\xff\xef", TEXT("/+8=")},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<uint8> Bytes = BytesOf(Case.Plain, int32(std::strlen(Case.Plain)));
		EXPECT_TRUE(FBase64::Encode(Bytes).Equals(Case.Encoded, ESearchCase::CaseSensitive)) << Case.Plain;
		EXPECT_EQ(FBase64::GetEncodedDataSize(uint32(Bytes.Num())), uint32(FCString::Strlen(Case.Encoded)));
	}
}

TEST(Base64Test, EveryByteValueSurvivesTheRoundTrip)
{
	TArray<uint8> Bytes;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		Bytes.Add(uint8(255 - Value));
	}
	for (int32 Cut = 0; Cut < 4; ++Cut)
	{
		const TArray<uint8> Input(Bytes.GetData(), Bytes.Num() - Cut);
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(FBase64::Encode(Input), Decoded));
		EXPECT_EQ(Decoded, Input);
	}
}

// Each case lists the result and the whole output array, including the zeros
// that stand behind the fault when decoding stops early.
TEST(Base64Test, DecodingFollowsTheLenientPaddingAndStrictAlphabetRules)
{
	struct FCase { const TCHAR* Text; bool bResult; TArray<uint8> Bytes; };
	const FCase Cases[] = {
		{TEXT(""), true, {}},
		{TEXT("QQ"), true, {'A'}},                      // unpadded
		{TEXT("QQ="), true, {'A'}},                     // short padding
		{TEXT("QQ=="), true, {'A'}},
		{TEXT("QQ======"), true, {'A'}},                // any number of "="
		{TEXT("QUI"), true, {'A', 'B'}},
		{TEXT("QUJD"), true, {'A', 'B', 'C'}},
		{TEXT("QUJDRA"), true, {'A', 'B', 'C', 'D'}},
		{TEXT("QR=="), true, {'A'}},                    // unused low bits are ignored
		{TEXT("===="), true, {}},
		{TEXT("Q"), false, {}},                         // one character over
		{TEXT("Q==="), false, {}},
		{TEXT("QUJDR"), false, {'A', 'B', 'C'}},        // complete groups before the leftover stay
		{TEXT("QU*D"), false, {0, 0, 0}},
		{TEXT("QUJD*UJD"), false, {'A', 'B', 'C', 0, 0, 0}},
		{TEXT("QUJDQUJ*"), false, {'A', 'B', 'C', 0, 0, 0}},
		{TEXT("QQ==QQ=="), false, {0, 0, 0, 0}},        // "=" inside the text is foreign
		{TEXT("QUJD\n"), false, {'A', 'B', 'C'}},        // so is white space
		{TEXT("Pz8-"), false, {0, 0, 0}},               // base64url's "-" and "_" are not standard
		{TEXT("Pz8_"), false, {0, 0, 0}},
		{TEXT("Q\u00c1=="), false, {0}},               // no character above ASCII
		{TEXT("Q\u0141=="), false, {0}},               // not even one whose low byte would be valid
	};
	for (const FCase& Case : Cases)
	{
		TArray<uint8> Output{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}; // replaced whatever the result
		EXPECT_EQ(FBase64::DecodeToBytes(Case.Text, Output), Case.bResult) << FString(Case.Text).ToUtf8();
		EXPECT_EQ(Output, Case.Bytes) << FString(Case.Text).ToUtf8();
		EXPECT_EQ(FBase64::GetDecodedDataSize(Case.Text), Case.Bytes.Num()) << FString(Case.Text).ToUtf8();
	}
}

TEST(Base64Test, StringFormsUseOneBytePerCharacter)
{
	EXPECT_TRUE(FBase64::Encode(FString(TEXT("foo"))).Equals(TEXT("Zm9v"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FBase64::Encode(FString(TEXT("\u00e9"))).Equals(TEXT("6Q=="), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FBase64::Encode(FString(TEXT("\u20ac"))).Equals(TEXT("Pw=="), ESearchCase::CaseSensitive)); // "?"

	FString Decoded(TEXT("unchanged"));
	ASSERT_TRUE(FBase64::Decode(TEXT("Zm9v6Q=="), Decoded));
	EXPECT_TRUE(Decoded.Equals(TEXT("foo\u00e9"), ESearchCase::CaseSensitive));
	ASSERT_TRUE(FBase64::Decode(TEXT("YQBi"), Decoded)); // "a", zero, "b": the text ends at the zero
	EXPECT_TRUE(Decoded.Equals(TEXT("a"), ESearchCase::CaseSensitive));

	Decoded = TEXT("unchanged");
	EXPECT_FALSE(FBase64::Decode(TEXT("Zm9*"), Decoded));
	EXPECT_TRUE(Decoded.Equals(TEXT("unchanged"), ESearchCase::CaseSensitive));
}
