/*
 * Turns the best times of both sides into throughputs and one verdict line.
 */
#include "CurlRatio.h"

#include <cstdio>

bool PrintCurlRatio(const FCurlComparison& Comparison, const FTurnTimes& Times)
{
	if (!Times.Succeeded())
	{
		std::printf("%s: FAILED (curl %s, ours %s)\n", Comparison.Label, Times.Anchor < 0 ? "failed" : "ok", Times.Ours < 0 ? "failed" : "ok");
		return false;
	}
	constexpr double MiB = 1024.0 * 1024.0;
	// Both sides moved the same bytes, so the throughput ratio is the inverse time ratio: curl 2
	// s, ours 2.5 s gives 0.80.
	const double Ratio = Times.Anchor / Times.Ours;
	const bool bMet = Ratio >= Comparison.Target;
	std::printf("%s: ours %.0f MiB/s, %s %.0f MiB/s, ratio %.2f (target >= %.2f): %s\n", Comparison.Label, Comparison.Bytes / MiB / Times.Ours,
		Comparison.CurlCommand, Comparison.Bytes / MiB / Times.Anchor, Ratio, Comparison.Target, bMet ? Comparison.MetWord : "MISSED");
	return bMet;
}
