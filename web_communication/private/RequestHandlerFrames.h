#pragma once

#include "WebCommunicationRequestCompleteObject.h"

// The steps that every completion and every progress handler of a callback object
// starts with, so that each handler adds only what is its own.

// Completion: the transfer's root is released first, whatever follows; false when the
// object has no target, so no event can be raised (and no download file is written).
bool BeginCompletion(UWebCommunicationRequestCompleteObject& Object);

// What a progress handler keeps of a request it cancels.
enum class ECancelledBody : uint8
{
	Drop,
	// The body received so far goes to cancelledContent, which the completion handler
	// writes into the download file.
	Keep,
};

// Progress: false when this callback ends here, without an event. That is so when the
// object has no target or the engine passed no request, and when the request's id was
// cancelled on the target: then the cancel is queued as a game-thread task (never
// issued inside the engine's callback), the id is forgotten, so the next request with
// it runs, and the body so far is kept as asked.
bool BeginProgressCallback(UWebCommunicationRequestCompleteObject& Object, const FHttpRequestPtr& Request, ECancelledBody WhatToKeep);

// The part of a cancel that concerns the body: with Keep, the body received so far
// becomes cancelledContent. Whoever cancels calls it before the cancel takes effect.
void KeepBodySoFar(UWebCommunicationRequestCompleteObject& Object, const IHttpRequest& Request, ECancelledBody WhatToKeep);

// The speed sample of the download progress handlers at NowTicks (date-time ticks of
// 100 ns) with SampleBytes received: once a second or more has passed since the last
// sample, megabitPerSecond becomes the megabits received in between. The first sample
// of a request only starts the count, so the speed is 0 until a second has passed.
void SampleTransferSpeed(UWebCommunicationRequestCompleteObject& Object, int64 SampleBytes, int64 NowTicks);
