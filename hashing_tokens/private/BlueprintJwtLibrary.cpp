#include "BlueprintJwtLibrary.h"

#include "Jwt/ClaimJson.h"
#include "Jwt/JwtSigners.h"
#include "Jwt/JwtToken.h"
#include "TextBytes.h"

#include "JsonObjectConverter.h"

#include <chrono>

namespace
{
	constexpr int64 TicksPerSecond = 10'000'000; // the clock counts 100-nanosecond ticks

	const FString FailedToken(TEXT("ERROR"));

	/** Shown by the engine when a Blueprint wires something other than a variable to the struct pin. */
	const TCHAR* const MissingInputPropertyMessage = TEXT("Failed to resolve the input parameter for SerializeStructToString.");

	/** UTC wall-clock time in 100-nanosecond ticks since 1970-01-01 00:00:00 UTC. */
	int64 ReadClockTicks()
	{
		using FTicks = std::chrono::duration<int64, std::ratio<1, TicksPerSecond>>;
		return std::chrono::duration_cast<FTicks>(std::chrono::system_clock::now().time_since_epoch()).count();
	}

	const FJwtAlgorithm* FindAlgorithm(EHSAlgorithm Algorithm)
	{
		switch (Algorithm)
		{
		case EHSAlgorithm::hs256: return &JwtAlgorithms::HS256;
		case EHSAlgorithm::hs384: return &JwtAlgorithms::HS384;
		case EHSAlgorithm::hs512: return &JwtAlgorithms::HS512;
		}
		return nullptr;
	}

	const FJwtAlgorithm* FindAlgorithm(ERSAlgorithm Algorithm)
	{
		switch (Algorithm)
		{
		case ERSAlgorithm::rs256: return &JwtAlgorithms::RS256;
		case ERSAlgorithm::rs384: return &JwtAlgorithms::RS384;
		case ERSAlgorithm::rs512: return &JwtAlgorithms::RS512;
		}
		return nullptr;
	}

	/** The claim texts that both encoding nodes take. */
	struct FTokenClaims
	{
		const FString& Audience;
		const FString& Issuer;
		const FString& Subject;
		const FString& PayloadClaimType;
		const FString& PayloadClaim;
		int32 ExpiresAt;
	};

	/**
	 * Sets the claims in a fixed order, so that the caller's own claim, set last, replaces a registered
	 * claim of the same name; "alg" and "typ" as its name land in the payload, never in the header.
	 */
	template <typename TSigner>
	FString BuildSignedToken(const FTokenClaims& Claims, const TSigner& Signer, int64 NowTicks)
	{
		FJwtBuilder Builder;
		Builder.SetHeaderClaim("typ", picojson::value("JWT"));
		Builder.SetPayloadClaim("aud", picojson::value(ToUtf8String(Claims.Audience)));
		Builder.SetHeaderClaim("alg", picojson::value(Signer.GetName()));
		Builder.SetPayloadClaim("iat", picojson::value(NowTicks / TicksPerSecond));
		Builder.SetPayloadClaim("exp", picojson::value((NowTicks + static_cast<int64>(Claims.ExpiresAt) * TicksPerSecond) / TicksPerSecond));
		Builder.SetPayloadClaim("iss", picojson::value(ToUtf8String(Claims.Issuer)));
		Builder.SetPayloadClaim("sub", picojson::value(ToUtf8String(Claims.Subject)));
		Builder.SetPayloadClaim(ToUtf8String(Claims.PayloadClaimType), picojson::value(ToUtf8String(Claims.PayloadClaim)));

		const std::optional<std::string> Token = Builder.Sign(Signer);
		return Token ? WidenAscii(*Token) : FailedToken;
	}
}

FString UBlueprintJwtLibrary::K2_EncodeToken_HS(FString Audience, FString Issuer, FString Subject, FString PayloadClaimType,
	FString PayloadClaim, FString Secret, EHSAlgorithm Algorithm, int32 ExpiresAt)
{
	const FJwtAlgorithm* SignatureAlgorithm = FindAlgorithm(Algorithm);
	if (!SignatureAlgorithm)
	{
		return FailedToken;
	}
	const int64 NowTicks = ReadClockTicks();
	const FHmacSigner Signer(ToUtf8String(Secret), *SignatureAlgorithm);
	return BuildSignedToken({Audience, Issuer, Subject, PayloadClaimType, PayloadClaim, ExpiresAt}, Signer, NowTicks);
}

FString UBlueprintJwtLibrary::K2_EncodeToken_RS(FString Audience, FString Issuer, FString Subject, FString PayloadClaimType,
	FString PayloadClaim, FString /*PublicKey*/, FString /*PublicKeyPassword*/, FString PrivateKey, FString PrivateKeyPassword,
	ERSAlgorithm Algorithm, int32 ExpiresAt)
{
	// Signing needs the private half, so a public key or certificate alone can never give a token.
	const FJwtAlgorithm* SignatureAlgorithm = FindAlgorithm(Algorithm);
	if (!SignatureAlgorithm)
	{
		return FailedToken;
	}
	const int64 NowTicks = ReadClockTicks();
	const FRsaSigner Signer(ToUtf8String(PrivateKey), ToUtf8String(PrivateKeyPassword), *SignatureAlgorithm);
	return BuildSignedToken({Audience, Issuer, Subject, PayloadClaimType, PayloadClaim, ExpiresAt}, Signer, NowTicks);
}

TMap<FString, FString> UBlueprintJwtLibrary::K2_DecodeToken(FString JWT)
{
	TMap<FString, FString> Claims;
	const std::optional<picojson::object> Payload = JwtDecoder::DecodePayload(ToUtf8String(JWT));
	if (!Payload)
	{
		return Claims;
	}
	Claims.Reserve(static_cast<int32>(Payload->size()));
	for (const auto& [Name, Value] : *Payload)
	{
		Claims.Add(FString::FromUtf8(Name), FString::FromUtf8(ClaimJson::Write(Value)));
	}
	return Claims;
}

DEFINE_FUNCTION(UBlueprintJwtLibrary::execSerializeStructToString)
{
	(void)Context;
	// The wildcard is evaluated in place: a variable leaves its property and address in the frame, whatever its type;
	// a call from native code leaves only an address, which is no input to convert.
	Stack.MostRecentProperty = nullptr;
	Stack.MostRecentPropertyAddress = nullptr;
	Stack.StepCompiledIn(nullptr);
	const FProperty* StructArgument = Stack.MostRecentProperty;
	const void* StructAddress = Stack.MostRecentPropertyAddress;
	P_GET_PROPERTY_REF(FStrProperty, OutJsonString);
	P_FINISH;

	bool bSerialized = false;
	if (!StructArgument || !StructAddress)
	{
		FFrame::KismetExecutionMessage(*FText::FromString(MissingInputPropertyMessage).ToString());
	}
	else if (const FStructProperty* StructProperty = CastField<FStructProperty>(StructArgument))
	{
		bSerialized = FJsonObjectConverter::UStructToJsonObjectString(StructProperty->Struct, StructAddress, OutJsonString, 0, 0, 0, true);
	}
	if (RESULT_PARAM)
	{
		*static_cast<bool*>(RESULT_PARAM) = bSerialized;
	}
}
