#include "DownloadFileWrite.h"
#include "FileInfoPage.h"
#include "Interfaces/IHttpResponse.h"
#include "RequestHandlerFrames.h"
#include "TruncateUploadedFileThread.h"
#include "WebComEvents.h"

#include <optional>
#include <utility>

namespace
{
	// No "itemJson:" list on the page, or too short a one.
	constexpr int32 FileInfoNotFoundStatus = 452;

	FFileInfoEvent MakeFileInfoEvent(const UWebCommunicationRequestCompleteObject& Object, const IHttpResponse& Response)
	{
		FFileInfoEvent Record{Object.target, FString(), 0, FileInfoNotFoundStatus, Object.downloadID, Object.requestID};
		if (std::optional<FFileInfoPageItems> Items = ParseFileInfoPage(Response.GetContentAsString()))
		{
			Record.fileName = std::move(Items->fileName);
			Record.fileSizeInBytes = Items->fileSizeInBytes;
			Record.statusCode = Response.GetResponseCode();
		}
		return Record;
	}

	// Puts a completed download's body into its file and gives the event's arguments:
	// the body's text lines (none when the file was already complete), and its bytes only
	// when the file could not take them, so that nothing is lost silently.
	FResponseEventArgs StoreDownloadedBody(const FString& FilePath, EDownloadWrite Plan, const IHttpResponse& Response)
	{
		FResponseEventArgs Args = readResponseEventArgsWithoutBytes(Response);
		if (Plan == EDownloadWrite::AlreadyComplete)
		{
			Args.data.Empty();
		}
		else if (!WriteDownloadBytes(FilePath, Response.GetContent(), Plan))
		{
			Args.byteData = Response.GetContent();
		}
		return Args;
	}

	// What a cancelled download received before its cancel goes into its file by the same
	// rules as a completed body, so it can be resumed from there.
	void StoreCancelledContent(UWebCommunicationRequestCompleteObject& Object, const IHttpRequest* Request, const IHttpResponse* Response)
	{
		TArray<uint8> Content = std::exchange(Object.cancelledContent, TArray<uint8>());
		if (Object.downloadFilePath.IsEmpty() || Content.IsEmpty() || !Response)
		{
			return;
		}
		WriteDownloadBytes(
			Object.downloadFilePath, Content, PlanCutShortDownloadWrite(Request, *Response, Object.downloadFilePath, Content.Num()));
	}
}

void UWebCommunicationRequestCompleteObject::OnRequestFinished(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)
{
	const bool bHasTarget = BeginCompletion(*this);
	// Whatever the outcome, and also when no target is left to hear of it: a streamed
	// upload's file gets back what it was.
	QueueUploadRestore(request);
	if (!bHasTarget)
	{
		return;
	}
	if (!bConnectedSuccessfully || !Response)
	{
		// Also the end of a cancelled request, which the engine finishes unconnected.
		QueueOnGameThread(FNoResponseEvent::For(*this));
		StoreCancelledContent(*this, Request.Get(), Response.Get());
		return;
	}
	if (shareService == EHTTPWebComShareService::E_FILE_INFO)
	{
		// A file-information request raises no complete event.
		QueueOnGameThread(MakeFileInfoEvent(*this, *Response));
		return;
	}
	if (downloadFilePath.IsEmpty())
	{
		QueueOnGameThread(FRequestCompleteEvent::For(*this, readResponseEventArgs(*Response)));
		return;
	}
	const EDownloadWrite Plan = PlanDownloadWrite(Request.Get(), *Response, downloadFilePath);
	if (Plan == EDownloadWrite::Refused)
	{
		// A successful answer that the file cannot take: the download failed, and the
		// file keeps what it held for a later resume.
		QueueOnGameThread(FNoResponseEvent::For(*this));
		return;
	}
	QueueOnGameThread(FRequestCompleteEvent::For(*this, StoreDownloadedBody(downloadFilePath, Plan, *Response)));
}
