#include "BlueprintEncryptionLibrary.h"
#include "BlueprintJwtLibrary.h"
#include "ReflectedCall.h"

#include <gtest/gtest.h>

namespace
{
	class BlueprintEncryptionReflectionTest : public testing::Test
	{
	protected:
		static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }

		static UClass* Digests() { return FindClassByName(TEXT("/Script/BlueprintEncryption.BlueprintEncryptionLibrary")); }
		static UClass* Tokens() { return FindClassByName(TEXT("/Script/BlueprintEncryption.BlueprintJwtLibrary")); }
	};

	std::vector<FString> Names(std::initializer_list<const TCHAR*> List)
	{
		return std::vector<FString>(List.begin(), List.end());
	}

	TArray<uint8> AsciiBytes(const char* Text)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(Text), static_cast<int32>(std::strlen(Text)));
	}

	constexpr EFunctionFlags NodeFlags = FUNC_Native | FUNC_Final | FUNC_Static | FUNC_Public | FUNC_BlueprintCallable;
}

TEST_F(BlueprintEncryptionReflectionTest, LibrariesAreClassesOfTheModulesPackage)
{
	ASSERT_NE(Digests(), nullptr);
	ASSERT_NE(Tokens(), nullptr);
	EXPECT_EQ(Digests(), UBlueprintEncryptionLibrary::StaticClass());
	EXPECT_EQ(Tokens(), UBlueprintJwtLibrary::StaticClass());
	EXPECT_EQ(Digests()->GetSuperClass(), UBlueprintEncryptionLibrary::Super::StaticClass());
	EXPECT_EQ(Tokens()->GetSuperClass(), UBlueprintJwtLibrary::Super::StaticClass());
	for (UClass* Class : {Digests(), Tokens()})
	{
		EXPECT_EQ(Class->GetOutermost()->GetName(), TEXT("/Script/BlueprintEncryption"));
	}
}

TEST_F(BlueprintEncryptionReflectionTest, EnumsCarryTheirNamesAndValues)
{
	const std::pair<const TCHAR*, std::vector<std::pair<const TCHAR*, int64>>> Enums[] = {
		{TEXT("EStringEncoding"), {{TEXT("UTF8"), 0}, {TEXT("UTF16"), 1}, {TEXT("UTF32"), 2}}},
		{TEXT("EHSAlgorithm"), {{TEXT("hs256"), 0}, {TEXT("hs384"), 1}, {TEXT("hs512"), 2}}},
		{TEXT("ERSAlgorithm"), {{TEXT("rs256"), 0}, {TEXT("rs384"), 1}, {TEXT("rs512"), 2}}}};
	for (const auto& [EnumName, Values] : Enums)
	{
		const UEnum* Enum = FindEnumByName(EnumName);
		ASSERT_NE(Enum, nullptr) << TCHAR_TO_UTF8(EnumName);
		EXPECT_EQ(Enum->GetOutermost()->GetName(), TEXT("/Script/BlueprintEncryption"));
		for (const auto& [Name, Value] : Values)
		{
			EXPECT_EQ(Enum->GetValueByName(FName(Name)), Value) << TCHAR_TO_UTF8(Name);
		}
	}
	EXPECT_EQ(StaticEnum<EHSAlgorithm>(), FindEnumByName(TEXT("EHSAlgorithm")));
}

TEST_F(BlueprintEncryptionReflectionTest, DigestNodesHaveTheirParametersAndFlags)
{
	for (const TCHAR* Name : {TEXT("CRC32StringHash"), TEXT("KeccakStringHash"), TEXT("MD5StringHash"), TEXT("SHA1StringHash"),
			 TEXT("SHA256StringHash"), TEXT("SHA3StringHash")})
	{
		FReflectedCall Call(Digests(), Name);
		ASSERT_NE(Call.GetFunction(), nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_EQ(Call.ParameterNames(), Names({TEXT("Data"), TEXT("ReturnValue")}));
		EXPECT_TRUE(Call.GetFunction()->HasAllFunctionFlags(NodeFlags));
		EXPECT_FALSE(Call.GetFunction()->HasAnyFunctionFlags(FUNC_BlueprintPure));
		EXPECT_EQ(Call.Parameter(TEXT("Data"))->PropertyFlags, CPF_Parm);
	}
	for (const TCHAR* Name : {TEXT("MD5BinaryHash"), TEXT("SHA1BinaryHash"), TEXT("SHA256BinaryHash"), TEXT("SHA3BinaryHash")})
	{
		FReflectedCall Call(Digests(), Name);
		ASSERT_NE(Call.GetFunction(), nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_EQ(Call.ParameterNames(), Names({TEXT("BinaryData"), TEXT("ReturnValue")}));
		EXPECT_TRUE(Call.GetFunction()->HasAllFunctionFlags(NodeFlags));
		EXPECT_EQ(Call.Parameter(TEXT("BinaryData"))->PropertyFlags & ~CPF_ComputedFlags, CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm);
	}
}

TEST_F(BlueprintEncryptionReflectionTest, DigestNodesComputeThroughProcessEvent)
{
	using FTextNode = FString (*)(FString);
	using FBinaryNode = FString (*)(const TArray<uint8>&);
	const std::pair<const TCHAR*, FTextNode> TextNodes[] = {
		{TEXT("CRC32StringHash"), &UBlueprintEncryptionLibrary::CRC32StringHash},
		{TEXT("KeccakStringHash"), &UBlueprintEncryptionLibrary::KeccakStringHash},
		{TEXT("MD5StringHash"), &UBlueprintEncryptionLibrary::MD5StringHash},
		{TEXT("SHA1StringHash"), &UBlueprintEncryptionLibrary::SHA1StringHash},
		{TEXT("SHA256StringHash"), &UBlueprintEncryptionLibrary::SHA256StringHash},
		{TEXT("SHA3StringHash"), &UBlueprintEncryptionLibrary::SHA3StringHash}};
	for (const auto& [Name, Direct] : TextNodes)
	{
		FReflectedCall Call(Digests(), Name);
		Call.Set<FString>(TEXT("Data"), TEXT("123456789")).Invoke();
		EXPECT_EQ(Call.ReturnValue<FString>(), Direct(TEXT("123456789"))) << TCHAR_TO_UTF8(Name);
	}
	FReflectedCall Crc(Digests(), TEXT("CRC32StringHash"));
	EXPECT_EQ(Crc.Set<FString>(TEXT("Data"), TEXT("123456789")).Invoke().ReturnValue<FString>(), TEXT("cbf43926"));

	const std::pair<const TCHAR*, FBinaryNode> BinaryNodes[] = {
		{TEXT("MD5BinaryHash"), &UBlueprintEncryptionLibrary::MD5BinaryHash},
		{TEXT("SHA1BinaryHash"), &UBlueprintEncryptionLibrary::SHA1BinaryHash},
		{TEXT("SHA256BinaryHash"), &UBlueprintEncryptionLibrary::SHA256BinaryHash},
		{TEXT("SHA3BinaryHash"), &UBlueprintEncryptionLibrary::SHA3BinaryHash}};
	for (const auto& [Name, Direct] : BinaryNodes)
	{
		FReflectedCall Call(Digests(), Name);
		Call.Set<TArray<uint8>>(TEXT("BinaryData"), AsciiBytes("abc")).Invoke();
		EXPECT_EQ(Call.ReturnValue<FString>(), Direct(AsciiBytes("abc"))) << TCHAR_TO_UTF8(Name);
	}
}

TEST_F(BlueprintEncryptionReflectionTest, TokenNodesHaveTheirParametersInOrder)
{
	const std::pair<const TCHAR*, std::vector<FString>> Nodes[] = {
		{TEXT("K2_EncodeToken_HS"), Names({TEXT("Audience"), TEXT("Issuer"), TEXT("Subject"), TEXT("PayloadClaimType"), TEXT("PayloadClaim"),
										TEXT("Secret"), TEXT("Algorithm"), TEXT("ExpiresAt"), TEXT("ReturnValue")})},
		{TEXT("K2_EncodeToken_RS"), Names({TEXT("Audience"), TEXT("Issuer"), TEXT("Subject"), TEXT("PayloadClaimType"), TEXT("PayloadClaim"),
										TEXT("PublicKey"), TEXT("PublicKeyPassword"), TEXT("PrivateKey"), TEXT("PrivateKeyPassword"),
										TEXT("Algorithm"), TEXT("ExpiresAt"), TEXT("ReturnValue")})},
		{TEXT("K2_DecodeToken"), Names({TEXT("JWT"), TEXT("ReturnValue")})}};
	for (const auto& [Name, Parameters] : Nodes)
	{
		FReflectedCall Call(Tokens(), Name);
		ASSERT_NE(Call.GetFunction(), nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_EQ(Call.ParameterNames(), Parameters) << TCHAR_TO_UTF8(Name);
		EXPECT_TRUE(Call.GetFunction()->HasAllFunctionFlags(NodeFlags));
		EXPECT_FALSE(Call.GetFunction()->HasAnyFunctionFlags(FUNC_BlueprintPure));
	}
	FReflectedCall Encode(Tokens(), TEXT("K2_EncodeToken_HS"));
	EXPECT_EQ(Encode.Parameter(TEXT("Audience"))->PropertyFlags, CPF_Parm);
	const FEnumProperty* Algorithm = CastField<FEnumProperty>(Encode.Parameter(TEXT("Algorithm")));
	ASSERT_NE(Algorithm, nullptr);
	EXPECT_EQ(Algorithm->GetEnum(), StaticEnum<EHSAlgorithm>());
}

TEST_F(BlueprintEncryptionReflectionTest, TokensRoundTripThroughProcessEvent)
{
	FReflectedCall Encode(Tokens(), TEXT("K2_EncodeToken_HS"));
	Encode.Set<FString>(TEXT("Audience"), TEXT("game"))
		.Set<FString>(TEXT("PayloadClaimType"), TEXT("role"))
		.Set<FString>(TEXT("PayloadClaim"), TEXT("admin"))
		.Set<FString>(TEXT("Secret"), TEXT("secret"))
		.Set<EHSAlgorithm>(TEXT("Algorithm"), EHSAlgorithm::hs384)
		.Set<int32>(TEXT("ExpiresAt"), 60)
		.Invoke();
	const FString Token = Encode.ReturnValue<FString>();
	EXPECT_NE(Token, TEXT("ERROR"));

	FReflectedCall Decode(Tokens(), TEXT("K2_DecodeToken"));
	const TMap<FString, FString>& Claims = Decode.Set<FString>(TEXT("JWT"), Token).Invoke().ReturnValue<TMap<FString, FString>>();
	ASSERT_EQ(Claims.Num(), 6);
	EXPECT_EQ(*Claims.Find(TEXT("role")), TEXT("\"admin\""));
	EXPECT_EQ(*Claims.Find(TEXT("aud")), TEXT("\"game\""));

	FReflectedCall Unknown(Tokens(), TEXT("K2_EncodeToken_RS"));
	EXPECT_EQ(Unknown.Set<uint8>(TEXT("Algorithm"), 3).Invoke().ReturnValue<FString>(), TEXT("ERROR"));
}
