#pragma once

#include "CoreUObject.h"

// Shows the transfers of the web communication target on the console, from its
// download and upload events: a bar redrawn in place on a terminal, a plain line
// per update otherwise. The line of a transfer ends with its completion event.
UCLASS()
class UTransferProgressListener : public UObject
{
	DECLARE_UCLASS(UTransferProgressListener, UObject)
public:
	UFUNCTION() void OnDownloadProgress(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID);
	UFUNCTION() void OnUploadProgress(float size, int32 bytesSent, float percentUpload, FString requestID);
	UFUNCTION() void OnRequestComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode,
		const TArray<uint8>& byteData, FString requestID);

private:
	void Show(const FString& Text, float Percent, const FString& RequestID);

	// The transfer shown on the progress line.
	FString ShownRequestID;
};

// Binds a listener to the communication target's events. False when the game has
// no web communication module (nothing to watch).
bool WatchTransferProgress();

// "[#######-------------]": Percent of Width cells filled, clamped to 0..100.
FString RenderProgressBar(float Percent, int32 Width);
