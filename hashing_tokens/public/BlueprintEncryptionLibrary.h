#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/ObjectMacros.h"

/** Text encodings a caller may name; every digest node hashes its text as UTF-8. */
UENUM(BlueprintType)
enum class EStringEncoding : uint8
{
	UTF8 = 0,
	UTF16 = 1,
	UTF32 = 2,
};

/**
 * Digests of texts (hashed as their UTF-8 bytes) and of byte arrays, as lowercase hexadecimal text.
 * Every input, the empty one included, gives a digest of the algorithm's full length.
 */
UCLASS()
class UBlueprintEncryptionLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UBlueprintEncryptionLibrary, UBlueprintFunctionLibrary)

public:
	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString CRC32StringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString KeccakStringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString MD5StringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString MD5BinaryHash(const TArray<uint8>& BinaryData);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA1StringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA1BinaryHash(const TArray<uint8>& BinaryData);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA256StringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA256BinaryHash(const TArray<uint8>& BinaryData);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA3StringHash(FString Data);

	UFUNCTION(BlueprintCallable, Category = "Encryption")
	static FString SHA3BinaryHash(const TArray<uint8>& BinaryData);
};
