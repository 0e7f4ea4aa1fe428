#pragma once

#include "WebComEvents.h"
#include "WebCommunicationRequestCompleteObject.h"

// The upload progress event of OnUploadProgress, once its handler decided to report:
// size is the request body's length in bytes (not megabytes), 1 when the length is not
// above 0; percentUpload is bytesSent of that size, in percent, not capped.
FUploadProgressEvent MakeUploadProgressEvent(const UWebCommunicationRequestCompleteObject& Object, int32 RequestContentLength, int32 BytesSent);
