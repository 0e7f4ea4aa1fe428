#include "RequestHandlerFrames.h"
#include "WebComEvents.h"

// The ranged download's chain is not written yet: its first answer ends the download as
// a failed transfer. Cancelling it already works through the progress frame.

void UWebCommunicationRequestCompleteObject::OnChunkDownloadFinished(FHttpRequestPtr, FHttpResponsePtr, bool)
{
	if (BeginCompletion(*this))
	{
		QueueOnGameThread(FNoResponseEvent::For(*this));
	}
}

void UWebCommunicationRequestCompleteObject::OnChunkDownloadProgress(FHttpRequestPtr Request, int32, int32)
{
	if (!BeginProgressCallback(*this, Request, ECancelledBody::Drop))
	{
		return;
	}
	// The chunk's progress event comes with the chain.
}
