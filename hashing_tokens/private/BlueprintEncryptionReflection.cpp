// Reflection of the module: package "/Script/BlueprintEncryption".
#include "BlueprintEncryptionLibrary.h"
#include "BlueprintJwtLibrary.h"

#include "UObject/Registration.h"

namespace
{
	// Parameter names are plain text matched to the C++ parameters by position, so a renamed or
	// reordered parameter has to be changed here by hand.
	void RegisterBlueprintEncryption(FPackageBuilder& Package)
	{
		// The values are typed in, not read from the C++ enum, so both must change together.
		Package.Enum<EStringEncoding>(TEXT("EStringEncoding"), {{TEXT("UTF8"), 0}, {TEXT("UTF16"), 1}, {TEXT("UTF32"), 2}});
		// A value outside these three finds no algorithm in K2_EncodeToken_HS, which then returns
		// "ERROR".
		Package.Enum<EHSAlgorithm>(TEXT("EHSAlgorithm"), {{TEXT("hs256"), 0}, {TEXT("hs384"), 1}, {TEXT("hs512"), 2}});
		Package.Enum<ERSAlgorithm>(TEXT("ERSAlgorithm"), {{TEXT("rs256"), 0}, {TEXT("rs384"), 1}, {TEXT("rs512"), 2}});

		using UDigests = UBlueprintEncryptionLibrary;
		// CRC32 and Keccak are registered for text alone; the other digests come in pairs, text as
		// Data and bytes as BinaryData.
		Package.Class<UDigests>(TEXT("BlueprintEncryptionLibrary"))
			.Function<&UDigests::CRC32StringHash>(TEXT("CRC32StringHash"), {TEXT("Data")})
			.Function<&UDigests::KeccakStringHash>(TEXT("KeccakStringHash"), {TEXT("Data")})
			.Function<&UDigests::MD5StringHash>(TEXT("MD5StringHash"), {TEXT("Data")})
			.Function<&UDigests::MD5BinaryHash>(TEXT("MD5BinaryHash"), {TEXT("BinaryData")})
			.Function<&UDigests::SHA1StringHash>(TEXT("SHA1StringHash"), {TEXT("Data")})
			.Function<&UDigests::SHA1BinaryHash>(TEXT("SHA1BinaryHash"), {TEXT("BinaryData")})
			.Function<&UDigests::SHA256StringHash>(TEXT("SHA256StringHash"), {TEXT("Data")})
			.Function<&UDigests::SHA256BinaryHash>(TEXT("SHA256BinaryHash"), {TEXT("BinaryData")})
			.Function<&UDigests::SHA3StringHash>(TEXT("SHA3StringHash"), {TEXT("Data")})
			.Function<&UDigests::SHA3BinaryHash>(TEXT("SHA3BinaryHash"), {TEXT("BinaryData")});

		using UTokens = UBlueprintJwtLibrary;
		// PublicKey and PublicKeyPassword stay listed although K2_EncodeToken_RS ignores them,
		// because the names must line up with its eleven parameters. SerializeStructToString reads
		// its own frame, so its parameters are spelled out in the order it takes them: Struct,
		// then OutJsonString, with the bool written through the result pointer.
		Package.Class<UTokens>(TEXT("BlueprintJwtLibrary"))
			.Function<&UTokens::K2_EncodeToken_HS>(TEXT("K2_EncodeToken_HS"),
				{TEXT("Audience"), TEXT("Issuer"), TEXT("Subject"), TEXT("PayloadClaimType"), TEXT("PayloadClaim"), TEXT("Secret"),
					TEXT("Algorithm"), TEXT("ExpiresAt")})
			.Function<&UTokens::K2_EncodeToken_RS>(TEXT("K2_EncodeToken_RS"),
				{TEXT("Audience"), TEXT("Issuer"), TEXT("Subject"), TEXT("PayloadClaimType"), TEXT("PayloadClaim"), TEXT("PublicKey"),
					TEXT("PublicKeyPassword"), TEXT("PrivateKey"), TEXT("PrivateKeyPassword"), TEXT("Algorithm"), TEXT("ExpiresAt")})
			.Function<&UTokens::K2_DecodeToken>(TEXT("K2_DecodeToken"), {TEXT("JWT")})
			.CustomFunction(TEXT("SerializeStructToString"), &UTokens::execSerializeStructToString, FUNC_BlueprintCallable | FUNC_Static,
				{Param<int32>(TEXT("Struct"), CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm), Param<FString>(TEXT("OutJsonString"), CPF_OutParm),
					Param<bool>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm)},
				// Struct takes a struct of any type; int32 only stands in for it.
				{{FunctionMetaData::CustomStructureParam, TEXT("Struct")}});
	}

	// Constructed during static initialization, which hands over the callback without any explicit
	// call to it.
	const FPackageRegistrant Registrant(TEXT("/Script/BlueprintEncryption"), &RegisterBlueprintEncryption);
}
