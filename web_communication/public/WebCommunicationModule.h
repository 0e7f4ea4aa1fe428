#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// One request that CancelRunningRequests cancelled.
struct FCancelledTransfer
{
	FString RequestId;
	FString Verb;
	FString Url;
	// The file a download into a file writes; what it received before the cancel goes
	// there when its completion runs, so it can be resumed. Empty for other requests.
	FString DownloadFile;
};

// The WebCommunication module. Its shutdown leaves nothing half done on disk: streamed
// uploads still running are cancelled and heard out, every queued byte job is written
// and every pending restore runs at once, and both file workers have ended before the
// module is gone.
class FWebCommunicationModule : public IModuleInterface
{
public:
	// Loads the HTTP module first, so that it shuts down after this one.
	void StartupModule() override;
	void ShutdownModule() override;

	// Game thread, outside any engine callback: cancels every request this module has
	// running, as cancelRequest does at the request's next progress callback (a download
	// into a file keeps what it has received). Their completions run in later ticks.
	static TArray<FCancelledTransfer> CancelRunningRequests();
	// Game thread: true while a request this module started has not completed.
	static bool HasRunningRequests();
};
