#pragma once

#include "CoreTypes.h"

#include <functional>

// Calls Body(Index) once for every Index in [0, Num), spread over a few threads: the
// calling thread and at most a handful of helpers started for the call, each taking the
// next index not yet taken. Returns when every call has returned; what the calls wrote is
// then visible to the caller. A single index runs on the calling thread alone.
// Every index runs even when a call throws; the first exception thrown is then rethrown on
// the calling thread, and none leaves a helper thread.
void ParallelFor(int32 Num, const std::function<void(int32)>& Body);
