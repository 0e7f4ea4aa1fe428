#pragma once

#include "Async/Async.h"
#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "WebCommunicationBPLibrary.h"

#include <utility>

class UWebCommunicationRequestCompleteObject;

// How results reach Blueprints. Handlers never broadcast inside an engine callback:
// they copy the event's values into a record and queue it for the game thread,
// whose task broadcasts the event on the communication target. Records hold the
// target weakly, so an event queued for a target that is gone meanwhile is dropped.
// A null target broadcasts nothing.

// Values given as rvalues move into the event's parameters: a body's lines and bytes run
// to gigabytes.
void broadcastComplete(UWebCommunicationBPLibrary* target, TArray<FString> data, TArray<FString> header, int32 statusCode,
	TArray<uint8> byteData, FString requestID);
void broadcastFileInfo(UWebCommunicationBPLibrary* target, const FString& fileName, int64 fileSizeInBytes, int32 statusCode,
	const FString& downloadID, const FString& requestID);
void broadcastDownloadProgress(UWebCommunicationBPLibrary* target, float size, float megaBytesReceived, float percentDownload, float megaBit,
	const FString& requestID);
void broadcastUploadProgress(UWebCommunicationBPLibrary* target, float size, int32 bytesSent, float percentUpload, const FString& requestID);

// The complete event's arguments taken from a response.
struct FResponseEventArgs
{
	// The body as text, split at every CR LF, empty pieces dropped.
	TArray<FString> data;
	// "Name: value", one line per header.
	TArray<FString> header;
	int32 statusCode = 0;
	TArray<uint8> byteData;
};
FResponseEventArgs readResponseEventArgs(const IHttpResponse& Response);
// The same without byteData, for a handler that puts the body's bytes elsewhere (a
// download into a file): a body may run to gigabytes, and is not copied for nothing.
FResponseEventArgs readResponseEventArgsWithoutBytes(const IHttpResponse& Response);

struct FRequestCompleteEvent
{
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	TArray<FString> data;
	TArray<FString> header;
	int32 statusCode = 0;
	TArray<uint8> byteData;
	FString requestID;

	// The complete event of Object's request with the arguments of its answer.
	static FRequestCompleteEvent For(const UWebCommunicationRequestCompleteObject& Object, FResponseEventArgs Args);
	// The record is used up: its members move into the broadcast.
	void Run() &&;
};

// A transfer that failed, had no response or was cancelled.
struct FNoResponseEvent
{
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	TArray<FString> data;
	int32 statusCode = 0;
	TArray<uint8> byteData;
	FString downloadID;
	FString requestID;
	EHTTPWebComShareService shareService = EHTTPWebComShareService::E_DIRECT_DOWNLOAD;

	// "No Response" with 500 for the request of Object.
	static FNoResponseEvent For(const UWebCommunicationRequestCompleteObject& Object);
	void Run() const;
};
// The failure event: the file-information event with "", 0 for a file-information
// request, the complete event otherwise.
void broadcastNoResponse(const FNoResponseEvent& record);

struct FFileInfoEvent
{
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	FString fileName;
	int64 fileSizeInBytes = 0;
	int32 statusCode = 0;
	FString downloadID;
	FString requestID;

	void Run() const;
};

// Sizes are kept in double precision (the ranged download computes them so) and
// become float when broadcast; a float stored here comes back unchanged.
struct FDownloadProgressEvent
{
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	double size = 0.0;
	double megaBytesReceived = 0.0;
	double percentDownload = 0.0;
	float megaBit = 0.0f;
	FString requestID;

	void Run() const;
};

struct FUploadProgressEvent
{
	TWeakObjectPtr<UWebCommunicationBPLibrary> target;
	float size = 0.0f;
	int32 bytesSent = 0;
	float percentUpload = 0.0f;
	FString requestID;

	void Run() const;
};

// Cancels a request from a game-thread task rather than inside its progress
// callback; the shared reference keeps the request alive until the task has run.
struct FCancelRequestTask
{
	FHttpRequestPtr request;

	void Run() const;
};

// Queues the record's task for the game thread; it runs when the game thread next
// runs its queued tasks, after the handler that queued it has returned. The task
// owns its copy of the record, so nothing done afterwards changes it, and gives it up to
// the broadcast.
template <typename RecordType>
void QueueOnGameThread(RecordType Record)
{
	AsyncTask(ENamedThreads::GameThread, [Record = std::move(Record)]() mutable { std::move(Record).Run(); });
}
