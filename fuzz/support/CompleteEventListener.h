#pragma once

// Receives Blueprint events the way a Blueprint's bound handler does, for targets that
// drive requests to their end and check what the caller was told.
#include "CoreUObject.h"

#include <string>
#include <vector>

UCLASS()
class UFuzzCompleteListener : public UObject
{
	DECLARE_UCLASS(UFuzzCompleteListener, UObject)
public:
	// The parameters of the web module's complete event.
	UFUNCTION() void OnComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode, const TArray<uint8>& byteData,
		FString requestID);

	struct FComplete
	{
		TArray<FString> data;
		TArray<FString> header;
		int32 statusCode = 0;
		std::string byteData;
	};
	std::vector<FComplete> Completes;
};
