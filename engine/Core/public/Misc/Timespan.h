/*
 * Stores a length of time as one signed 64-bit tick count and converts it to and from days, hours
 * and smaller units. Constructors and the From functions scale their input to ticks, and the
 * getters divide the count back down. Arithmetic, comparison and hashing use the count alone, so
 * 60 minutes and 1 hour are the same value.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <compare>

// Tick lengths shared by FTimespan and FDateTime: one tick is 100 nanoseconds.
namespace ETimespan
{
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	// From here up the values no longer fit in 32 bits, so the int64 type matters.
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	inline constexpr int64 MaxTicks = MAX_int64;
	inline constexpr int64 MinTicks = MIN_int64;
}

// A signed length of time in ticks.
class FTimespan
{
public:
	constexpr FTimespan() = default;
	// Explicit, so a bare integer never silently becomes a span of that many ticks.
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	// Three arguments start at hours; a day count needs the four-argument form.
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(0, Hours, Minutes, Seconds) {}
	// Each int64 constant widens its product before it can overflow 32 bits. Components need not
	// be in range or share a sign: 90 minutes reads back as 1 hour 30 minutes, and 1 day with -1
	// hours is 23 hours. The total must fit in int64, about 10.6 million days, as nothing
	// saturates here.
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour
			+ Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
	{
	}

	// Rounded to the nearest tick; out-of-range values saturate, NaN gives zero.
	static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
	static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond); }
	static FTimespan FromMicroseconds(double Microseconds) { return FromUnits(Microseconds, ETimespan::TicksPerMicrosecond); }
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }

	constexpr int64 GetTicks() const { return Ticks; }
	constexpr bool IsZero() const { return Ticks == 0; }
	constexpr FTimespan GetDuration() const { return FTimespan(Ticks < 0 ? -Ticks : Ticks); }

	// Components of the span, each carrying the span's sign.
	constexpr int32 GetDays() const { return int32(Ticks / ETimespan::TicksPerDay); }
	// Division truncates toward zero and the remainder keeps the sign, so -90 minutes gives -1
	// here and -30 from GetMinutes.
	constexpr int32 GetHours() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetMinutes() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSeconds() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	constexpr int32 GetFractionMilli() const { return int32((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	// Includes the milliseconds: for 1.5 seconds this is 5000000, while GetFractionMilli gives
	// 500.
	constexpr int32 GetFractionTicks() const { return int32(Ticks % ETimespan::TicksPerSecond); }

	// The GetTotal functions express the whole span in one unit, so 90 minutes is 1.5 total hours.
	// Beyond 2^53 ticks, about 28.5 years, the conversion to double can round.
	constexpr double GetTotalDays() const { return double(Ticks) / double(ETimespan::TicksPerDay); }
	constexpr double GetTotalHours() const { return double(Ticks) / double(ETimespan::TicksPerHour); }
	constexpr double GetTotalMinutes() const { return double(Ticks) / double(ETimespan::TicksPerMinute); }
	constexpr double GetTotalSeconds() const { return double(Ticks) / double(ETimespan::TicksPerSecond); }
	constexpr double GetTotalMilliseconds() const { return double(Ticks) / double(ETimespan::TicksPerMillisecond); }
	constexpr double GetTotalMicroseconds() const { return double(Ticks) / double(ETimespan::TicksPerMicrosecond); }

	// Plain integer arithmetic without saturation, so MaxValue does not work as an infinity that
	// absorbs additions.
	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan& operator+=(const FTimespan& Other) { Ticks += Other.Ticks; return *this; }
	FTimespan& operator-=(const FTimespan& Other) { Ticks -= Other.Ticks; return *this; }
	// Defaulting this also supplies ==, and orders negative spans before zero.
	constexpr auto operator<=>(const FTimespan&) const = default;

	friend uint32 GetTypeHash(const FTimespan& Span) { return GetTypeHash(Span.Ticks); }

private:
	static FTimespan FromUnits(double Count, int64 TicksPerUnit);

	int64 Ticks = 0;
};
