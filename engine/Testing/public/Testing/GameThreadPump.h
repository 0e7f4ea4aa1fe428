#pragma once

#include "CoreMinimal.h"

#include <functional>

// Runs the engine's tick on the calling (game) thread, as the engine loop would: the
// game thread's queued tasks, then the core ticker, which delivers HTTP completions and
// progress. Stops as soon as Predicate holds; true when it held before TimeoutSeconds.
bool PumpUntil(const std::function<bool()>& Predicate, double TimeoutSeconds = 10.0);
