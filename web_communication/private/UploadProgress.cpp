/*
 * Turns an upload's byte counts into a progress record addressed to the request's own target.
 */
#include "UploadProgress.h"

FUploadProgressEvent MakeUploadProgressEvent(const UWebCommunicationRequestCompleteObject& Object, int32 RequestContentLength, int32 BytesSent)
{
	const float Total = RequestContentLength > 0 ? float(RequestContentLength) : 1.0f;
	FUploadProgressEvent Event;
	Event.target = Object.target;
	Event.size = Total;
	Event.bytesSent = BytesSent;
	// 3000 of 12000 bytes gives 25.
	Event.percentUpload = float(BytesSent) / Total * 100.0f;
	Event.requestID = Object.requestID;
	return Event;
}
