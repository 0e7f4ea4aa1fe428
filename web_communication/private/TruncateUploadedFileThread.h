#pragma once

#include "CoreMinimal.h"
#include "FileWorker.h"
#include "HAL/CriticalSection.h"
#include "WebComHttpRequest.h"

// What the restore of one finished streamed multipart upload needs: the file that was
// streamed (the source for PUT_STREAM_MP, the upload copy for PUT_STREAM_COPY) and its
// size before the closing boundary was appended.
struct FUploadRestoreJob
{
	EHTTPWebComRequestType requestType = EHTTPWebComRequestType::PUT_STREAM_MP;
	FString filePath;
	int64 originalFileSize = 0;
	// FPlatformTime::Seconds at which the restore may run: two seconds after the upload
	// finished, so the transfer has let go of the file.
	double dueSeconds = 0.0;
};

// Undoes what a streamed multipart upload did to its file once the upload has finished:
// cuts the source file back to its size before the upload, or deletes the upload copy.
// Until then the file is listed in pendingUploadFiles, and further streamed multipart
// uploads of it are refused. One for the whole process.
class FWebComTruncateUploadedFileThread final : public TFileWorker<FUploadRestoreJob>
{
public:
	// Game thread only; the first call starts the worker.
	static FWebComTruncateUploadedFileThread& Get();
	// Null until the first restore was queued.
	static FWebComTruncateUploadedFileThread* Find();
	// At shutdown: returns once every queued restore has run and the thread has ended.
	static void Shutdown() { StopAndDestroyWorker(Instance); }

	// Lists the file, then queues its restore: the worker can never unlist it first.
	void QueueRestore(FUploadRestoreJob Job);
	// True while a restore of Path (compared ignoring ASCII case) is still to come.
	bool IsPending(const FString& Path) const;

private:
	FWebComTruncateUploadedFileThread() = default;

	void Process(FUploadRestoreJob& Job) override;

	// Resolved absolute paths whose restore is queued, duplicates allowed.
	TArray<FString> pendingUploadFiles;
	// Held only for operations on the list, never across a sleep or a file operation.
	mutable FCriticalSection pendingLock;

	static FWebComTruncateUploadedFileThread* Instance;
};

// A PUT_STREAM_MP or PUT_STREAM_COPY description that the upload builder prepared: it
// recorded the streamed file and a size above 0.
bool IsPreparedStreamedUpload(const FhttpRequest& Upload);

// The completion handler's hand-off, for every finished request whatever its outcome:
// a prepared streamed upload gets its restore queued. Any other description is ignored.
// Game thread only.
void QueueUploadRestore(const FhttpRequest& Upload);

// The upload builder's and the repair's pending-file test: false while no restore was
// ever queued. Game thread only.
bool IsUploadRestorePending(const FString& Path);
