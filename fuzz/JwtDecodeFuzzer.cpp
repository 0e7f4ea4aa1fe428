// K2_DecodeToken on any text, and on tokens whose header and payload are any JSON
// text, so that the claim parser is reached without the fuzzer having to learn
// base64url first. A token whose parts are JSON objects yields every payload claim.
#include "FuzzTarget.h"

#include "BlueprintJwtLibrary.h"
#include "Jwt/Base64Url.h"
#include "Jwt/ClaimJson.h"

namespace
{
	enum class EForm : uint8
	{
		Utf8Token,
		CodeUnitToken,
		EncodedParts,
		Count
	};

	std::string EncodedToken(std::string_view HeaderJson, std::string_view PayloadJson, std::string_view Signature)
	{
		return Base64Url::Encode(HeaderJson) + "." + Base64Url::Encode(PayloadJson) + "." + std::string(Signature);
	}

	// Claim names as the map keys them: converted from UTF-8, compared ignoring case.
	int32 CountDistinctNames(const picojson::object& Payload)
	{
		TSet<FString> Names;
		for (const auto& Member : Payload)
		{
			Names.Add(FString::FromUtf8(Member.first));
		}
		return Names.Num();
	}

	void DecodeEncodedParts(FFuzzInput& Input)
	{
		const std::string_view HeaderJson = Input.Chunk();
		const std::string_view Signature = Input.Chunk();
		const std::string_view PayloadJson = Input.Rest();
		const TMap<FString, FString> Claims = UBlueprintJwtLibrary::K2_DecodeToken(FString::FromUtf8(EncodedToken(HeaderJson, PayloadJson, Signature)));
		const std::optional<picojson::object> Payload = ClaimJson::ParseObject(PayloadJson);
		// The signature is never looked at, whatever it holds.
		if (Payload && ClaimJson::ParseObject(HeaderJson))
		{
			FUZZ_CHECK(Claims.Num() == CountDistinctNames(*Payload));
		}
		else
		{
			FUZZ_CHECK(Claims.IsEmpty());
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	switch (EForm(Input.Byte() % uint8(EForm::Count)))
	{
	case EForm::Utf8Token:
		UBlueprintJwtLibrary::K2_DecodeToken(FuzzText::FromUtf8(Input.Rest()));
		break;
	case EForm::CodeUnitToken:
		UBlueprintJwtLibrary::K2_DecodeToken(FuzzText::FromCodeUnits(Input.Rest()));
		break;
	default:
		DecodeEncodedParts(Input);
		break;
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	std::vector<std::string> Seeds;
	// Tokens as the encoding nodes make them.
	for (const EHSAlgorithm Algorithm : {EHSAlgorithm::hs256, EHSAlgorithm::hs512})
	{
		const FString Token = UBlueprintJwtLibrary::K2_EncodeToken_HS(TEXT("audience"), TEXT("issuer"), TEXT("subject"),
			TEXT("role"), TEXT("admin \u00e9 \U0001F600"), TEXT("secret"), Algorithm, 3600);
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::Utf8Token)).Rest(Token.ToUtf8()).Get());
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::CodeUnitToken)).Rest(FuzzText::ToCodeUnits(Token)).Get());
	}
	// Parts as JSON text: nesting, numbers at the edges, names that differ only in case.
	const std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";
	for (const std::string_view Payload : {R"({"sub":"x","iat":1700000000,"n":[1,2.5,-3e400,null,true,{"a":{}}]})",
			 R"({"a":1,"A":2,"\u00e9":"\ud83d\ude00"})", R"({"big":18446744073709551616,"small":-9223372036854775808})",
			 R"([1,2])", R"({"unterminated":)"})
	{
		Seeds.push_back(FFuzzInputWriter().Byte(uint8(EForm::EncodedParts)).Chunk(Header).Chunk("c2ln").Rest(Payload).Get());
	}
	return Seeds;
}
