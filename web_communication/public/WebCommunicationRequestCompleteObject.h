#pragma once

#include "CoreUObject.h"
#include "Interfaces/IHttpRequest.h"
#include "WebComHttpRequest.h"

class UWebCommunicationBPLibrary;

// The callback object of one request description: it receives the engine's
// completion and progress callbacks for its request and remembers the request's id,
// its communication target and its transfer state. It has no reflected members;
// descriptions keep it alive until it runs, the root set while it runs.
UCLASS()
class UWebCommunicationRequestCompleteObject : public UObject
{
	DECLARE_UCLASS(UWebCommunicationRequestCompleteObject, UObject)
public:
	// Total size of a ranged download as the server reported it; 0 until known.
	int64 totalFileSize = 0;
	// The resource's length as the size probe of a ranged download reported it; every
	// chunk must name the same (totalFileSize may have been raised to the chunk length).
	int64 resourceTotal = 0;
	// Bytes per range of a ranged download.
	int64 chunkSize = 0;
	// Byte offset at which the next transfer resumes or the next range starts.
	int64 rangeStart = 0;
	// The resolved file a download writes.
	FString downloadFilePath;
	// The creator's copy of the description (its requestObject is null).
	FhttpRequest request;
	FString requestID;
	// File id at a file-hosting service.
	FString downloadID;
	// The communication target at creation: the request's events fire on it. Weak,
	// so that a target destroyed while the request runs is never touched.
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	// 0 outside a share-link flow; 1 its first request; 2 its follow-up download.
	int32 shareLinkStep = 0;
	EHTTPWebComShareService shareService = EHTTPWebComShareService::E_DIRECT_DOWNLOAD;
	// Size hint of a share-link download.
	int64 expectedFileSize = 0;
	// Speed sampling of the progress handlers.
	int64 lastSampleBytes = 0;
	float megabitPerSecond = 0.0f;
	int64 lastSampleTicks = 0;
	// Body received before a cancel.
	TArray<uint8> cancelledContent;

	// A description may be executed more than once (the same array twice, or copies
	// of one description) while earlier transfers on this object still run. Each
	// transfer holds one root; the object leaves the root set with the last.
	void AddTransferRoot();
	void ReleaseTransferRoot();
	int32 GetActiveTransferCount() const { return activeTransferCount; }

	// The engine's completion and progress callbacks, bound per request type by the executor.
	void OnRequestFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully);
	void OnChunkDownloadFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully);
	void onShareLinkRequestFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully);
	void OnTransferProgress(FHttpRequestPtr Request, int32 BytesSent, int32 BytesReceived);
	void OnChunkDownloadProgress(FHttpRequestPtr Request, int32 BytesSent, int32 BytesReceived);
	void onShareLinkProgress(FHttpRequestPtr Request, int32 BytesSent, int32 BytesReceived);
	void OnUploadProgress(FHttpRequestPtr Request, int32 BytesSent, int32 BytesReceived);

	// The link to follow from one line of a share-link flow's first page, by this
	// object's shareService; reads the direct-download service's size hint into
	// expectedFileSize when none was given.
	FString ParseSharePage(FString pageLine, FString url);

private:
	int32 activeTransferCount = 0;
};
