#include "WebComEvents.h"

#include "BodyTextLines.h"
#include "Interfaces/IHttpResponse.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <utility>

void broadcastComplete(UWebCommunicationBPLibrary* target, TArray<FString> data, TArray<FString> header, int32 statusCode,
	TArray<uint8> byteData, FString requestID)
{
	if (target)
	{
		target->onhttpRequestCompleteDelegate.BroadcastMoved(std::move(data), std::move(header), statusCode, std::move(byteData), std::move(requestID));
	}
}

void broadcastFileInfo(UWebCommunicationBPLibrary* target, const FString& fileName, int64 fileSizeInBytes, int32 statusCode,
	const FString& downloadID, const FString& requestID)
{
	if (target)
	{
		target->onhttpRequestCompleteGoogleInfoDelegate.Broadcast(fileName, fileSizeInBytes, statusCode, downloadID, requestID);
	}
}

void broadcastDownloadProgress(UWebCommunicationBPLibrary* target, float size, float megaBytesReceived, float percentDownload, float megaBit,
	const FString& requestID)
{
	if (target)
	{
		target->onhttpFileDownloadDelegate.Broadcast(size, megaBytesReceived, percentDownload, megaBit, requestID);
	}
}

void broadcastUploadProgress(UWebCommunicationBPLibrary* target, float size, int32 bytesSent, float percentUpload, const FString& requestID)
{
	if (target)
	{
		target->onhttpFileUploadDelegate.Broadcast(size, bytesSent, percentUpload, requestID);
	}
}

FResponseEventArgs readResponseEventArgsWithoutBytes(const IHttpResponse& Response)
{
	FResponseEventArgs Args;
	Args.data = TextLinesOf(Response.GetContent());
	Args.statusCode = Response.GetResponseCode();
	Args.header = Response.GetAllHeaders();
	return Args;
}

FResponseEventArgs readResponseEventArgs(const IHttpResponse& Response)
{
	FResponseEventArgs Args = readResponseEventArgsWithoutBytes(Response);
	Args.byteData = Response.GetContent();
	return Args;
}

FRequestCompleteEvent FRequestCompleteEvent::For(const UWebCommunicationRequestCompleteObject& Object, FResponseEventArgs Args)
{
	return FRequestCompleteEvent{
		Object.target, std::move(Args.data), std::move(Args.header), Args.statusCode, std::move(Args.byteData), Object.requestID};
}

void FRequestCompleteEvent::Run() &&
{
	broadcastComplete(target.Get(), std::move(data), std::move(header), statusCode, std::move(byteData), std::move(requestID));
}

FNoResponseEvent FNoResponseEvent::For(const UWebCommunicationRequestCompleteObject& Object)
{
	FNoResponseEvent Record;
	Record.target = Object.target;
	Record.data.Add(TEXT("No Response"));
	Record.statusCode = 500;
	Record.downloadID = Object.downloadID;
	Record.requestID = Object.requestID;
	Record.shareService = Object.shareService;
	return Record;
}

void FNoResponseEvent::Run() const
{
	broadcastNoResponse(*this);
}

void broadcastNoResponse(const FNoResponseEvent& record)
{
	if (record.shareService == EHTTPWebComShareService::E_FILE_INFO)
	{
		broadcastFileInfo(record.target.Get(), FString(), 0, record.statusCode, record.downloadID, record.requestID);
		return;
	}
	broadcastComplete(record.target.Get(), record.data, TArray<FString>(), record.statusCode, record.byteData, record.requestID);
}

void FFileInfoEvent::Run() const
{
	broadcastFileInfo(target.Get(), fileName, fileSizeInBytes, statusCode, downloadID, requestID);
}

void FDownloadProgressEvent::Run() const
{
	broadcastDownloadProgress(target.Get(), float(size), float(megaBytesReceived), float(percentDownload), megaBit, requestID);
}

void FUploadProgressEvent::Run() const
{
	broadcastUploadProgress(target.Get(), size, bytesSent, percentUpload, requestID);
}

void FCancelRequestTask::Run() const
{
	if (request)
	{
		request->CancelRequest();
	}
}
