#pragma once

#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"

enum class EDayOfWeek { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

// A point in time: ticks of 100 nanoseconds since 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar. Whether it is local or UTC is up to whoever made it.
class FDateTime
{
public:
	constexpr FDateTime() = default;
	constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// Components outside the calendar (see Validate) give the minimum date, 0 ticks.
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	static constexpr FDateTime MinValue() { return FDateTime(0); }
	// 9999-12-31 23:59:59.9999999.
	static constexpr FDateTime MaxValue() { return FDateTime(3155378975999999999); }
	// The current local time.
	static FDateTime Now();
	static FDateTime UtcNow();
	// The start of the current local day.
	static FDateTime Today();
	// Whole seconds since 1970-01-01 00:00:00.
	static FDateTime FromUnixTimestamp(int64 UnixTime);

	static bool IsLeapYear(int32 Year);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	// 0 for a month outside 1 to 12.
	static int32 DaysInMonth(int32 Year, int32 Month);
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	// ISO 8601 extended form: YYYY-MM-DD, optionally followed by THH:MM, :SS, a
	// fraction of the second after "." or ",", and Z or an offset (+HH, +HH:MM,
	// +HHMM, or with "-"). An offset is taken away, so the result is UTC.
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);
	// The text that ToString() writes, "YYYY.MM.DD-HH.MM.SS", optionally with
	// ".mmm" milliseconds; a date alone means midnight.
	static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);

	constexpr int64 GetTicks() const { return Ticks; }
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetDayOfYear() const;
	EDayOfWeek GetDayOfWeek() const;
	int32 GetHour() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	// 12 for midnight and noon.
	int32 GetHour12() const;
	int32 GetMinute() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return int32((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	bool IsMorning() const { return GetHour() < 12; }
	bool IsAfternoon() const { return GetHour() >= 12; }

	// "%Y.%m.%d-%H.%M.%S", e.g. 2020.01.02-03.04.05.
	FString ToString() const;
	// Codes: %a am/pm, %A AM/PM, %d day, %D day of the year (3 digits), %m month,
	// %y two-digit year, %Y year, %h hour 1 to 12, %H hour 0 to 23, %M minute,
	// %S second, %s millisecond (3 digits). Any other character after % stands for itself.
	FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.sssZ".
	FString ToIso8601() const;
	// Whole seconds since 1970-01-01 00:00:00, truncated toward zero.
	int64 ToUnixTimestamp() const;

	constexpr FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
	constexpr FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
	constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Span) { Ticks += Span.GetTicks(); return *this; }
	FDateTime& operator-=(const FTimespan& Span) { Ticks -= Span.GetTicks(); return *this; }
	constexpr auto operator<=>(const FDateTime&) const = default;

	friend uint32 GetTypeHash(const FDateTime& DateTime) { return GetTypeHash(DateTime.Ticks); }

private:
	int64 Ticks = 0;
};
