#pragma once

#include "BenchTiming.h"

#include <cstdint>

// One transfer of ours measured beside curl's tool moving the same bytes.
struct FCurlComparison
{
	const char* Label = "";
	// How curl ran, as the line shows it ("curl -o").
	const char* CurlCommand = "curl";
	uint64_t Bytes = 0;
	// The lowest curl-time-to-ours ratio that meets the target.
	double Target = 1.0;
	const char* MetWord = "ok";
};

// Prints "<Label>: ours N MiB/s, <CurlCommand> N MiB/s, ratio R (target >= T): <MetWord>|MISSED",
// or which side failed; true when the target is met.
bool PrintCurlRatio(const FCurlComparison& Comparison, const FTurnTimes& Times);
