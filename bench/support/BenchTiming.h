#pragma once

#include <algorithm>
#include <chrono>

using FBenchClock = std::chrono::steady_clock;

inline double Seconds(FBenchClock::duration Duration)
{
	return std::chrono::duration<double>(Duration).count();
}

// The best (shortest) time of ours and of the program we measure against; a side is
// negative when one of its turns failed.
struct FTurnTimes
{
	double Ours = 1e300;
	double Anchor = 1e300;

	bool Succeeded() const { return Ours >= 0 && Anchor >= 0; }
};

// The shortest of Turns runs, each giving its seconds; negative as soon as one fails.
template <typename FRun>
double BestOfTurns(int Turns, FRun Run)
{
	double Shortest = 1e300;
	for (int Turn = 0; Turn < Turns; ++Turn)
	{
		const double Elapsed = Run();
		if (Elapsed < 0)
		{
			return -1.0;
		}
		Shortest = std::min(Shortest, Elapsed);
	}
	return Shortest;
}

// Ours and the anchor take turns, so that other load on the machine touches both alike;
// the turns stop after one in which either side failed.
template <typename FOurs, typename FAnchor>
FTurnTimes BestOfAlternateTurns(int Turns, FOurs RunOurs, FAnchor RunAnchor)
{
	FTurnTimes Best;
	for (int Turn = 0; Turn < Turns && Best.Succeeded(); ++Turn)
	{
		const double OursTurn = RunOurs();
		const double AnchorTurn = RunAnchor();
		Best.Ours = OursTurn < 0 ? -1.0 : std::min(Best.Ours, OursTurn);
		Best.Anchor = AnchorTurn < 0 ? -1.0 : std::min(Best.Anchor, AnchorTurn);
	}
	return Best;
}
