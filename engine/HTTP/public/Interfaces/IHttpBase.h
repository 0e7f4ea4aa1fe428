#pragma once

#include "CoreMinimal.h"

// What requests and responses have in common.
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	// The URL that was set on the request (not the one reached through redirects).
	virtual FString GetURL() const = 0;
	// The value of a header, names compared ignoring case; empty when absent.
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	// One "Name: value" line per header.
	virtual TArray<FString> GetAllHeaders() const = 0;
	virtual FString GetContentType() const = 0;
	virtual int32 GetContentLength() const = 0;
	virtual const TArray<uint8>& GetContent() const = 0;
};
