#pragma once

// The Blueprint's side of the web module's benchmarks: a handler bound to the complete
// event of the communication target, the way a Blueprint binds one.
#include "CoreUObject.h"

UCLASS()
class UBenchCompleteListener : public UObject
{
	DECLARE_UCLASS(UBenchCompleteListener, UObject)
public:
	// A new listener, kept from the collector for the whole run and bound to the event.
	static UBenchCompleteListener& ListenToCompletions();

	// The parameters of the web module's complete event, which also carries a request's
	// failure ("No Response", 500).
	UFUNCTION() void OnComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode, const TArray<uint8>& byteData, FString requestID);

	int32 Completions = 0;
	// The last completion's status.
	int32 StatusCode = 0;
	// Completions whose status was 200, the answer to a GET of a whole resource.
	int32 OkCompletions = 0;
};
