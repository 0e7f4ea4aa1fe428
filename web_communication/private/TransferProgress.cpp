#include "Interfaces/IHttpResponse.h"
#include "Misc/DateTime.h"
#include "RequestHandlerFrames.h"
#include "WebComEvents.h"

namespace
{
	constexpr float BytesPerMegabyte = 1048576.0f;
}

// Progress of plain GETs, downloads into a file and form POSTs. Counts are summed in
// 64 bits: a resumed download starts beyond what the engine's 32-bit counts reach.
void UWebCommunicationRequestCompleteObject::OnTransferProgress(FHttpRequestPtr Request, int32, int32 BytesReceived)
{
	if (!BeginProgressCallback(*this, Request, ECancelledBody::Keep))
	{
		return;
	}
	const FHttpResponsePtr Response = Request->GetResponse();
	if (!Response)
	{
		return;
	}
	float Total = float(rangeStart + int64(Response->GetContentLength()));
	if (!(Total > 0.0f))
	{
		// No length declared yet: the percentage then shows the received bytes times 100.
		Total = 1.0f;
	}
	const int64 Received = rangeStart + int64(BytesReceived);
	SampleTransferSpeed(*this, Received, FDateTime::Now().GetTicks());
	const float ReceivedBytes = float(Received);
	QueueOnGameThread(FDownloadProgressEvent{
		target, Total / BytesPerMegabyte, ReceivedBytes / BytesPerMegabyte, ReceivedBytes / Total * 100.0f, megabitPerSecond, requestID});
}
