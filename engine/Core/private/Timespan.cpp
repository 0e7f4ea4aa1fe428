#include "Misc/Timespan.h"

#include <cmath>

FTimespan FTimespan::FromUnits(double Count, int64 TicksPerUnit)
{
	const double Ticks = std::round(Count * double(TicksPerUnit));
	if (std::isnan(Ticks))
	{
		return Zero();
	}
	// 2^63 is the first double past the int64 range; converting it or more is undefined.
	constexpr double Limit = 9223372036854775808.0;
	if (Ticks >= Limit)
	{
		return MaxValue();
	}
	if (Ticks < -Limit)
	{
		return MinValue();
	}
	return FTimespan(int64(Ticks));
}
