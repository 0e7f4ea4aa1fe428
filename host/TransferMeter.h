#pragma once

#include "CoreMinimal.h"

#include <deque>

// What the host measures of one transfer on its own clock: the bytes done over time,
// and from them the speed, the time left and the time taken. The transfer's own
// events say how many bytes have arrived and how many there are in all; their speed
// figures are left aside, since they restart with every request a transfer is made of.
class FTransferMeter
{
public:
	explicit FTransferMeter(double NowSeconds);

	// Bytes done by Now; Total is negative while the size is not known.
	void Update(double NowSeconds, int64 Bytes, int64 Total);

	int64 GetBytes() const { return Bytes; }
	int64 GetTotal() const { return Total; }
	bool HasTotal() const { return Total >= 0; }
	// 0..100 of a known total; negative without one.
	int32 GetPercent() const;
	double GetElapsedSeconds(double NowSeconds) const { return NowSeconds - StartSeconds; }
	// Over the last few seconds up to Now, so a stalled transfer slows down on the
	// display; negative until there is enough time to measure.
	double GetBytesPerSecond(double NowSeconds) const;
	// At the current speed; negative when the total or the speed is not known.
	double GetSecondsLeft(double NowSeconds) const;
	// From the first update to the last; negative when that was too short a time to tell.
	double GetAverageBytesPerSecond() const;

private:
	struct FSample
	{
		double Seconds;
		int64 Bytes;
	};

	double StartSeconds;
	int64 Bytes = 0;
	int64 Total = -1;
	FSample First{0.0, -1};
	FSample Latest{0.0, 0};
	// Oldest first; the first one lies at or before the start of the speed window.
	std::deque<FSample> Samples;
};
