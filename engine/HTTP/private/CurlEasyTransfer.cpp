#include "CurlEasyTransfer.h"

#include <cstdint>
#include <cstdio>

namespace
{
	constexpr long MaxRedirects = 10;
	// A response body is kept in one engine byte array, whose length is a signed 32-bit count.
	constexpr uint64_t MaxBodyBytesInMemory = INT32_MAX;
	// Larger buffers than curl's defaults keep loopback and LAN transfers from being call-bound.
	constexpr long ReceiveBufferBytes = 512 * 1024;
	constexpr long SendBufferBytes = 512 * 1024;

	FCurlEasyTransfer& Self(void* UserData)
	{
		return *static_cast<FCurlEasyTransfer*>(UserData);
	}
}

FCurlEasyTransfer::FCurlEasyTransfer(std::shared_ptr<FHttpTransfer> InTransfer)
	: Transfer(std::move(InTransfer))
	, Easy(curl_easy_init())
{
}

FCurlEasyTransfer::~FCurlEasyTransfer()
{
	curl_easy_cleanup(Easy);
	curl_slist_free_all(HeaderList);
}

bool FCurlEasyTransfer::Configure(std::string& OutError)
{
	if (!Easy)
	{
		OutError = "curl could not make a transfer handle";
		return false;
	}
	const FTransferRequest& Request = Transfer->GetRequest();
	const FTransferSettings& Settings = Transfer->GetSettings();
	HeaderList = BuildHeaderList();

	CURLcode Result = CURLE_OK;
	const auto Set = [this, &Result](CURLoption Option, auto Value) {
		if (Result == CURLE_OK)
		{
			Result = curl_easy_setopt(Easy, Option, Value);
		}
	};
	Set(CURLOPT_PRIVATE, this);
	Set(CURLOPT_ERRORBUFFER, ErrorText);
	Set(CURLOPT_URL, Request.Url.c_str());
	Set(CURLOPT_PROTOCOLS_STR, "http,https");
	Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	Set(CURLOPT_FOLLOWLOCATION, 1L);
	Set(CURLOPT_MAXREDIRS, MaxRedirects);
	Set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
	// The engine talks to servers directly: a proxy named by the environment is not used.
	Set(CURLOPT_PROXY, "");
	Set(CURLOPT_NOSIGNAL, 1L);
	// Bodies reach the caller exactly as the server sent them.
	Set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
	Set(CURLOPT_CONNECTTIMEOUT_MS, Settings.ConnectTimeoutMs);
	Set(CURLOPT_SSL_VERIFYPEER, 1L);
	Set(CURLOPT_SSL_VERIFYHOST, 2L);
	if (!Settings.CaCertificateFile.empty())
	{
		Set(CURLOPT_CAINFO, Settings.CaCertificateFile.c_str());
	}
	Set(CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
	Set(CURLOPT_UPLOAD_BUFFERSIZE, SendBufferBytes);
	Set(CURLOPT_HTTPHEADER, HeaderList);
	Set(CURLOPT_HEADERFUNCTION, &ReceiveHeaderLine);
	Set(CURLOPT_HEADERDATA, this);
	Set(CURLOPT_WRITEFUNCTION, &ReceiveBody);
	Set(CURLOPT_WRITEDATA, this);

	if (Request.Verb == "HEAD")
	{
		Set(CURLOPT_NOBODY, 1L);
	}
	else if (Request.bSendsBody)
	{
		const curl_off_t Size = curl_off_t(Request.Body.GetSize());
		Set(CURLOPT_READFUNCTION, &ReadBody);
		Set(CURLOPT_READDATA, this);
		// Redirects and authentication may need the body again from the start.
		Set(CURLOPT_SEEKFUNCTION, &SeekBody);
		Set(CURLOPT_SEEKDATA, this);
		if (Request.Verb == "POST")
		{
			// curl's POST mode keeps the browsers' rules for POST across redirects.
			Set(CURLOPT_POST, 1L);
			Set(CURLOPT_POSTFIELDSIZE_LARGE, Size);
		}
		else
		{
			Set(CURLOPT_UPLOAD, 1L);
			Set(CURLOPT_INFILESIZE_LARGE, Size);
			if (Request.Verb != "PUT")
			{
				Set(CURLOPT_CUSTOMREQUEST, Request.Verb.c_str());
			}
		}
	}
	else if (Request.Verb != "GET")
	{
		Set(CURLOPT_CUSTOMREQUEST, Request.Verb.c_str());
	}

	if (Result != CURLE_OK)
	{
		OutError = curl_easy_strerror(Result);
		return false;
	}
	return true;
}

curl_slist* FCurlEasyTransfer::BuildHeaderList() const
{
	const FTransferRequest& Request = Transfer->GetRequest();
	curl_slist* List = nullptr;
	const auto Append = [&List](const std::string& Line) {
		if (curl_slist* Longer = curl_slist_append(List, Line.c_str()))
		{
			List = Longer;
		}
	};
	for (const auto& [Name, Value] : Request.Headers)
	{
		// curl leaves out "Name:" with nothing after the colon; "Name;" is how it sends an empty value.
		Append(Value.empty() ? Name + ";" : Name + ": " + Value);
	}
	// Headers curl would add on its own: an empty value keeps them off the wire, so the
	// body goes at once instead of after a 100-continue wait, and no content type is
	// claimed that the caller did not set.
	if (!HttpHeaderText::Find(Request.Headers, "Expect"))
	{
		Append("Expect:");
	}
	if (!HttpHeaderText::Find(Request.Headers, "Content-Type"))
	{
		Append("Content-Type:");
	}
	return List;
}

void FCurlEasyTransfer::Complete(CURLcode Result)
{
	if (Result == CURLE_OK)
	{
		// A response without body bytes (or a redirect that was not followed) is published only now.
		PublishHeadOnce();
	}
	std::string Error;
	if (Result != CURLE_OK)
	{
		Error = bBodyTooLarge ? "the response body is too large to keep in memory"
			: ErrorText[0] ? std::string(ErrorText) : std::string(curl_easy_strerror(Result));
	}
	Transfer->Finish(Result == CURLE_OK && bHeadPublished, std::move(Error));
}

bool FCurlEasyTransfer::HasStalled(std::chrono::steady_clock::time_point Now) const
{
	return Now - LastActivity > std::chrono::milliseconds(Transfer->GetSettings().StallTimeoutMs);
}

void FCurlEasyTransfer::PublishHeadOnce()
{
	if (!bHeadPublished && HeadParser.GetStatusCode() != 0)
	{
		bHeadPublished = true;
		Transfer->PublishHead({HeadParser.GetStatusCode(), HeadParser.GetHeaders()});
	}
}

size_t FCurlEasyTransfer::ReadBody(char* Buffer, size_t Size, size_t Count, void* UserData)
{
	FCurlEasyTransfer& This = Self(UserData);
	const int64_t Read = This.Transfer->GetRequest().Body.Read(This.ReadOffset, Buffer, uint64_t(Size) * Count);
	if (Read < 0)
	{
		return CURL_READFUNC_ABORT;
	}
	This.ReadOffset += uint64_t(Read);
	This.NoteActivity();
	This.Transfer->NoteBytesSent(This.ReadOffset);
	return size_t(Read);
}

int FCurlEasyTransfer::SeekBody(void* UserData, curl_off_t Offset, int Origin)
{
	FCurlEasyTransfer& This = Self(UserData);
	if (Origin != SEEK_SET || Offset < 0 || uint64_t(Offset) > This.Transfer->GetRequest().Body.GetSize())
	{
		return CURL_SEEKFUNC_FAIL;
	}
	This.ReadOffset = uint64_t(Offset);
	return CURL_SEEKFUNC_OK;
}

size_t FCurlEasyTransfer::ReceiveHeaderLine(char* Buffer, size_t Size, size_t Count, void* UserData)
{
	FCurlEasyTransfer& This = Self(UserData);
	const size_t Length = Size * Count;
	This.NoteActivity();
	// Lines after the final head are trailers of a chunked body; they are not headers of the response.
	if (!This.bHeadPublished && This.HeadParser.ParseLine(std::string_view(Buffer, Length))
		&& !This.HeadParser.AnnouncesAnotherResponse())
	{
		This.PublishHeadOnce();
	}
	return Length;
}

size_t FCurlEasyTransfer::ReceiveBody(char* Buffer, size_t Size, size_t Count, void* UserData)
{
	FCurlEasyTransfer& This = Self(UserData);
	const size_t Length = Size * Count;
	This.NoteActivity();
	if (!This.bHeadPublished)
	{
		if (This.HeadParser.AnnouncesAnotherResponse())
		{
			// The body of a redirect hop is not the response's body.
			return Length;
		}
		This.PublishHeadOnce();
	}
	if (This.BodyBytesReceived + Length > MaxBodyBytesInMemory)
	{
		This.bBodyTooLarge = true;
		return 0;
	}
	This.BodyBytesReceived += Length;
	This.Transfer->AppendBody(Buffer, Length);
	return Length;
}
