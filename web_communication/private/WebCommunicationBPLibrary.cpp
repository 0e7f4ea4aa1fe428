#include "WebCommunicationBPLibrary.h"

#include "MimeTypeTable.h"
#include "PlatformHttp.h"

UWebCommunicationBPLibrary* UWebCommunicationBPLibrary::webCommunicationTarget = nullptr;

UWebCommunicationBPLibrary::UWebCommunicationBPLibrary()
{
	webCommunicationTarget = this;
	AddBuiltInMimeTypes(MimeTypes);
}

UWebCommunicationBPLibrary::~UWebCommunicationBPLibrary()
{
	// Requests hold their target weakly; the process-wide pointer falls back to the
	// class default object, which lives until the process ends, so nodes never reach
	// a destroyed target. The workers are not touched: they outlive every target.
	if (webCommunicationTarget == this)
	{
		UObject* Defaults = HasAnyFlags(RF_ClassDefaultObject) ? nullptr : StaticClass()->GetDefaultObject(false);
		webCommunicationTarget = static_cast<UWebCommunicationBPLibrary*>(Defaults);
	}
}

UWebCommunicationBPLibrary* UWebCommunicationBPLibrary::getWebCommunicationTarget()
{
	return webCommunicationTarget;
}

FString UWebCommunicationBPLibrary::LookupMimeType(const FString& extension) const
{
	const FString* MimeType = MimeTypes.Find(extension);
	return MimeType && !MimeType->IsEmpty() ? *MimeType : FString(TEXT("application/octet-stream"));
}

void UWebCommunicationBPLibrary::addPersistentHTTPRequestHeader(FString id, FString value)
{
	if (webCommunicationTarget && !id.IsEmpty() && !value.IsEmpty())
	{
		// A name equal ignoring case replaces the entry, spelling and value.
		webCommunicationTarget->PersistentHeaders.Add(id, value);
	}
}

void UWebCommunicationBPLibrary::removePersistentHTTPRequestHeader(FString id)
{
	if (webCommunicationTarget && !id.IsEmpty())
	{
		webCommunicationTarget->PersistentHeaders.Remove(id);
	}
}

void UWebCommunicationBPLibrary::cancelRequest(FString requestID)
{
	// Any id is recorded; request ids are never empty, so an empty one matches nothing.
	CancelledRequestIds.Add(requestID, requestID);
}

float UWebCommunicationBPLibrary::byteToMegabyte(int32 byte)
{
	return float(byte) * 9.5367431640625e-07f;
}

int32 UWebCommunicationBPLibrary::megabyteToByte(int32 mb)
{
	// Exact from -2048 to 2047; beyond, the 64-bit product wraps to 32 bits rather
	// than overflowing a signed shift.
	return int32(uint32(int64(mb) * 1048576));
}

FString UWebCommunicationBPLibrary::urlEncode(FString urlParameter)
{
	return FPlatformHttp::UrlEncode(urlParameter);
}

void UWebCommunicationBPLibrary::httpRequestCompleteDelegate(const TArray<FString>&, const TArray<FString>&, int32, const TArray<uint8>&,
	FString requestID)
{
	CancelledRequestIds.Remove(requestID);
}

void UWebCommunicationBPLibrary::httpRequestCompleteGoogleInfoDelegate(FString, int64, int32, FString, FString)
{
}

void UWebCommunicationBPLibrary::httpFileDownloadDelegate(float, float, float, float, FString)
{
}

void UWebCommunicationBPLibrary::httpFileUploadDelegate(float, int32, float, FString)
{
}
