#pragma once

#include "CoreMinimal.h"

// Settings of the web communication module, set by the host (or tests) on the game
// thread before requests are made.
namespace WebCommunicationSettings
{
	// The host of the direct-download file-hosting service that the GoogleDrive
	// creators address ("https://" + host + path). The service's public host by default.
	FString GetDirectDownloadServiceHost();
	void SetDirectDownloadServiceHost(const FString& Host);
}
