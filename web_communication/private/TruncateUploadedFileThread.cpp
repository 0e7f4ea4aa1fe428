#include "TruncateUploadedFileThread.h"

#include "HAL/PlatformFile.h"
#include "HAL/PlatformFilemanager.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include "UploadBoundary.h"

#include <utility>

namespace
{
	constexpr double RestoreDelaySeconds = 2.0;
}

FWebComTruncateUploadedFileThread* FWebComTruncateUploadedFileThread::Instance = nullptr;

FWebComTruncateUploadedFileThread& FWebComTruncateUploadedFileThread::Get()
{
	if (!Instance)
	{
		Instance = new FWebComTruncateUploadedFileThread();
		Instance->Start(TEXT("FWebComTruncateUploadedFileThread"));
	}
	return *Instance;
}

FWebComTruncateUploadedFileThread* FWebComTruncateUploadedFileThread::Find()
{
	return Instance;
}

void FWebComTruncateUploadedFileThread::QueueRestore(FUploadRestoreJob Job)
{
	{
		FScopeLock Lock(&pendingLock);
		pendingUploadFiles.Add(Job.filePath);
	}
	AddJob(std::move(Job));
}

bool FWebComTruncateUploadedFileThread::IsPending(const FString& Path) const
{
	FScopeLock Lock(&pendingLock);
	return pendingUploadFiles.Contains(Path);
}

void FWebComTruncateUploadedFileThread::Process(FUploadRestoreJob& Job)
{
	WaitUnlessStopping(Job.dueSeconds - FPlatformTime::Seconds());
	if (Job.requestType == EHTTPWebComRequestType::PUT_STREAM_MP)
	{
		// A file shorter than the recorded size, or one whose bytes there are no longer
		// this upload's closing boundary, was changed meanwhile and is left as it is.
		CutClosingBoundary(Job.filePath, Job.originalFileSize);
	}
	else if (Job.requestType == EHTTPWebComRequestType::PUT_STREAM_COPY && FPaths::GetCleanFilename(Job.filePath).Contains(UploadCopyMarker))
	{
		// Only ever an upload copy: never a caller's own file.
		FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*Job.filePath);
	}
	FScopeLock Lock(&pendingLock);
	// This job's entry, whether or not the file could be restored. An entry of another
	// upload of the same file stays until its own restore has run, so no new upload can
	// append to the file while an older restore may still cut it.
	pendingUploadFiles.RemoveSingle(Job.filePath);
}

bool IsPreparedStreamedUpload(const FhttpRequest& Upload)
{
	const bool bStreamedMultipart =
		Upload.requestType == EHTTPWebComRequestType::PUT_STREAM_MP || Upload.requestType == EHTTPWebComRequestType::PUT_STREAM_COPY;
	return bStreamedMultipart && !Upload.filePath.IsEmpty() && Upload.originalFileSize > 0;
}

void QueueUploadRestore(const FhttpRequest& Upload)
{
	if (!IsPreparedStreamedUpload(Upload))
	{
		return;
	}
	FWebComTruncateUploadedFileThread::Get().QueueRestore(
		FUploadRestoreJob{Upload.requestType, Upload.filePath, Upload.originalFileSize, FPlatformTime::Seconds() + RestoreDelaySeconds});
}

bool IsUploadRestorePending(const FString& Path)
{
	const FWebComTruncateUploadedFileThread* Worker = FWebComTruncateUploadedFileThread::Find();
	return Worker && Worker->IsPending(Path);
}
