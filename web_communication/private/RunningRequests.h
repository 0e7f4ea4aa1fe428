#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "RequestHandlerFrames.h"
#include "WebCommunicationModule.h"

// The requests this module has started whose completion has not run yet, so that they
// can be cancelled together (an interrupted run, the module's shutdown) and so that the
// file a streamed multipart upload is sending counts as busy. Game thread only.

// The executor, right before it starts Request for Object. WhatToKeep: what a cancel
// keeps of the body received so far. StreamedFile: the file a streamed multipart upload
// sends, which carries its closing boundary; empty for every other request.
void TrackRunningRequest(UWebCommunicationRequestCompleteObject& Object, const TSharedRef<IHttpRequest>& Request, ECancelledBody WhatToKeep,
	const FString& StreamedFile);

// True while a streamed multipart upload of Path (compared ignoring case) is running.
bool IsFileBeingStreamed(const FString& Path);

enum class ERequestScope : uint8
{
	Everything,
	// Only streamed multipart uploads: their files wait for a restore.
	StreamedUploads,
};

bool HasRunningRequests(ERequestScope Scope);

// Cancels the running requests of Scope now and says which they were.
TArray<FCancelledTransfer> CancelRunningRequests(ERequestScope Scope);
