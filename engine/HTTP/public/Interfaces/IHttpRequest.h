#pragma once

#include "Interfaces/IHttpBase.h"
#include "Interfaces/IHttpResponse.h"

class IHttpRequest;

using FHttpRequestPtr = TSharedPtr<IHttpRequest>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse>;

// Runs once per started request, on the game thread, after its last progress call.
// Connected is false when no response came, the transfer failed or was cancelled; an
// error status still counts as connected. Response is null when none came.
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);
// Runs on the game thread whenever the totals of body bytes sent and received changed
// since the last engine tick.
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate, FHttpRequestPtr /*Request*/, int32 /*BytesSent*/, int32 /*BytesReceived*/);

enum class EHttpRequestStatus : uint8
{
	NotStarted,
	Processing,
	// Ended with a response that did not arrive whole, or was cancelled.
	Failed,
	// Ended without any response.
	Failed_ConnectionError,
	Succeeded,
};

// One HTTP request. Configured, started and cancelled on the game thread; the transfer
// runs elsewhere and its handlers are called on the game thread from the engine tick.
// GetContentLength is the body's length in bytes (prefix and file for a streamed body).
class IHttpRequest : public IHttpBase
{
public:
	virtual FString GetVerb() const = 0;
	// Upper-cased; "GET" until set.
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	// A later call with a name equal ignoring case replaces the value. Names and values
	// go out as UTF-8; a value holding CR or LF makes the request fail unsent. The
	// body's "Content-Length" is always the true one, whatever is set here.
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	// The body, sent as given.
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	// The body as the UTF-8 bytes of the text.
	virtual void SetContentAsString(const FString& ContentString) = 0;
	// The body read from the file while sending, never loaded whole. False when the file
	// is not there; the size is taken when the request starts.
	virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;
	// As SetContentAsStreamedFile, with Prefix sent before the file's bytes: a body head
	// such as a multipart part's head, counted in the one "Content-Length".
	virtual bool SetContentAsStreamedFileWithPrefix(const TArray<uint8>& Prefix, const FString& Filename) = 0;

	// Starts the request; never calls a handler before returning. False when it cannot
	// start (already running, or refused: its completion then runs on a later tick).
	virtual bool ProcessRequest() = 0;
	// Stops a running request; its completion runs with connected false. Later calls do nothing.
	virtual void CancelRequest() = 0;

	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;

	virtual EHttpRequestStatus GetStatus() const = 0;
	// The response so far, or null while none has arrived.
	virtual FHttpResponsePtr GetResponse() const = 0;
	// Why the last run ended without success, for logs; empty when it did not fail.
	virtual FString GetFailureReason() const = 0;
};
