#pragma once

#include "CoreTypes.h"

struct FPlatformTime
{
	// Seconds on a monotonic clock.
	static double Seconds();
	static uint32 Cycles();
	static uint64 Cycles64();
};
