#include "RequestExecution.h"

#include "DecimalText.h"
#include "HttpModule.h"
#include "RunningRequests.h"
#include "TruncateUploadedFileThread.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <optional>
#include <utility>

namespace
{
	const TCHAR* const UserAgent =
		TEXT("UE4 Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/69.0.3497.81 Safari/537.36");
	const TCHAR* const FormContentType = TEXT("application/x-www-form-urlencoded");

	using FCompletionHandler = void (UWebCommunicationRequestCompleteObject::*)(FHttpRequestPtr, FHttpResponsePtr, bool);
	using FProgressHandler = void (UWebCommunicationRequestCompleteObject::*)(FHttpRequestPtr, int32, int32);

	// The callback object's handlers that the engine calls for one request.
	struct FRequestHandlers
	{
		FCompletionHandler Completion = nullptr;
		// Null: the request reports no progress, and so cannot be cancelled.
		FProgressHandler Progress = nullptr;
		// What a cancel keeps of the body received so far.
		ECancelledBody CancelKeeps = ECancelledBody::Drop;
	};

	void setupGetRequest(const FhttpRequest& Description, IHttpRequest& Request)
	{
		Request.SetHeader(TEXT("Content-Type"), FormContentType);
		Request.SetVerb(TEXT("GET"));
		Request.SetURL(Description.url);
	}

	void setupPostFormRequest(const FhttpRequest& Description, IHttpRequest& Request)
	{
		Request.SetHeader(TEXT("Content-Type"), FormContentType);
		Request.SetVerb(TEXT("POST"));
		Request.SetURL(Description.url);
		Request.SetContentAsString(buildFormBody(Description.POSTData));
		// The body's UTF-8 bytes, as they are sent.
		Request.SetHeader(TEXT("Content-Length"), int64ToString(Request.GetContentLength()));
	}

	// Persistent headers first, then the description's own, so that the description's
	// value wins for a name both have; either may replace a header set before.
	void applyRequestHeaders(const UWebCommunicationBPLibrary& Target, const FhttpRequest& Description, IHttpRequest& Request)
	{
		for (const TMap<FString, FString>* Headers : {&Target.PersistentHeaders, &Description.header})
		{
			for (const TPair<FString, FString>& Header : *Headers)
			{
				Request.SetHeader(Header.Key, Header.Value);
			}
		}
	}

	// Verb, URL, headers and body by request type, and the handlers to bind. Empty when
	// the request must not start.
	std::optional<FRequestHandlers> ConfigureRequest(UWebCommunicationBPLibrary& Target, FhttpRequest& Description,
		const UWebCommunicationRequestCompleteObject& Object, const TSharedRef<IHttpRequest>& Request)
	{
		using UCallback = UWebCommunicationRequestCompleteObject;
		switch (Description.requestType)
		{
		case EHTTPWebComRequestType::GET:
			setupGetRequest(Description, *Request);
			if (Object.shareLinkStep != 0)
			{
				applyRequestHeaders(Target, Description, *Request);
				return FRequestHandlers{&UCallback::onShareLinkRequestFinished, &UCallback::onShareLinkProgress};
			}
			if (Object.rangeStart > 0)
			{
				Request->SetHeader(TEXT("Range"), ResumeRangeValue(Object.rangeStart));
			}
			applyRequestHeaders(Target, Description, *Request);
			return FRequestHandlers{&UCallback::OnRequestFinished, &UCallback::OnTransferProgress, ECancelledBody::Keep};
		case EHTTPWebComRequestType::GETLowRamDownload:
			setupGetRequest(Description, *Request);
			Request->SetHeader(TEXT("Range"), ChunkRangeValue(Object.rangeStart, Object.chunkSize, Object.totalFileSize));
			applyRequestHeaders(Target, Description, *Request);
			return FRequestHandlers{&UCallback::OnChunkDownloadFinished, &UCallback::OnChunkDownloadProgress};
		case EHTTPWebComRequestType::POST:
			setupPostFormRequest(Description, *Request);
			applyRequestHeaders(Target, Description, *Request);
			return FRequestHandlers{&UCallback::OnRequestFinished, &UCallback::OnTransferProgress, ECancelledBody::Keep};
		case EHTTPWebComRequestType::INDIVIDUAL:
			// No "Content-Type" of its own, and no progress handler.
			Request->SetVerb(Description.verb);
			Request->SetURL(Description.url);
			Request->SetContentAsString(Description.content);
			applyRequestHeaders(Target, Description, *Request);
			return FRequestHandlers{&UCallback::OnRequestFinished, nullptr};
		case EHTTPWebComRequestType::PUT:
		case EHTTPWebComRequestType::PUT_STREAM_MP:
		case EHTTPWebComRequestType::PUT_STREAM_BLANK:
		case EHTTPWebComRequestType::PUT_STREAM_COPY:
		case EHTTPWebComRequestType::POST_UPLOAD:
			// The upload's own headers come last and replace any of the same name.
			applyRequestHeaders(Target, Description, *Request);
			if (!Target.BuildUploadRequest(Description, Request))
			{
				return std::nullopt;
			}
			return FRequestHandlers{&UCallback::OnRequestFinished, &UCallback::OnUploadProgress};
		}
		return std::nullopt;
	}
}

FString buildFormBody(const TMap<FString, FString>& POSTData)
{
	TArray<FString> Pieces;
	for (const TPair<FString, FString>& Field : POSTData)
	{
		Pieces.Add(Field.Key + TEXT("=") + Field.Value);
	}
	return FString::Join(Pieces, TEXT("&"));
}

FString ResumeRangeValue(int64 RangeStart)
{
	return TEXT("bytes=") + int64ToString(RangeStart) + TEXT("-");
}

FString ChunkRangeValue(int64 RangeStart, int64 ChunkSize, int64 TotalFileSize)
{
	if (TotalFileSize == 0)
	{
		return TEXT("bytes=0-0");
	}
	if (TotalFileSize < RangeStart + ChunkSize)
	{
		return ResumeRangeValue(RangeStart);
	}
	return ResumeRangeValue(RangeStart) + int64ToString(RangeStart + ChunkSize);
}

void UWebCommunicationBPLibrary::ExecuteRequestBatch(TArray<FhttpRequest> descriptions)
{
	for (FhttpRequest& Description : descriptions)
	{
		UWebCommunicationRequestCompleteObject* Object = Description.requestObject;
		if (!Object)
		{
			continue;
		}
		// A cancel recorded before this execution is forgotten.
		CancelledRequestIds.Remove(Object->requestID);
		Object->AddTransferRoot();
		const TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
		Request->SetHeader(TEXT("User-Agent"), UserAgent);
		const std::optional<FRequestHandlers> Handlers = ConfigureRequest(*this, Description, *Object, Request);
		if (!Handlers)
		{
			// Never started, so no completion will release the object.
			Object->ReleaseTransferRoot();
			continue;
		}
		Request->OnProcessRequestComplete().BindUObject(Object, Handlers->Completion);
		if (Handlers->Progress)
		{
			Request->OnRequestProgress().BindUObject(Object, Handlers->Progress);
		}
		// From here until its restore has run, a streamed upload's file is busy.
		TrackRunningRequest(*Object, Request, Handlers->CancelKeeps, IsPreparedStreamedUpload(Description) ? Description.filePath : FString());
		// The engine keeps a started request alive until its completion has run. A
		// request it refuses to send (a header value holding CR or LF, a malformed URL)
		// completes unconnected, which ends in the failure event.
		Request->ProcessRequest();
	}
}

void UWebCommunicationBPLibrary::executeHttpRequests(TArray<FhttpRequest> httpRequests, UWebCommunicationBPLibrary*& WebCommunicationTarget)
{
	if (webCommunicationTarget)
	{
		webCommunicationTarget->ExecuteRequestBatch(std::move(httpRequests));
	}
	WebCommunicationTarget = webCommunicationTarget;
}
