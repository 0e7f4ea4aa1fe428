#pragma once

#include "HttpTransfer.h"
#include "Interfaces/IHttpResponse.h"

// A response as the game thread sees it. Made when the final head arrives; its content
// grows on the game thread between handler calls, so handlers read it without locks.
class FCurlHttpResponse final : public IHttpResponse
{
public:
	FCurlHttpResponse(const FString& InURL, const FResponseHead& Head);

	void AppendContent(std::span<const uint8_t> Bytes);

	FString GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return DeclaredContentLength; }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;

private:
	FString URL;
	int32 ResponseCode;
	// Keys compare ignoring case; repeated names already joined with ", ".
	TMap<FString, FString> Headers;
	int32 DeclaredContentLength = 0;
	TArray<uint8> Content;
};
