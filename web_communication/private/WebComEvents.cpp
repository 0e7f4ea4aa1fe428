#include "WebComEvents.h"

#include "Interfaces/IHttpResponse.h"
#include "WebCommunicationRequestCompleteObject.h"

void broadcastComplete(UWebCommunicationBPLibrary* target, const TArray<FString>& data, const TArray<FString>& header, int32 statusCode,
	const TArray<uint8>& byteData, const FString& requestID)
{
	if (target)
	{
		target->onhttpRequestCompleteDelegate.Broadcast(data, header, statusCode, byteData, requestID);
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

FResponseEventArgs readResponseEventArgs(const IHttpResponse& Response)
{
	FResponseEventArgs Args;
	Args.byteData = Response.GetContent();
	// Only CR LF ends a line: bare line feeds and carriage returns stay in the text.
	Response.GetContentAsString().ParseIntoArray(Args.data, TEXT("\r\n"), true);
	Args.statusCode = Response.GetResponseCode();
	Args.header = Response.GetAllHeaders();
	return Args;
}

void FRequestCompleteEvent::Run() const
{
	broadcastComplete(target.Get(), data, header, statusCode, byteData, requestID);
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
