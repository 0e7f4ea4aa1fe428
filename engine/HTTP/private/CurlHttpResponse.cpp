/*
 * Serves status, headers and body of a response from a transfer that may still be running.
 * GetContent copies the visible bytes out of the transfer on each read, until FinishContent takes
 * the body over and drops the transfer.
 */
#include "CurlHttpResponse.h"

FCurlHttpResponse::FCurlHttpResponse(const FString& InURL, const FResponseHead& Head, std::shared_ptr<FHttpTransfer> InTransfer)
	: URL(InURL)
	, ResponseCode(int32(Head.StatusCode))
	, DeclaredContentLength(int32(HttpHeaderText::ParseContentLength(HttpHeaderText::Find(Head.Headers, "Content-Length"), MAX_int32)))
	, Transfer(std::move(InTransfer))
{
	for (const auto& [Name, Value] : Head.Headers)
	{
		Headers.Add(FString::FromUtf8(Name), FString::FromUtf8(Value));
	}
}

const TArray<uint8>& FCurlHttpResponse::GetContent() const
{
	if (Transfer)
	{
		Transfer->CopyBodyTo(Content, VisibleBytes);
	}
	return Content;
}

void FCurlHttpResponse::FinishContent()
{
	if (Transfer)
	{
		// Limited to the bytes already shown, so what arrived after a cancel stays hidden. With
		// the transfer gone, later reads return Content without copying and a second call changes
		// nothing.
		Content = Transfer->TakeBody(VisibleBytes);
		Transfer.reset();
	}
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	return Headers.FindRef(HeaderName);
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
	TArray<FString> Lines;
	for (const TPair<FString, FString>& Header : Headers)
	{
		Lines.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Lines;
}

FString FCurlHttpResponse::GetContentAsString() const
{
	const TArray<uint8>& Bytes = GetContent();
	return FString::FromUtf8(std::string_view(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num())));
}
