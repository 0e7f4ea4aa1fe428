#pragma once

#include "CurlHttpResponse.h"
#include "HttpTransfer.h"
#include "Interfaces/IHttpRequest.h"

#include <memory>
#include <optional>

// A request as the game thread sees it: configured here, run by the transport, and told
// by the HTTP manager at each engine tick what its transfer did.
class FCurlHttpRequest final : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest>
{
public:
	FString GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override { return Headers.FindRef(HeaderName); }
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override;
	const TArray<uint8>& GetContent() const override;

	FString GetVerb() const override { return Verb.IsEmpty() ? FString(TEXT("GET")) : Verb; }
	void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
	void SetURL(const FString& InURL) override { URL = InURL; }
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override { Headers.Add(HeaderName, HeaderValue); }
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	bool SetContentAsStreamedFile(const FString& Filename) override;
	bool SetContentAsStreamedFileWithPrefix(const TArray<uint8>& Prefix, const FString& Filename) override;

	bool ProcessRequest() override;
	void CancelRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }
	EHttpRequestStatus GetStatus() const override { return Status; }
	FHttpResponsePtr GetResponse() const override { return Response; }
	FString GetFailureReason() const override { return FailureReason; }

	// From the HTTP manager's tick: progress, then, once the transfer has finished, completion.
	void ApplyTransferUpdate(FTransferUpdate Update);
	// Completes a request that could not start.
	void CompleteRefused();

private:
	enum class EBodyKind : uint8 { None, Bytes, StreamedFile };

	// The transfer's description, or empty (with FailureReason set) when the layer refuses to send it.
	std::optional<FTransferRequest> MakeTransferRequest();
	void Complete(bool bConnected);

	FString Verb;
	FString URL;
	// Keys compare ignoring case, so a second SetHeader of a name replaces the first.
	TMap<FString, FString> Headers;
	EBodyKind BodyKind = EBodyKind::None;
	// The body, or the prefix of a streamed file.
	TArray<uint8> Payload;
	FString StreamedFilename;

	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate ProgressDelegate;

	EHttpRequestStatus Status = EHttpRequestStatus::NotStarted;
	bool bCancelRequested = false;
	std::shared_ptr<FHttpTransfer> Transfer;
	// The body length sent by the running transfer.
	std::optional<uint64> SentBodyLength;
	TSharedPtr<FCurlHttpResponse> Response;
	int32 ReportedBytesSent = 0;
	int32 ReportedBytesReceived = 0;
	FString FailureReason;
};
