/*
 * Pins the exact behaviour of the layers that build and read tokens: Base64url text, JSON claims,
 * HMAC and RSA signers, and finally the builder and decoder that combine them. Expected values are
 * literals, RFC vectors or sizes that follow from the algorithm. Failure is expected as an empty
 * optional, so the negative cases check that bad input is refused without a partial result,
 * leftover OpenSSL errors or a crash.
 */
#include "DigestVectors.h"
#include "Jwt/Base64Url.h"
#include "Jwt/ClaimJson.h"
#include "Jwt/JwtSigners.h"
#include "Jwt/JwtToken.h"
#include "TestKeys.h"

#include <gtest/gtest.h>

#include <openssl/err.h>

namespace
{
	std::string Escaped(const std::string& Bytes)
	{
		return ClaimJson::Write(picojson::value(Bytes));
	}

	/** The compact text of a claim value read back from JSON text, or "<unreadable>". */
	std::string RoundTrip(const std::string& ValueJson)
	{
		// ParseObject accepts only an object, so the value is wrapped under "v" and taken out
		// again: "2.0" is read as {"v":2.0} and written back as "2".
		const std::optional<picojson::object> Object = ClaimJson::ParseObject("{\"v\":" + ValueJson + "}");
		return Object ? ClaimJson::Write(Object->at("v")) : "<unreadable>";
	}

	std::string Nested(std::size_t Depth, char Open, char Close, const std::string& Inner)
	{
		return std::string(Depth, Open) + Inner + std::string(Depth, Close);
	}
}

TEST(Base64UrlTest, EncodesRfc4648VectorsWithTheUrlAlphabetAndNoPadding)
{
	// The bytes fb ff bf split into the 6-bit values 62, 63, 62, 63, the two places where the URL
	// alphabet has - and _ in place of + and /. The zero bytes need an explicit length, or the
	// string would end at the first.
	const std::pair<std::string, std::string> Vectors[] = {
		{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"},
		{"\xfb\xff\xbf", "-_-_"}, {std::string("\0\0", 2), "AAA"}};
	for (const auto& [Bytes, Text] : Vectors)
	{
		EXPECT_EQ(Base64Url::Encode(Bytes), Text);
		EXPECT_EQ(Base64Url::Decode(Text), Bytes) << Text;
	}
}

TEST(Base64UrlTest, RejectsPaddingForeignCharactersAndImpossibleLengths)
{
	// "Z" and "Zm9vY" leave a single character after the groups of four. It carries 6 bits, too
	// few for a byte, so no input encodes to such a length.
	for (const char* Text : {"Zg==", "Zm9vYg=", "a+b/", "Zm9v%", "Zm 9v", "Zm9v\n", "Z", "Zm9vY", "\xc3\xa9xx"})
	{
		EXPECT_FALSE(Base64Url::Decode(Text).has_value()) << Text;
	}
	// The unused low bits of a final partial group do not matter.
	EXPECT_EQ(Base64Url::Decode("Zh"), "f");
	// The last character carries 6 bits, of which 4 complete the "o" and 2 are dropped. Encoding
	// "fo" gives "Zm8", so different texts can decode to the same bytes.
	EXPECT_EQ(Base64Url::Decode("Zm9"), "fo");
}

TEST(ClaimJsonTest, WritesStringsWithPicojsonEscapes)
{
	EXPECT_EQ(Escaped("a/b"), R"("a\/b")");
	EXPECT_EQ(Escaped("\"\\"), R"("\"\\")");
	EXPECT_EQ(Escaped("\b\f\n\r\t"), R"("\b\f\n\r\t")");
	// The explicit length keeps the final NUL in the string. Note that 0x7f is escaped along with
	// the control characters below 0x20.
	EXPECT_EQ(Escaped(std::string("\x01\x1f\x7f\0", 4)), R"("\u0001\u001f\u007f\u0000")");
	EXPECT_EQ(Escaped("caf\xc3\xa9 \xf0\x9f\x98\x80"), "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""); // raw UTF-8, never \u escapes
	// Members are written in key order and not in the order given, because picojson keeps an
	// object in a sorted map.
	EXPECT_EQ(ClaimJson::Write(picojson::value(picojson::object{{"b", picojson::value(std::int64_t{-7})}, {"a", picojson::value(true)}})),
		R"({"a":true,"b":-7})");
}

TEST(ClaimJsonTest, ReadsNumbersAsIntegersOrDoublesLikePicojson)
{
	// A number without fraction or exponent is an integer if it fits 64 bits, otherwise a double
	// written with up to 17 significant digits. So "-0" loses its sign while "-0.0" keeps it, and
	// 9007199254740993.0, which is 2^53 + 1, rounds to the nearest double. A value beyond the
	// range of a double becomes an infinity.
	const std::pair<const char*, const char*> Cases[] = {
		{"1.5", "1.5"}, {"2.0", "2"}, {"1e3", "1000"}, {"0.1", "0.10000000000000001"}, {"-0", "0"}, {"-0.0", "-0"},
		{"1700000000", "1700000000"}, {"-9223372036854775808", "-9223372036854775808"},
		{"12345678901234567890", "1.2345678901234567e+19"}, {"9007199254740993.0", "9007199254740992"},
		{"1e400", "inf"}, {"-1e400", "-inf"}, {"[\"a\",\"b\"]", R"(["a","b"])"}, {"{\"z\":1,\"a\":[null,false]}", R"({"a":[null,false],"z":1})"},
		{"\"\\u00e9\\ud83d\\ude00\\/\"", "\"\xc3\xa9\xf0\x9f\x98\x80\\/\""}};
	for (const auto& [Json, Written] : Cases)
	{
		EXPECT_EQ(RoundTrip(Json), Written) << Json;
	}
}

TEST(ClaimJsonTest, ReadsOnlyAnObjectAndIgnoresWhatFollowsIt)
{
	EXPECT_TRUE(ClaimJson::ParseObject(" \t\r\n{}").has_value());
	// Parsing stops at the closing brace, so later text is not examined.
	EXPECT_TRUE(ClaimJson::ParseObject("{\"a\":1} trailing [garbage").has_value());
	for (const char* Json : {"", "[1]", "\"text\"", "12", "true", "null", "{", "{\"a\":}", "{'a':1}", "{\"a\":1,}"})
	{
		EXPECT_FALSE(ClaimJson::ParseObject(Json).has_value()) << Json;
	}
	// A repeated name keeps its last value. Names are case-sensitive, so "SUB" is a second member
	// and the size is 2.
	const std::optional<picojson::object> Duplicates = ClaimJson::ParseObject(R"({"sub":"first","sub":"last","SUB":"upper"})");
	ASSERT_TRUE(Duplicates.has_value());
	EXPECT_EQ(Duplicates->at("sub").get<std::string>(), "last");
	EXPECT_EQ(Duplicates->size(), 2u);
}

TEST(ClaimJsonTest, BoundsNestingWithoutExhaustingTheStack)
{
	// A hundred levels inside the outer object must still be accepted; this sets a floor for the
	// nesting limit.
	EXPECT_TRUE(ClaimJson::ParseObject("{\"a\":" + Nested(100, '[', ']', "1") + "}").has_value());
	std::string DeepObjects = "1";
	for (int Level = 0; Level < 100; ++Level)
	{
		DeepObjects = "{\"k\":" + DeepObjects + "}";
	}
	EXPECT_TRUE(ClaimJson::ParseObject(DeepObjects).has_value());

	// This text is well formed, so only its depth can be the reason to refuse it. It must come
	// back as a failure and not overflow the stack through recursion.
	EXPECT_FALSE(ClaimJson::ParseObject("{\"a\":" + Nested(200000, '[', ']', "") + "}").has_value());
	// These objects are never closed, so the parser has to give up on the way down, before it
	// meets the end of the text.
	std::string Unbounded;
	for (int Level = 0; Level < 200000; ++Level)
	{
		Unbounded += "{\"k\":";
	}
	EXPECT_FALSE(ClaimJson::ParseObject(Unbounded).has_value());
}

TEST(HmacSignerTest, MatchesRfc4231Vectors)
{
	const std::pair<const char*, FJwtAlgorithm> Files[] = {
		{"HMAC/rfc-4231-sha256.txt", JwtAlgorithms::HS256},
		{"HMAC/rfc-4231-sha384.txt", JwtAlgorithms::HS384},
		{"HMAC/rfc-4231-sha512.txt", JwtAlgorithms::HS512}};
	for (const auto& [File, Algorithm] : Files)
	{
		const std::vector<DigestVectors::FVector> Vectors = DigestVectors::Read(File);
		// A file without records would otherwise pass with no comparison made.
		EXPECT_FALSE(Vectors.empty()) << File;
		for (const DigestVectors::FVector& Vector : Vectors)
		{
			const std::optional<std::string> Mac = FHmacSigner(Vector.Key, Algorithm).Sign(Vector.Message);
			ASSERT_TRUE(Mac.has_value());
			// The signer returns raw bytes, so the hex from the file is decoded before the
			// comparison.
			EXPECT_EQ(DigestVectors::FromHex(Vector.Digest), *Mac) << File;
		}
	}
	// An empty key and an empty message are both accepted and still give the full 32 bytes of
	// SHA-256.
	EXPECT_EQ(FHmacSigner("", JwtAlgorithms::HS256).Sign("").value_or("").size(), 32u);
}

TEST(RsaSignerTest, SignsOnlyWithAReadableRsaPrivateKey)
{
	const TestKeys::FRsaKeyPair& Keys = TestKeys::Rsa(2048);
	// An RSA signature is as long as the modulus: 2048 bits are 256 bytes, whichever hash is used.
	EXPECT_EQ(FRsaSigner(Keys.PrivateKeyPem, "", JwtAlgorithms::RS256).Sign("input").value_or("").size(), 256u);
	EXPECT_TRUE(FRsaSigner(Keys.EncryptedPrivateKeyPem, Keys.Passphrase, JwtAlgorithms::RS512).Sign("input").has_value());

	// Covers text that is no key, PEM without a private key, an encrypted key with a missing or
	// wrong passphrase, a key cut in half, and a valid private key of another type.
	const std::pair<std::string, std::string> Unusable[] = {
		{"", ""},
		{"not a key", ""},
		{Keys.PublicKeyPem, ""},
		{Keys.CertificatePem, ""},
		{Keys.EncryptedPrivateKeyPem, ""},
		{Keys.EncryptedPrivateKeyPem, "wrong"},
		{Keys.PrivateKeyPem.substr(0, Keys.PrivateKeyPem.size() / 2), ""},
		{TestKeys::EcPrivateKeyPem(), ""}};
	for (const auto& [Pem, Passphrase] : Unusable)
	{
		EXPECT_FALSE(FRsaSigner(Pem, Passphrase, JwtAlgorithms::RS256).Sign("input").has_value()) << Pem.substr(0, 40);
		// The queue is shared by all OpenSSL calls on the thread, so a leftover entry could be
		// taken for the failure of a later, unrelated call.
		EXPECT_EQ(ERR_peek_error(), 0u) << "a failure left OpenSSL errors on the thread's queue";
	}
	// PKCS#1 v1.5 with SHA-512 needs more room than a 512-bit modulus has.
	EXPECT_FALSE(FRsaSigner(TestKeys::Rsa(512).PrivateKeyPem, "", JwtAlgorithms::RS512).Sign("input").has_value());
	// A 512-bit modulus has 64 bytes. SHA-256 needs 32 for the hash, 19 for its prefix and 11 for
	// padding, 62 in all, and fits; SHA-512 needs 64 + 19 + 11 = 94.
	EXPECT_TRUE(FRsaSigner(TestKeys::Rsa(512).PrivateKeyPem, "", JwtAlgorithms::RS256).Sign("input").has_value());
}

TEST(JwtBuilderTest, WritesHeaderAlgFirstAndOrdersMembersByName)
{
	FJwtBuilder Builder;
	Builder.SetHeaderClaim("typ", picojson::value("JWT"));
	Builder.SetPayloadClaim("sub", picojson::value("1"));
	Builder.SetPayloadClaim("Zone", picojson::value("2"));
	// Setting a claim again replaces it, so the payload below holds "sub" once, with "3".
	Builder.SetPayloadClaim("sub", picojson::value("3"));
	const std::optional<std::string> Token = Builder.Sign(FHmacSigner("key", JwtAlgorithms::HS384));
	ASSERT_TRUE(Token.has_value());
	const std::size_t FirstDot = Token->find('.');
	const std::size_t SecondDot = Token->find('.', FirstDot + 1);
	// No alg claim was set by hand: Sign takes it from the signer, so the header names the
	// algorithm actually used.
	EXPECT_EQ(Base64Url::Decode(Token->substr(0, FirstDot)), R"({"alg":"HS384","typ":"JWT"})");
	// Names sort by byte value, so the capital Z of "Zone" comes before "sub".
	EXPECT_EQ(Base64Url::Decode(Token->substr(FirstDot + 1, SecondDot - FirstDot - 1)), R"({"Zone":"2","sub":"3"})");
	// HS384 gives 48 bytes, and unpadded Base64url turns each 3 bytes into 4 characters, which
	// makes 64.
	EXPECT_EQ(Token->size() - SecondDot - 1, 64u);

	// A signer that cannot sign gives no token at all, never an unsigned one.
	EXPECT_FALSE(Builder.Sign(FRsaSigner("", "", JwtAlgorithms::RS256)).has_value());
}

TEST(JwtDecoderTest, ReadsThePayloadOfAnyTokenWithTwoDots)
{
	const std::string Header = Base64Url::Encode(R"({"alg":"none"})");
	const std::string Payload = Base64Url::Encode(R"({"sub":"me"})");
	// The third part is not examined: it may be empty, hold further dots or be mere whitespace.
	// Decoding therefore gives the claims but says nothing about who wrote them.
	for (const std::string& Token : {Header + "." + Payload + ".", Header + "." + Payload + ".sig.with.dots", Header + "." + Payload + ". \n"})
	{
		const std::optional<picojson::object> Claims = JwtDecoder::DecodePayload(Token);
		ASSERT_TRUE(Claims.has_value()) << Token;
		EXPECT_EQ(Claims->at("sub").get<std::string>(), "me");
	}
	// Refused are an empty text, a token with one dot, padding in either part, a foreign
	// character, and a header or payload that is an array. The header must thus decode to an
	// object too, although only the payload is returned.
	for (const std::string& Token : {std::string(), Header + "." + Payload, Header + "=." + Payload + ".", Header + "." + Payload + "=.",
			 "!." + Payload + ".", Base64Url::Encode("[]") + "." + Payload + ".", Header + "." + Base64Url::Encode("[1]") + "."})
	{
		EXPECT_FALSE(JwtDecoder::DecodePayload(Token).has_value()) << Token;
	}
}
