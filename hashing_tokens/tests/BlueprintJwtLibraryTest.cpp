#include "BlueprintJwtLibrary.h"

#include "Jwt/Base64Url.h"
#include "TestKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace
{
	const FString Error(TEXT("ERROR"));

	std::string Narrow(const FString& Text)
	{
		return std::string(Text.View().begin(), Text.View().end());
	}

	struct FTokenParts
	{
		std::string Header;       // decoded JSON
		std::string Payload;      // decoded JSON
		std::string SigningInput; // header part "." payload part
		std::string Signature;    // base64url text
	};

	FTokenParts Split(const FString& Token)
	{
		const std::string Text = Narrow(Token);
		const std::size_t FirstDot = Text.find('.');
		const std::size_t SecondDot = Text.find('.', FirstDot + 1);
		EXPECT_NE(SecondDot, std::string::npos) << Text;
		return {Base64Url::Decode(Text.substr(0, FirstDot)).value_or("<bad header>"),
			Base64Url::Decode(Text.substr(FirstDot + 1, SecondDot - FirstDot - 1)).value_or("<bad payload>"),
			Text.substr(0, SecondDot), Text.substr(SecondDot + 1)};
	}

	/** The integer after "Name": in compact JSON text. */
	long long IntegerClaim(const std::string& Json, const std::string& Name)
	{
		const std::size_t At = Json.find("\"" + Name + "\":");
		EXPECT_NE(At, std::string::npos) << Name << " in " << Json;
		return std::stoll(Json.substr(At + Name.size() + 3));
	}

	FString EncodeHs(const FString& ClaimType, const FString& Claim, EHSAlgorithm Algorithm = EHSAlgorithm::hs256, int32 ExpiresAt = 0,
		const FString& Secret = TEXT("secret"))
	{
		return UBlueprintJwtLibrary::K2_EncodeToken_HS(TEXT("aud"), TEXT("iss"), TEXT("sub"), ClaimType, Claim, Secret, Algorithm, ExpiresAt);
	}

	FString EncodeRs(const std::string& PrivateKey, const std::string& Password, ERSAlgorithm Algorithm = ERSAlgorithm::rs256,
		const std::string& PublicKey = "")
	{
		return UBlueprintJwtLibrary::K2_EncodeToken_RS(TEXT("aud"), TEXT("iss"), TEXT("sub"), TEXT("role"), TEXT("admin"),
			FString::FromUtf8(PublicKey), FString(), FString::FromUtf8(PrivateKey), FString::FromUtf8(Password), Algorithm, 0);
	}

	FString MakeToken(const std::string& HeaderJson, const std::string& PayloadJson, const std::string& Signature = "c2ln")
	{
		return FString::FromUtf8(Base64Url::Encode(HeaderJson) + "." + Base64Url::Encode(PayloadJson) + "." + Signature);
	}

	const std::string TypicalHeader = R"({"alg":"HS256","typ":"JWT"})";

	/** The decoded claims as "name=value" lines in name order, for whole-map comparisons. */
	std::string Describe(const TMap<FString, FString>& Claims)
	{
		std::vector<std::string> Lines;
		for (const auto& Pair : Claims)
		{
			Lines.push_back(Narrow(Pair.Key) + "=" + Narrow(Pair.Value));
		}
		std::sort(Lines.begin(), Lines.end());
		std::string Text;
		for (const std::string& Line : Lines)
		{
			Text += Line + "\n";
		}
		return Text;
	}

	const char* const DebianPython = "/usr/bin/python3";
}

TEST(JwtEncodeTest, AllEmptyTextsGiveSixClaimsInByteOrder)
{
	const long long Before = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
	const FString Token = UBlueprintJwtLibrary::K2_EncodeToken_HS(FString(), FString(), FString(), FString(), FString(), FString(), EHSAlgorithm::hs256, 0);
	const FTokenParts Parts = Split(Token);
	EXPECT_EQ(Parts.Header, R"({"alg":"HS256","typ":"JWT"})");
	const long long IssuedAt = IntegerClaim(Parts.Payload, "iat");
	EXPECT_GE(IssuedAt, Before);
	EXPECT_LE(IssuedAt, Before + 5);
	const std::string Time = std::to_string(IssuedAt);
	EXPECT_EQ(Parts.Payload, R"({"":"","aud":"","exp":)" + Time + R"(,"iat":)" + Time + R"(,"iss":"","sub":""})");
}

TEST(JwtEncodeTest, ExpiryIsAnOffsetFromTheIssueTime)
{
	for (const int32 Offset : {3600, -60, 0, 2147483647})
	{
		const std::string Payload = Split(EncodeHs(TEXT("x"), TEXT("y"), EHSAlgorithm::hs256, Offset)).Payload;
		EXPECT_EQ(IntegerClaim(Payload, "exp"), IntegerClaim(Payload, "iat") + Offset) << Offset;
	}
	// Before 1970 the expiry is truncated toward zero, so it may lie one second above iat + offset.
	const std::string Payload = Split(EncodeHs(TEXT("x"), TEXT("y"), EHSAlgorithm::hs256, MIN_int32)).Payload;
	const long long Expected = IntegerClaim(Payload, "iat") + MIN_int32;
	EXPECT_LT(IntegerClaim(Payload, "exp"), 0);
	EXPECT_GE(IntegerClaim(Payload, "exp"), Expected);
	EXPECT_LE(IntegerClaim(Payload, "exp"), Expected + 1);
}

TEST(JwtEncodeTest, TheCallersClaimIsSetLastAndOnlyInThePayload)
{
	const FTokenParts Expiry = Split(EncodeHs(TEXT("exp"), TEXT("never")));
	EXPECT_NE(Expiry.Payload.find(R"("exp":"never")"), std::string::npos) << Expiry.Payload;

	const FTokenParts Alg = Split(EncodeHs(TEXT("alg"), TEXT("none")));
	EXPECT_EQ(Alg.Header, R"({"alg":"HS256","typ":"JWT"})");
	EXPECT_EQ(Alg.Payload.rfind(R"({"alg":"none","aud":"aud",)", 0), 0u) << Alg.Payload;

	const std::string Role = Split(EncodeHs(TEXT("role"), TEXT("admin"))).Payload;
	EXPECT_TRUE(std::regex_match(Role, std::regex(R"(\{"aud":"aud","exp":\d+,"iat":\d+,"iss":"iss","role":"admin","sub":"sub"\})"))) << Role;
	const std::string Zone = Split(EncodeHs(TEXT("Zone"), TEXT("eu"))).Payload;
	EXPECT_EQ(Zone.rfind(R"({"Zone":"eu","aud":)", 0), 0u) << Zone;
}

TEST(JwtEncodeTest, ClaimTextsAreWrittenAsPicojsonDoes)
{
	FString WithNul(TEXT("kept-dropped"));
	WithNul.GetCharArray()[4] = 0;
	const FString Token = UBlueprintJwtLibrary::K2_EncodeToken_HS(TEXT("a\"b\\c\n"), TEXT("https://issuer.example/x"),
		TEXT("J\u00fcrgen \U0001F600"), TEXT("ctl"), FString(TEXT("\u001f\u007f")), TEXT("s"), EHSAlgorithm::hs256, 0);
	const std::string Payload = Split(Token).Payload;
	EXPECT_NE(Payload.find(R"("aud":"a\"b\\c\n")"), std::string::npos) << Payload;
	EXPECT_NE(Payload.find(R"("iss":"https:\/\/issuer.example\/x")"), std::string::npos) << Payload;
	EXPECT_NE(Payload.find("\"sub\":\"J\xc3\xbcrgen \xf0\x9f\x98\x80\""), std::string::npos) << Payload;
	EXPECT_NE(Payload.find(R"("ctl":"\u001f\u007f")"), std::string::npos) << Payload;

	const std::string Truncated = Split(EncodeHs(TEXT("x"), WithNul)).Payload;
	EXPECT_NE(Truncated.find(R"("x":"kept")"), std::string::npos) << Truncated;
}

TEST(JwtEncodeTest, TokensHoldOnlyBase64UrlAndTwoDotsWithSignaturesOfTheDigestsLength)
{
	const std::regex CompactToken(R"([A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+)");
	const std::pair<EHSAlgorithm, std::size_t> Lengths[] = {{EHSAlgorithm::hs256, 43}, {EHSAlgorithm::hs384, 64}, {EHSAlgorithm::hs512, 86}};
	for (const auto& [Algorithm, SignatureLength] : Lengths)
	{
		const FString Token = EncodeHs(TEXT("x"), TEXT("\u00e9/\""), Algorithm);
		EXPECT_TRUE(std::regex_match(Narrow(Token), CompactToken)) << Narrow(Token);
		EXPECT_EQ(Split(Token).Signature.size(), SignatureLength);
	}
	const FString RsToken = EncodeRs(TestKeys::Rsa(2048).PrivateKeyPem, "");
	EXPECT_TRUE(std::regex_match(Narrow(RsToken), CompactToken)) << Narrow(RsToken);
	EXPECT_EQ(Split(RsToken).Signature.size(), 342u);
}

TEST(JwtEncodeTest, UnknownAlgorithmBytesGiveError)
{
	for (const uint8 Byte : {3, 4, 255})
	{
		EXPECT_EQ(EncodeHs(TEXT("x"), TEXT("y"), static_cast<EHSAlgorithm>(Byte)), Error);
		EXPECT_EQ(EncodeRs(TestKeys::Rsa(2048).PrivateKeyPem, "", static_cast<ERSAlgorithm>(Byte)), Error);
	}
}

// An independent verifier (PyJWT) accepts HS tokens with the secret's UTF-8 bytes and rejects other secrets.
TEST(JwtEncodeTest, HmacTokensVerifyWithPyJwt)
{
	const std::pair<EHSAlgorithm, const char*> Algorithms[] = {
		{EHSAlgorithm::hs256, "HS256"}, {EHSAlgorithm::hs384, "HS384"}, {EHSAlgorithm::hs512, "HS512"}};
	FString SecretWithNul(TEXT("s\u00e9cret-ignored"));
	SecretWithNul.GetCharArray()[6] = 0;
	for (const auto& [Algorithm, Name] : Algorithms)
	{
		const std::string Token = Narrow(EncodeHs(TEXT("x"), TEXT("y"), Algorithm, 600, SecretWithNul));
		const auto Verify = [&](const std::string& Secret) {
			return TestFiles::Run(std::string(DebianPython) + " -c \"import jwt,sys; jwt.decode(sys.argv[1], sys.argv[2].encode('utf-8'), "
				"algorithms=['" + Name + "'], options={'verify_aud': False})\" '" + Token + "' '" + Secret + "'");
		};
		EXPECT_EQ(Verify("s\xc3\xa9" "cret"), 0) << Name << ": scripts/install-deps.sh installs python3-jwt";
		EXPECT_NE(Verify("s\xc3\xa9" "cret-ignored"), 0) << Name;
	}
}

// RS tokens verify with "openssl dgst -verify" against the public half of the key.
TEST(JwtEncodeTest, RsaTokensVerifyWithOpenSslAgainstThePublicKey)
{
	const TestKeys::FRsaKeyPair& Keys = TestKeys::Rsa(2048);
	const std::string PublicKey = TestFiles::Write("public.pem", Keys.PublicKeyPem);
	const std::pair<ERSAlgorithm, const char*> Algorithms[] = {{ERSAlgorithm::rs256, "sha256"}, {ERSAlgorithm::rs384, "sha384"}, {ERSAlgorithm::rs512, "sha512"}};
	for (const auto& [Algorithm, Digest] : Algorithms)
	{
		for (const FString& Token : {EncodeRs(Keys.PrivateKeyPem, "any password at all", Algorithm), EncodeRs(Keys.EncryptedPrivateKeyPem, Keys.Passphrase, Algorithm)})
		{
			const FTokenParts Parts = Split(Token);
			const std::string Input = TestFiles::Write("input.txt", Parts.SigningInput);
			const std::string Signature = TestFiles::Write("signature.bin", Base64Url::Decode(Parts.Signature).value_or(""));
			std::string Output;
			EXPECT_EQ(TestFiles::Run(std::string("openssl dgst -") + Digest + " -verify " + PublicKey + " -signature " + Signature + " " + Input, &Output), 0)
				<< Digest << ": " << Output;
			EXPECT_EQ(Parts.Header, std::string(R"({"alg":"RS)") + (Digest + 3) + R"(","typ":"JWT"})");
		}
	}
}

TEST(JwtEncodeTest, RsaWithoutAUsablePrivateKeyGivesError)
{
	const TestKeys::FRsaKeyPair& Keys = TestKeys::Rsa(2048);
	struct FCase
	{
		const char* What;
		std::string PrivateKey, Password, PublicKey;
		ERSAlgorithm Algorithm = ERSAlgorithm::rs256;
	};
	const FCase Cases[] = {
		{"no key at all", "", "", ""},
		{"only a public key", "", "", Keys.PublicKeyPem},
		{"only a certificate", "", "", Keys.CertificatePem},
		{"a public key where the private key belongs", Keys.PublicKeyPem, "", ""},
		{"a certificate where the private key belongs", Keys.CertificatePem, "", ""},
		{"garbage", "-----BEGIN PRIVATE KEY-----\nnot base64\n-----END PRIVATE KEY-----\n", "", ""},
		{"an encrypted key without its password", Keys.EncryptedPrivateKeyPem, "", ""},
		{"an encrypted key with a wrong password", Keys.EncryptedPrivateKeyPem, "wrong", ""},
		{"a private key that is not RSA", TestKeys::EcPrivateKeyPem(), "", ""},
		{"a modulus too short for SHA-512", TestKeys::Rsa(512).PrivateKeyPem, "", "", ERSAlgorithm::rs512},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(EncodeRs(Case.PrivateKey, Case.Password, Case.Algorithm, Case.PublicKey), Error) << Case.What;
	}
	EXPECT_NE(EncodeRs(TestKeys::Rsa(512).PrivateKeyPem, "", ERSAlgorithm::rs256), Error);
}

TEST(JwtDecodeTest, ReadsBackWhatTheEncoderWrote)
{
	const FString Token = UBlueprintJwtLibrary::K2_EncodeToken_HS(TEXT("game"), FString(), FString(), FString(), FString(), TEXT("k"), EHSAlgorithm::hs256, 60);
	const TMap<FString, FString> Claims = UBlueprintJwtLibrary::K2_DecodeToken(Token);
	ASSERT_EQ(Claims.Num(), 6);
	EXPECT_EQ(*Claims.Find(TEXT("aud")), TEXT("\"game\""));
	for (const TCHAR* Empty : {TEXT("iss"), TEXT("sub"), TEXT("")})
	{
		EXPECT_EQ(*Claims.Find(Empty), TEXT("\"\""));
	}
	EXPECT_EQ(std::stoll(Narrow(*Claims.Find(TEXT("exp")))), std::stoll(Narrow(*Claims.Find(TEXT("iat")))) + 60);

	// The signature is not looked at: without it, or with junk after the second dot, the claims are the same.
	const std::string Text = Narrow(Token);
	const std::string Unsigned = Text.substr(0, Text.rfind('.') + 1);
	for (const std::string& Variant : {Unsigned, Unsigned + "==", Unsigned + "x.y.z", Text + " \n"})
	{
		EXPECT_EQ(Describe(UBlueprintJwtLibrary::K2_DecodeToken(FString::FromUtf8(Variant))), Describe(Claims)) << Variant;
	}
	EXPECT_EQ(UBlueprintJwtLibrary::K2_DecodeToken(FString::FromUtf8(Unsigned.substr(0, Unsigned.size() - 1))).Num(), 0);
}

TEST(JwtDecodeTest, ClaimValuesComeBackAsCompactJson)
{
	const FString Token = MakeToken(TypicalHeader,
		R"({"half":1.5,"two":2.0,"big":12345678901234567890,"yes":true,"list":["a", "b"],"negzero":-0,"huge":1e400,)"
		R"("nested":{"z":null,"a":{"b":[1,{}]}},"slash":"a/b","name":"Gr\u00fc\u00df \ud83d\ude00"} stray bytes)");
	const TMap<FString, FString> Claims = UBlueprintJwtLibrary::K2_DecodeToken(Token);
	const std::pair<const TCHAR*, const TCHAR*> Expected[] = {
		{TEXT("half"), TEXT("1.5")}, {TEXT("two"), TEXT("2")}, {TEXT("big"), TEXT("1.2345678901234567e+19")}, {TEXT("yes"), TEXT("true")},
		{TEXT("list"), TEXT("[\"a\",\"b\"]")}, {TEXT("negzero"), TEXT("0")}, {TEXT("huge"), TEXT("inf")},
		{TEXT("nested"), TEXT("{\"a\":{\"b\":[1,{}]},\"z\":null}")}, {TEXT("slash"), TEXT("\"a\\/b\"")},
		{TEXT("name"), TEXT("\"Gr\u00fc\u00df \U0001F600\"")}};
	EXPECT_EQ(Claims.Num(), static_cast<int32>(std::size(Expected)));
	for (const auto& [Name, Value] : Expected)
	{
		const FString* Found = Claims.Find(Name);
		ASSERT_NE(Found, nullptr) << Narrow(Name);
		EXPECT_EQ(*Found, Value) << Narrow(Name);
	}
}

TEST(JwtDecodeTest, NamesDifferingOnlyInCaseGiveOneEntry)
{
	const TMap<FString, FString> Claims = UBlueprintJwtLibrary::K2_DecodeToken(MakeToken(TypicalHeader, R"({"sub":"lower","SUB":"upper"})"));
	ASSERT_EQ(Claims.Num(), 1);
	const FString Value = *Claims.Find(TEXT("Sub"));
	EXPECT_TRUE(Value == TEXT("\"lower\"") || Value == TEXT("\"upper\"")) << Narrow(Value);
}

TEST(JwtDecodeTest, UnreadableTokensGiveTheEmptyMap)
{
	const std::string Header = Base64Url::Encode(TypicalHeader);
	const std::string Payload = Base64Url::Encode(R"({"sub":"x"})");
	std::string DeepPayload(100000, '[');
	DeepPayload = Base64Url::Encode("{\"a\":" + DeepPayload);
	const std::string Tokens[] = {
		"", ".", "..", "no dots", Header + "." + Payload, Header + "==." + Payload + ".s", Header + "." + Payload + "=.s",
		Header + "." + Payload.substr(0, 3) + " " + Payload.substr(3) + ".s", Header + ".\n" + Payload + ".s",
		Base64Url::Encode("not json") + "." + Payload + ".s", Header + "." + Base64Url::Encode(R"(["sub","x"])") + ".s",
		Header + "." + Base64Url::Encode("") + ".s", Header + "." + DeepPayload + ".s", "\xff\xfe.\x80.\x01"};
	for (const std::string& Token : Tokens)
	{
		EXPECT_EQ(UBlueprintJwtLibrary::K2_DecodeToken(FString::FromUtf8(Token)).Num(), 0) << Token.substr(0, 60);
	}
}
