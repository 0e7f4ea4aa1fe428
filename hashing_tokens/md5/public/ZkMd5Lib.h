#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/ObjectMacros.h"

/** MD5 digests of a text and of a whole file, as 32 lowercase hexadecimal digits. */
UCLASS()
class UZkMd5Lib : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UZkMd5Lib, UBlueprintFunctionLibrary)

public:
	/** The MD5 of the text's UTF-8 bytes (up to its first U+0000) into MD5. */
	UFUNCTION(BlueprintPure, Category = "MD5")
	static void MD5Encrypt(FString& MD5, FString String);

	/** The MD5 of the file's bytes, or "" when the file cannot be opened or read. FilePath is used as given. */
	UFUNCTION(BlueprintPure, Category = "MD5")
	static FString OnMD5OfFile(FString FilePath);
};
