/*
 * Turns a request set up on the game thread into a transfer and turns the transfer's updates back
 * into status, progress and completion. ProcessRequest clears the last run's results, has
 * MakeTransferRequest check and convert verb, URL, headers and body, and hands the transfer to the
 * HTTP manager. ApplyTransferUpdate then feeds the response and reports progress until an update
 * says the transfer finished. Both that path and CompleteRefused end in Complete, which sets the
 * final status and calls the completion handler.
 */
#include "CurlHttpRequest.h"

#include "HAL/FileManager.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "HttpRequestChecks.h"

#include <algorithm>

namespace
{
	const TArray<uint8> NoContent;

	// Sizes are 64-bit inside the layer but int32 in the interface: 3,000,000,000 bytes reads as
	// 2,147,483,647 rather than wrapping to a negative number.
	int32 ClampToInt32(uint64 Value)
	{
		return int32(std::min<uint64>(Value, uint64(MAX_int32)));
	}

	std::vector<uint8_t> ToBytes(const TArray<uint8>& Array)
	{
		return std::vector<uint8_t>(Array.begin(), Array.end());
	}

	// Requests of these verbs carry a body by nature: an empty one is still framed with
	// "Content-Length: 0".
	bool AlwaysSendsBody(const std::string& Verb)
	{
		return Verb == "POST" || Verb == "PUT" || Verb == "PATCH";
	}

	FTransferSettings MakeSettings(const FHttpModule& Module)
	{
		FTransferSettings Settings;
		// At least 1 ms, because curl takes a connect time-out of 0 as its own default: 0.0005 s
		// becomes 0.5, truncates to 0 and is raised to 1.
		Settings.ConnectTimeoutMs = std::max(1L, long(Module.GetHttpConnectionTimeout() * 1000.0f));
		Settings.StallTimeoutMs = std::max(1L, long(Module.GetHttpActivityTimeout() * 1000.0f));
		Settings.CaCertificateFile = Module.GetCaCertificateFile().ToUtf8();
		return Settings;
	}
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	TArray<FString> Lines;
	for (const TPair<FString, FString>& Header : Headers)
	{
		Lines.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Lines;
}

int32 FCurlHttpRequest::GetContentLength() const
{
	if (BodyKind != EBodyKind::StreamedFile)
	{
		return Payload.Num();
	}
	// Once a run has started, its measured length is reported even if the file changes on disk;
	// setting new content clears it.
	if (SentBodyLength)
	{
		return ClampToInt32(*SentBodyLength);
	}
	// Before the first run this is an estimate from the disk. A missing file has a negative size
	// and counts as 0, so a 10-byte prefix alone gives 10.
	const int64 FileSize = IFileManager::Get().FileSize(*StreamedFilename);
	return ClampToInt32(uint64(Payload.Num()) + uint64(std::max<int64>(FileSize, 0)));
}

const TArray<uint8>& FCurlHttpRequest::GetContent() const
{
	// A streamed file reads as empty here, its prefix included.
	return BodyKind == EBodyKind::Bytes ? Payload : NoContent;
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	BodyKind = EBodyKind::Bytes;
	Payload = ContentPayload;
	StreamedFilename.Empty();
	SentBodyLength.reset();
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	const std::string Utf8 = ContentString.ToUtf8();
	SetContent(TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), int32(Utf8.size())));
}

bool FCurlHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
	return SetContentAsStreamedFileWithPrefix(TArray<uint8>(), Filename);
}

bool FCurlHttpRequest::SetContentAsStreamedFileWithPrefix(const TArray<uint8>& Prefix, const FString& Filename)
{
	// Checked before any member changes, so a failed call leaves the earlier body in place.
	if (IFileManager::Get().FileSize(*Filename) < 0)
	{
		return false;
	}
	BodyKind = EBodyKind::StreamedFile;
	Payload = Prefix;
	StreamedFilename = Filename;
	SentBodyLength.reset();
	return true;
}

bool FCurlHttpRequest::ProcessRequest()
{
	if (Status == EHttpRequestStatus::Processing)
	{
		return false;
	}
	// Set before the checks, so a refused request also counts as processing until CompleteRefused
	// runs, although this call returns false.
	Status = EHttpRequestStatus::Processing;
	bCancelRequested = false;
	Response.Reset();
	ReportedBytesSent = 0;
	ReportedBytesReceived = 0;
	FailureReason.Empty();

	FHttpModule& Module = FHttpModule::Get();
	FHttpManager& Manager = Module.GetHttpManager();
	std::optional<FTransferRequest> Request = MakeTransferRequest();
	if (!Request)
	{
		Manager.QueueRefusedRequest(AsShared());
		return false;
	}
	// Read before the request is moved into the transfer on the next line.
	SentBodyLength = Request->Body.GetSize();
	Transfer = std::make_shared<FHttpTransfer>(Manager.MakeTransferId(), std::move(*Request), MakeSettings(Module));
	Manager.StartTransfer(AsShared(), Transfer);
	return true;
}

std::optional<FTransferRequest> FCurlHttpRequest::MakeTransferRequest()
{
	FTransferRequest Request;
	Request.Verb = GetVerb().ToUtf8();
	Request.Url = URL.ToUtf8();
	if (!HttpRequestChecks::IsToken(Request.Verb))
	{
		FailureReason = TEXT("the verb is not an HTTP token");
		return std::nullopt;
	}
	if (!HttpRequestChecks::IsSafeUrl(Request.Url))
	{
		FailureReason = TEXT("the URL is empty or holds blanks or control characters");
		return std::nullopt;
	}

	bool bCallerSetLength = false;
	for (const TPair<FString, FString>& Header : Headers)
	{
		std::string Name = Header.Key.ToUtf8();
		std::string Value = Header.Value.ToUtf8();
		if (!HttpRequestChecks::IsToken(Name) || !HttpRequestChecks::IsSafeHeaderValue(Value))
		{
			FailureReason = FString(TEXT("the header \"")) + Header.Key + TEXT("\" cannot be sent: its name is not a token or its value holds CR, LF or NUL");
			return std::nullopt;
		}
		// The body's framing is the layer's: one true length, never chunked.
		if (HttpHeaderText::EqualsIgnoreCase(Name, "Content-Length"))
		{
			// The caller's number is dropped, but its presence still makes an empty body count as
			// one to send.
			bCallerSetLength = true;
			continue;
		}
		if (HttpHeaderText::EqualsIgnoreCase(Name, "Transfer-Encoding"))
		{
			continue;
		}
		Request.Headers.emplace_back(std::move(Name), std::move(Value));
	}

	if (BodyKind == EBodyKind::StreamedFile)
	{
		std::optional<FRequestBody> Body = FRequestBody::FromFile(ToBytes(Payload), StreamedFilename.ToUtf8());
		if (!Body)
		{
			FailureReason = FString(TEXT("the file to stream cannot be opened: ")) + StreamedFilename;
			return std::nullopt;
		}
		Request.Body = std::move(*Body);
	}
	else if (BodyKind == EBodyKind::Bytes)
	{
		Request.Body = FRequestBody::FromBytes(ToBytes(Payload));
	}
	// HEAD never sends a body, even with content set. A GET without content sends none, while a
	// GET with one byte, or with a Content-Length header of its own, does.
	Request.bSendsBody = Request.Verb != "HEAD"
		&& (BodyKind == EBodyKind::StreamedFile || Request.Body.GetSize() > 0 || bCallerSetLength || AlwaysSendsBody(Request.Verb));
	return Request;
}

// Only asks for the end: status stays Processing and the handler runs later, when the finished
// update arrives. Repeated calls do nothing.
void FCurlHttpRequest::CancelRequest()
{
	if (Status != EHttpRequestStatus::Processing || bCancelRequested)
	{
		return;
	}
	bCancelRequested = true;
	// A refused request has no transfer; it completes unconnected all the same.
	if (Transfer)
	{
		FHttpModule::Get().GetHttpManager().CancelTransfer(Transfer);
	}
}

void FCurlHttpRequest::ApplyTransferUpdate(FTransferUpdate Update)
{
	// Made once per run, from the first update that carries a head.
	if (Update.Head && !Response)
	{
		Response = MakeShared<FCurlHttpResponse>(URL, *Update.Head, Transfer);
	}
	if (!bCancelRequested)
	{
		// Bytes that arrive once a cancel is asked for are not shown.
		if (Response)
		{
			Response->ShowContentUpTo(Update.BytesReceived);
		}
		const int32 BytesSent = ClampToInt32(Update.BytesSent);
		const int32 BytesReceived = ClampToInt32(Update.BytesReceived);
		if (BytesSent != ReportedBytesSent || BytesReceived != ReportedBytesReceived)
		{
			ReportedBytesSent = BytesSent;
			ReportedBytesReceived = BytesReceived;
			// The handler may cancel from here. The flag is read again below, so even on the last
			// update the request then completes as cancelled.
			ProgressDelegate.ExecuteIfBound(AsShared(), BytesSent, BytesReceived);
		}
	}
	if (!Update.bFinished)
	{
		return;
	}
	// A cancel made before the game thread heard of the end wins: the caller asked to stop.
	const bool bConnected = Update.bSucceeded && Response && !bCancelRequested;
	if (!bConnected)
	{
		FailureReason = bCancelRequested ? FString(TEXT("cancelled")) : FString::FromUtf8(Update.Error);
	}
	Complete(bConnected);
}

void FCurlHttpRequest::CompleteRefused()
{
	// FailureReason keeps the text MakeTransferRequest set.
	Complete(false);
}

void FCurlHttpRequest::Complete(bool bConnected)
{
	// A failure after the head arrived, a cancel included, is Failed; without a response it is
	// Failed_ConnectionError.
	Status = bConnected ? EHttpRequestStatus::Succeeded
		: Response ? EHttpRequestStatus::Failed : EHttpRequestStatus::Failed_ConnectionError;
	if (Response)
	{
		Response->FinishContent();
	}
	Transfer.reset();
	// Everything of this run is settled before the handler, which may start the request again.
	CompleteDelegate.ExecuteIfBound(AsShared(), Response, bConnected);
}
