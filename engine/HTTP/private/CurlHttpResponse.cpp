#include "CurlHttpResponse.h"

namespace
{
	// The declared length as an int32: 0 when missing or unreadable, capped at the largest int32.
	int32 ParseContentLength(const std::string* Value)
	{
		if (!Value || Value->empty())
		{
			return 0;
		}
		int64 Length = 0;
		for (char C : *Value)
		{
			if (C < '0' || C > '9')
			{
				return 0;
			}
			Length = std::min<int64>(Length * 10 + (C - '0'), MAX_int32);
		}
		return int32(Length);
	}
}

FCurlHttpResponse::FCurlHttpResponse(const FString& InURL, const FResponseHead& Head)
	: URL(InURL)
	, ResponseCode(int32(Head.StatusCode))
	, DeclaredContentLength(ParseContentLength(HttpHeaderText::Find(Head.Headers, "Content-Length")))
{
	for (const auto& [Name, Value] : Head.Headers)
	{
		Headers.Add(FString::FromUtf8(Name), FString::FromUtf8(Value));
	}
	// The declared length sizes the body once, so a large body is never moved while it grows.
	if (DeclaredContentLength > 0)
	{
		Content.Reserve(DeclaredContentLength);
	}
}

void FCurlHttpResponse::AppendContent(std::span<const uint8_t> Bytes)
{
	// One block copy: bodies run to gigabytes.
	const int32 Index = Content.AddUninitialized(int32(Bytes.size()));
	FMemory::Memcpy(Content.GetData() + Index, Bytes.data(), Bytes.size());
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
	return FString::FromUtf8(std::string_view(reinterpret_cast<const char*>(Content.GetData()), size_t(Content.Num())));
}
