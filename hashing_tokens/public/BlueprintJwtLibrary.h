#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Stack.h"

UENUM(BlueprintType)
enum class EHSAlgorithm : uint8
{
	hs256 = 0,
	hs384 = 1,
	hs512 = 2,
};

UENUM(BlueprintType)
enum class ERSAlgorithm : uint8
{
	rs256 = 0,
	rs384 = 1,
	rs512 = 2,
};

/**
 * JSON Web Tokens (RFC 7519) in the JWS compact form: signed with HMAC or RSA, and decoded again.
 * Encoding returns "ERROR" for an unknown algorithm or when the token cannot be signed.
 */
UCLASS()
class UBlueprintJwtLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UBlueprintJwtLibrary, UBlueprintFunctionLibrary)

public:
	/**
	 * A token signed with HMAC and Secret. The payload holds "aud", "iss", "sub", "iat" (now), "exp"
	 * (now + ExpiresAt seconds) and the claim named PayloadClaimType with the text PayloadClaim, which
	 * replaces a registered claim of the same name.
	 */
	UFUNCTION(BlueprintCallable, Category = "JWT")
	static FString K2_EncodeToken_HS(FString Audience, FString Issuer, FString Subject, FString PayloadClaimType,
		FString PayloadClaim, FString Secret, EHSAlgorithm Algorithm, int32 ExpiresAt);

	/** As K2_EncodeToken_HS, signed with the RSA private key in PrivateKey (PEM text). */
	UFUNCTION(BlueprintCallable, Category = "JWT")
	static FString K2_EncodeToken_RS(FString Audience, FString Issuer, FString Subject, FString PayloadClaimType,
		FString PayloadClaim, FString PublicKey, FString PublicKeyPassword, FString PrivateKey, FString PrivateKeyPassword,
		ERSAlgorithm Algorithm, int32 ExpiresAt);

	/**
	 * The payload claims of a token, each value as compact JSON text; the empty map when the token cannot
	 * be read. The signature is not checked: the claims are whatever the token's bearer wrote.
	 */
	UFUNCTION(BlueprintCallable, Category = "JWT")
	static TMap<FString, FString> K2_DecodeToken(FString JWT);

	/**
	 * SerializeStructToString(const ref Struct: any struct, out OutJsonString: FString) -> bool. Replaces OutJsonString with
	 * the struct as pretty-printed JSON from the engine's converter, whose keys are the members' stored names with the first
	 * letter lowered and "ID" written "Id". False, OutJsonString untouched, when the argument is not a struct or cannot be
	 * converted; an argument that is not a variable at all raises a script exception, as does any call from C++ through
	 * ProcessEvent, whose parameter block gives the pin no property.
	 */
	UFUNCTION(BlueprintCallable, CustomThunk, Category = "JWT", meta = (CustomStructureParam = "Struct"))
	DECLARE_FUNCTION(execSerializeStructToString);
};
