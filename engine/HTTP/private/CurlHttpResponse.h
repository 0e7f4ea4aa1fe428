#pragma once

#include "HttpTransfer.h"
#include "Interfaces/IHttpResponse.h"

#include <memory>

// A response as the game thread sees it. Made when the final head arrives. While the
// transfer runs, the body stays in the transfer and the content shows the bytes the game
// thread has heard of, copied only when someone reads it; when the transfer ends, the
// content takes the transfer's body over whole. Handlers read it without locks.
class FCurlHttpResponse final : public IHttpResponse
{
public:
	FCurlHttpResponse(const FString& InURL, const FResponseHead& Head, std::shared_ptr<FHttpTransfer> InTransfer);

	// The content now holds the first Count bytes of the body.
	void ShowContentUpTo(uint64_t Count) { VisibleBytes = Count; }
	// The transfer has ended: the content becomes the bytes shown so far, for good.
	void FinishContent();

	FString GetURL() const override { return URL; }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return DeclaredContentLength; }
	const TArray<uint8>& GetContent() const override;
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;

private:
	FString URL;
	int32 ResponseCode;
	// Keys compare ignoring case; repeated names already joined with ", ".
	TMap<FString, FString> Headers;
	int32 DeclaredContentLength = 0;
	std::shared_ptr<FHttpTransfer> Transfer;
	uint64_t VisibleBytes = 0;
	// Filled from the transfer as it is read while the transfer runs.
	mutable TArray<uint8> Content;
};
