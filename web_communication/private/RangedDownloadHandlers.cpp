#include "ContentRange.h"
#include "DownloadFileWrite.h"
#include "HAL/PlatformFilemanager.h"
#include "Interfaces/IHttpResponse.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/DateTime.h"
#include "RequestHandlerFrames.h"
#include "WebComEvents.h"
#include "WebCommunicationBPLibrary.h"

#include <utility>

// The ranged low-memory download: a one-byte size probe, then one request per chunk,
// each appended to the file, all under the caller's request id. Whatever an answer
// holds, the chain ends with exactly one event: the complete event or the failure
// event. A complete event with a 2xx status always means that the file holds the whole
// resource; an error status (a 416 for a file that is already complete, an error page)
// is passed on as the complete event with that status.

namespace
{
	using UCallback = UWebCommunicationRequestCompleteObject;

	constexpr int32 PartialContentStatus = 206;
	constexpr double BytesPerMegabyte = 1048576.0;

	// The chain's end: the bytes went to the file, so the event carries no data, only
	// the last answer's header lines and status.
	void QueueChainComplete(const UCallback& Object, const IHttpResponse& Response)
	{
		QueueOnGameThread(FRequestCompleteEvent{
			Object.target, TArray<FString>(), Response.GetAllHeaders(), Response.GetResponseCode(), TArray<uint8>(), Object.requestID});
	}

	// An answer that cannot take the chain on ends it. A successful one (no range, no
	// usable total, the wrong bytes) leaves the file short of the resource: that is a
	// failed download, not a complete one.
	void EndChainUnfinished(const UCallback& Object, const IHttpResponse& Response)
	{
		if (IsSuccessStatus(Response.GetResponseCode()))
		{
			QueueOnGameThread(FNoResponseEvent::For(Object));
			return;
		}
		QueueChainComplete(Object, Response);
	}

	// The request for the next range, made as a Blueprint would make it: the same URL,
	// headers, file and id, resuming at the file's end. Null when the creator refuses
	// it (the file's directory has gone, for one).
	UCallback* CreateNextChunkRequest(const UCallback& Object, const FHttpRequestPtr& Request, TArray<FhttpRequest>& OutNext)
	{
		FString NextRequestID;
		UWebCommunicationBPLibrary::CreateHttpRequestGETLowRamDownload(OutNext, NextRequestID, TArray<FhttpRequest>(),
			Request ? Request->GetURL() : Object.request.url, Object.request.header, EHTTPWebComFileDownloadResumeType::E_RESUME,
			EHTTPWebComFileUpload::E_ad, Object.downloadFilePath, int32(Object.chunkSize), Object.requestID);
		return OutNext.Num() == 1 ? OutNext[0].requestObject : nullptr;
	}

	bool ExecuteOnTarget(TArray<FhttpRequest> Next)
	{
		UWebCommunicationBPLibrary* Target = UWebCommunicationBPLibrary::getWebCommunicationTarget();
		if (!Target)
		{
			return false;
		}
		Target->ExecuteRequestBatch(std::move(Next));
		return true;
	}

	// A chunk is a 206 that carries exactly the bytes its "Content-Range" names, starting
	// at the file's end, of the total the probe reported. Anything else (an empty 206, a
	// body that is not where it says, a total that changed) is no part of the resource.
	bool IsNextChunk(const UCallback& Object, const FString& ContentRange, int64 Total, int64 FileSize, int64 BodyLength)
	{
		return BodyLength > 0 && Total == Object.resourceTotal && RangeContinuesFile(ContentRange, FileSize, BodyLength);
	}
}

void UWebCommunicationRequestCompleteObject::OnChunkDownloadFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)
{
	if (!BeginCompletion(*this))
	{
		return;
	}
	if (!bConnectedSuccessfully || !Response)
	{
		// Also the end of a cancelled chain: nothing of this answer is kept.
		QueueOnGameThread(FNoResponseEvent::For(*this));
		return;
	}
	const FString ContentRange = ContentRangeOf(*Response);
	const int64 Total = ContentRange.IsEmpty() ? 0 : TotalOfContentRange(ContentRange).value_or(0);
	const int64 FileSize = FPlatformFileManager::Get().GetPlatformFile().FileSize(*downloadFilePath);
	if (Total >= 1 && FileSize >= Total)
	{
		// The file holds the resource, or more than it: then it is not this resource.
		if (FileSize == Total)
		{
			QueueChainComplete(*this, *Response);
		}
		else
		{
			EndChainUnfinished(*this, *Response);
		}
		return;
	}
	// No "Content-Range" (a server that ignores ranges), an unknown or zero total, no
	// chunk length, an answer that is no partial content (a 416, an error page): the
	// chain ends here, and nothing is written.
	if (Total < 1 || chunkSize < 1 || Response->GetResponseCode() != PartialContentStatus)
	{
		EndChainUnfinished(*this, *Response);
		return;
	}

	if (totalFileSize == 0)
	{
		// The probe's one byte is not written: the first chunk fetches it again.
		TArray<FhttpRequest> Next;
		UCallback* NextObject = CreateNextChunkRequest(*this, Request, Next);
		if (!NextObject)
		{
			QueueOnGameThread(FNoResponseEvent::For(*this));
			return;
		}
		NextObject->totalFileSize = FMath::Max(Total, chunkSize);
		NextObject->resourceTotal = Total;
		if (!ExecuteOnTarget(std::move(Next)))
		{
			QueueOnGameThread(FNoResponseEvent::For(*this));
		}
		return;
	}

	const TArray<uint8>& Body = Response->GetContent();
	const int64 BodyLength = Body.Num();
	if (!IsNextChunk(*this, ContentRange, Total, FMath::Max<int64>(FileSize, 0), BodyLength))
	{
		EndChainUnfinished(*this, *Response);
		return;
	}
	// The file is closed before the next request reads its size.
	if (!WriteDownloadBytes(downloadFilePath, Body, EDownloadWrite::Append))
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
		return;
	}
	if (FMath::Max<int64>(FileSize, 0) + BodyLength >= Total)
	{
		QueueChainComplete(*this, *Response);
		return;
	}
	// The chain never ends in silence: a next request that cannot be made or started
	// ends it as a failed transfer, and the file keeps what it holds for a resume.
	TArray<FhttpRequest> Next;
	UCallback* NextObject = CreateNextChunkRequest(*this, Request, Next);
	if (!NextObject)
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
		return;
	}
	NextObject->totalFileSize = totalFileSize;
	NextObject->resourceTotal = resourceTotal;
	NextObject->rangeStart = FMath::Max<int64>(rangeStart + BodyLength, 0);
	if (!ExecuteOnTarget(std::move(Next)))
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
	}
}

// Progress of every request of the chain against the whole resource, so the chain
// reads as one download. The speed counts this chunk's bytes alone: each request has
// its own callback object and starts its own sampling.
void UWebCommunicationRequestCompleteObject::OnChunkDownloadProgress(FHttpRequestPtr Request, int32, int32 BytesReceived)
{
	if (!BeginProgressCallback(*this, Request, ECancelledBody::Drop) || !Request->GetResponse())
	{
		return;
	}
	double Total = double(totalFileSize);
	if (!(Total > 0.0))
	{
		// The size probe: the total is not known yet.
		Total = 1.0;
	}
	const double Received = double(rangeStart + int64(BytesReceived));
	SampleTransferSpeed(*this, int64(BytesReceived), FDateTime::Now().GetTicks());
	QueueOnGameThread(FDownloadProgressEvent{
		target, Total / BytesPerMegabyte, Received / BytesPerMegabyte, Received / Total * 100.0, megabitPerSecond, requestID});
}
