#include "RequestHandlerFrames.h"

#include "Interfaces/IHttpResponse.h"
#include "Misc/Timespan.h"
#include "WebComEvents.h"
#include "WebCommunicationBPLibrary.h"

namespace
{
	// Bytes to megabits: 8 bits a byte, 2^20 bits a megabit.
	constexpr float MegabitsPerByte = 1.0f / 131072.0f;
}

bool BeginCompletion(UWebCommunicationRequestCompleteObject& Object)
{
	Object.ReleaseTransferRoot();
	return Object.target.IsValid();
}

bool BeginProgressCallback(UWebCommunicationRequestCompleteObject& Object, const FHttpRequestPtr& Request, ECancelledBody WhatToKeep)
{
	UWebCommunicationBPLibrary* Target = Object.target.Get();
	if (!Target || !Request)
	{
		return false;
	}
	if (!Target->CancelledRequestIds.Contains(Object.requestID))
	{
		return true;
	}
	QueueOnGameThread(FCancelRequestTask{Request});
	Target->CancelledRequestIds.Remove(Object.requestID);
	KeepBodySoFar(Object, *Request, WhatToKeep);
	return false;
}

void KeepBodySoFar(UWebCommunicationRequestCompleteObject& Object, const IHttpRequest& Request, ECancelledBody WhatToKeep)
{
	const FHttpResponsePtr Response = Request.GetResponse();
	if (WhatToKeep == ECancelledBody::Keep && Response)
	{
		Object.cancelledContent = Response->GetContent();
	}
}

void SampleTransferSpeed(UWebCommunicationRequestCompleteObject& Object, int64 SampleBytes, int64 NowTicks)
{
	// Zero ticks mean no sample yet; bytes a resumed download already had become the baseline, not
	// speed.
	if (Object.lastSampleTicks == 0)
	{
		Object.lastSampleBytes = SampleBytes;
		Object.lastSampleTicks = NowTicks;
		return;
	}
	// The old sample stays, so frequent callbacks add up: 2621440 bytes more after a full second
	// give 20 megabits.
	if (NowTicks - Object.lastSampleTicks < ETimespan::TicksPerSecond)
	{
		return;
	}
	// Not divided by the time between the samples, which is one second or a little more.
	Object.megabitPerSecond = (float(SampleBytes) - float(Object.lastSampleBytes)) * MegabitsPerByte;
	Object.lastSampleBytes = SampleBytes;
	Object.lastSampleTicks = NowTicks;
}
