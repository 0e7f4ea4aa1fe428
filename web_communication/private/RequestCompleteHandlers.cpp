#include "WebCommunicationRequestCompleteObject.h"

#include "WebComEvents.h"

// The completion and progress handlers are bound only by the executor, which starts
// no transfer yet. Until they are written, a completion ends its transfer with the
// failure event and progress reports nothing.

namespace
{
	void FinishWithoutResponse(UWebCommunicationRequestCompleteObject& Object)
	{
		Object.ReleaseTransferRoot();
		if (Object.target.IsValid())
		{
			QueueOnGameThread(FNoResponseEvent::For(Object));
		}
	}
}

void UWebCommunicationRequestCompleteObject::OnRequestFinished(FHttpRequestPtr, FHttpResponsePtr, bool)
{
	FinishWithoutResponse(*this);
}

void UWebCommunicationRequestCompleteObject::OnChunkDownloadFinished(FHttpRequestPtr, FHttpResponsePtr, bool)
{
	FinishWithoutResponse(*this);
}

void UWebCommunicationRequestCompleteObject::onShareLinkRequestFinished(FHttpRequestPtr, FHttpResponsePtr, bool)
{
	FinishWithoutResponse(*this);
}

void UWebCommunicationRequestCompleteObject::OnTransferProgress(FHttpRequestPtr, int32, int32)
{
}

void UWebCommunicationRequestCompleteObject::OnChunkDownloadProgress(FHttpRequestPtr, int32, int32)
{
}

void UWebCommunicationRequestCompleteObject::onShareLinkProgress(FHttpRequestPtr, int32, int32)
{
}

void UWebCommunicationRequestCompleteObject::OnUploadProgress(FHttpRequestPtr, int32, int32)
{
}
