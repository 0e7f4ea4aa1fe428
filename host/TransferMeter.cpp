#include "TransferMeter.h"

namespace
{
	// Long enough to smooth the bursts in which bytes arrive, short enough to follow
	// a change of pace.
	constexpr double SpeedWindowSeconds = 3.0;
	// Below this, a count of bytes says more about the bursts than about the speed.
	constexpr double ShortestMeasuredSeconds = 0.5;
}

FTransferMeter::FTransferMeter(double NowSeconds)
	: StartSeconds(NowSeconds)
{
}

void FTransferMeter::Update(double NowSeconds, int64 InBytes, int64 InTotal)
{
	// A count that goes back (a transfer that starts over) makes the earlier samples
	// meaningless for the speed.
	if (First.Bytes < 0 || InBytes < Bytes)
	{
		Samples.clear();
		First = {NowSeconds, InBytes};
	}
	Bytes = InBytes;
	Total = InTotal;
	Latest = {NowSeconds, InBytes};
	Samples.push_back(Latest);
	while (Samples.size() > 1 && Samples[1].Seconds <= NowSeconds - SpeedWindowSeconds)
	{
		Samples.pop_front();
	}
}

int32 FTransferMeter::GetPercent() const
{
	if (!HasTotal())
	{
		return -1;
	}
	if (Total == 0 || Bytes >= Total)
	{
		return 100;
	}
	return int32(Bytes * 100.0 / double(Total));
}

double FTransferMeter::GetBytesPerSecond(double NowSeconds) const
{
	if (Samples.empty())
	{
		return -1.0;
	}
	const FSample& Oldest = Samples.front();
	// Up to now rather than to the latest sample, so that a stall shows as a falling speed.
	const double Span = NowSeconds - Oldest.Seconds;
	if (Span < ShortestMeasuredSeconds)
	{
		return -1.0;
	}
	return double(Latest.Bytes - Oldest.Bytes) / Span;
}

double FTransferMeter::GetSecondsLeft(double NowSeconds) const
{
	const double Speed = GetBytesPerSecond(NowSeconds);
	if (!HasTotal() || !(Speed > 0.0))
	{
		return -1.0;
	}
	return Bytes >= Total ? 0.0 : double(Total - Bytes) / Speed;
}

double FTransferMeter::GetAverageBytesPerSecond() const
{
	const double Span = Latest.Seconds - First.Seconds;
	if (First.Bytes < 0 || Span < ShortestMeasuredSeconds)
	{
		return -1.0;
	}
	return double(Latest.Bytes - First.Bytes) / Span;
}
