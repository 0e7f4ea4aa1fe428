#pragma once

#include "CoreUObject.h"
#include "HostCommandLine.h"

// Shows the transfers of the web communication target on standard error, from its
// download, upload and completion events (see FTransferBoard for what is shown).
UCLASS()
class UTransferProgressListener : public UObject
{
	DECLARE_UCLASS(UTransferProgressListener, UObject)
public:
	UFUNCTION() void OnDownloadProgress(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID);
	UFUNCTION() void OnUploadProgress(float size, int32 bytesSent, float percentUpload, FString requestID);
	UFUNCTION() void OnRequestComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode,
		const TArray<uint8>& byteData, FString requestID);
};

// How transfers are to be shown once watched; Auto picks live lines on a terminal
// and plain lines otherwise. Without summaries a finished transfer leaves no line.
void SetTransferProgressDisplay(EProgressDisplay Display, bool bSummaries);

// Binds a listener to the communication target's events. False when the game has
// no web communication module (nothing to watch).
bool WatchTransferProgress();
