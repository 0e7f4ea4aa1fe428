#include "WebComEvents.h"

#include "Interfaces/IHttpResponse.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <cstring>
#include <string_view>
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

namespace
{
	// The body's text lines: the pieces between CR LF pairs, empty ones dropped, each
	// decoded from UTF-8. Bare line feeds and carriage returns stay in the text. The
	// bytes are split before they are decoded, which gives the lines of the decoded body
	// (neither CR nor LF is ever part of a multi-byte sequence, and the decoder restarts
	// at each of them) without a copy of the whole body as text.
	// Calls OnPiece(Start, End) for every piece between CR LF pairs, in order, empty ones included.
	template <typename FunctionType>
	void ForEachPiece(const char* Bytes, size_t Count, FunctionType&& OnPiece)
	{
		size_t PieceStart = 0;
		for (size_t Index = 0; Index + 1 < Count;)
		{
			const void* Found = std::memchr(Bytes + Index, '\r', Count - 1 - Index);
			if (!Found)
			{
				break;
			}
			Index = size_t(static_cast<const char*>(Found) - Bytes);
			if (Bytes[Index + 1] != '\n')
			{
				++Index;
				continue;
			}
			OnPiece(PieceStart, Index);
			Index += 2;
			PieceStart = Index;
		}
		OnPiece(PieceStart, Count);
	}

	TArray<FString> TextLinesOf(const TArray<uint8>& Body)
	{
		const char* const Bytes = reinterpret_cast<const char*>(Body.GetData());
		const size_t Count = size_t(Body.Num());
		// Counted first, so that the list of millions of lines is allocated once and exactly.
		int32 LineCount = 0;
		ForEachPiece(Bytes, Count, [&](size_t Start, size_t End) { LineCount += End > Start ? 1 : 0; });
		TArray<FString> Lines;
		Lines.Reserve(LineCount);
		ForEachPiece(Bytes, Count, [&](size_t Start, size_t End) {
			if (End > Start)
			{
				Lines.Add(FString::FromUtf8(std::string_view(Bytes + Start, End - Start)));
			}
		});
		return Lines;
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
	// This status is set here, not received from a server. In the complete event the "No Response"
	// line tells it apart from a real 500; the file information event carries no such text.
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
	// A file information request is answered on its own delegate even when it fails, because a
	// listener bound only to that one would otherwise hear nothing.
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
	// The values are narrowed only here, after all arithmetic in double precision is done.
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
