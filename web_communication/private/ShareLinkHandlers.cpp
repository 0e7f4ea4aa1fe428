#include "RequestHandlerFrames.h"
#include "WebComEvents.h"

// The share-link flow is not written yet: its first answer ends the download as a
// failed transfer.

void UWebCommunicationRequestCompleteObject::onShareLinkRequestFinished(FHttpRequestPtr, FHttpResponsePtr, bool)
{
	if (BeginCompletion(*this))
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
	}
}

void UWebCommunicationRequestCompleteObject::onShareLinkProgress(FHttpRequestPtr Request, int32, int32)
{
	// The first request of a share link without a size hint reports nothing, and so
	// cannot be cancelled.
	if ((shareLinkStep != 2 && expectedFileSize <= 0) || !BeginProgressCallback(*this, Request, ECancelledBody::Drop))
	{
		return;
	}
	// The share-link progress event comes with the flow.
}
