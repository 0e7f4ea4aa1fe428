/*
 * Passes upload progress on to the game thread as a record, unless BeginProgressCallback turns the
 * callback down.
 */
#include "RequestHandlerFrames.h"
#include "UploadProgress.h"

// Progress of every upload type.
void UWebCommunicationRequestCompleteObject::OnUploadProgress(FHttpRequestPtr Request, int32 BytesSent, int32)
{
	if (BeginProgressCallback(*this, Request, ECancelledBody::Drop))
	{
		QueueOnGameThread(MakeUploadProgressEvent(*this, Request->GetContentLength(), BytesSent));
	}
}
