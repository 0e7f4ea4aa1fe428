/*
 * Converts between calendar fields, texts, Unix time and a single count of 100-nanosecond ticks
 * since 0001-01-01. Fields pass through Validate and a day count to become ticks; the getters turn
 * the ticks back into a day count and from there into a civil date. Both parsers read their text
 * front to back with one reader, demand that nothing is left over, and write their output only on
 * success. A value carries no time zone: Now shifts the ticks to local time, while ParseIso8601
 * shifts them to UTC.
 */
#include "Misc/DateTime.h"
#include "Misc/Char.h"

#include <ctime>

namespace
{
	// 719162 days of 864000000000 ticks each.
	constexpr int64 UnixEpochTicks = 621355968000000000; // 1970-01-01 00:00:00

	// Days from 0001-01-01 to the first day of Year.
	int64 DaysBeforeYear(int32 Year)
	{
		// Only completed years count. For 1970 that is 1969 * 365 + 492 - 19 + 4 = 719162 days.
		const int64 Previous = int64(Year) - 1;
		return Previous * 365 + Previous / 4 - Previous / 100 + Previous / 400;
	}

	// Days from 0001-01-01 to a valid date.
	int64 DaysSinceStart(int32 Year, int32 Month, int32 Day)
	{
		// Holds the days of a common year; the leap day is added from March on. Month must be 1 to
		// 12, as it indexes the table. In 2024, 1 March is 59 + 1 + 1 - 1 = 60 days after 1
		// January.
		static constexpr int32 DaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
		const int32 LeapDay = Month > 2 && FDateTime::IsLeapYear(Year) ? 1 : 0;
		return DaysBeforeYear(Year) + DaysBeforeMonth[Month - 1] + LeapDay + Day - 1;
	}

	struct FCivilDate
	{
		int32 Year;
		int32 Month;
		int32 Day;
	};

	// The calendar date of a day count since 0001-01-01, counted in 400-year eras
	// that start on a 1st of March, so that the leap day ends each era's year.
	FCivilDate CivilDateFromDays(int64 Days)
	{
		// From 1 March of year 0 to 0001-01-01 there are 306 days.
		const int64 SinceMarchOfYearZero = Days + 306;
		// An era has 400 * 365 + 97 = 146097 days. Subtracting 146096 first makes the division
		// round down for negative counts as well.
		const int64 Era = (SinceMarchOfYearZero >= 0 ? SinceMarchOfYearZero : SinceMarchOfYearZero - 146096) / 146097;
		const int64 DayOfEra = SinceMarchOfYearZero - Era * 146097;
		// Takes the leap days out, so that dividing by 365 gives whole years. The last term
		// matters on the era's final day, a 29 February: (146096 - 100 + 4 - 1) / 365 is 399,
		// where it would otherwise reach 400.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		// Five months from March on have 31, 30, 31, 30 and 31 days, 153 together, which this
		// formula spreads evenly. Day 31 gives (155 + 2) / 153 = 1, so April, and the next line
		// gives 31 - 31 + 1 = 1, the first.
		const int64 MonthFromMarch = (5 * DayOfYear + 2) / 153;
		const int32 Day = int32(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
		// Months 10 and 11 are January and February. They belong to the next civil year, hence the
		// 1 added to Year below.
		const int32 Month = int32(MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9);
		const int32 Year = int32(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
		return {Year, Month, Day};
	}

	// Reads the fixed-layout numbers of date-time texts, front to back.
	class FDateTimeTextReader
	{
	public:
		explicit FDateTimeTextReader(const TCHAR* Text) : At(Text ? Text : TEXT("")) {}

		// MinDigits to MaxDigits decimal digits.
		bool ReadNumber(int32 MinDigits, int32 MaxDigits, int32& OutValue)
		{
			int32 Digits = 0;
			OutValue = 0;
			// Stops at MaxDigits even if more digits follow; they are left for the next read.
			// Digits read before a failure stay consumed.
			for (; Digits < MaxDigits && FChar::IsDigit(*At); ++Digits, ++At)
			{
				OutValue = OutValue * 10 + FChar::ConvertCharDigitToInt(*At);
			}
			return Digits >= MinDigits;
		}

		// One or more digits of a decimal fraction of a second, as ticks; digits
		// finer than one tick are read and dropped.
		bool ReadFractionTicks(int64& OutTicks)
		{
			OutTicks = 0;
			int64 Scale = ETimespan::TicksPerSecond;
			const TCHAR* const Start = At;
			for (; FChar::IsDigit(*At); ++At)
			{
				// After the seventh digit Scale is 0, so later digits add nothing: "12345678"
				// gives 1234567 ticks.
				Scale /= 10;
				OutTicks += Scale * FChar::ConvertCharDigitToInt(*At);
			}
			return At != Start;
		}

		// Moves on only when the character matches, so callers can try alternatives one after
		// another.
		bool Skip(TCHAR Char)
		{
			if (*At != Char)
			{
				return false;
			}
			++At;
			return true;
		}

		TCHAR Peek() const { return *At; }
		bool AtEnd() const { return *At == 0; }

	private:
		const TCHAR* At;
	};

	// "Z", "+HH", "+HH:MM", "+HHMM" or the same with "-"; no zone at all reads as UTC.
	bool ReadZoneOffset(FDateTimeTextReader& Reader, int64& OutOffsetTicks)
	{
		OutOffsetTicks = 0;
		if (Reader.Skip(u'Z') || Reader.AtEnd())
		{
			return true;
		}
		// Must be taken before Skip moves past it.
		const TCHAR Sign = Reader.Peek();
		if (!Reader.Skip(u'+') && !Reader.Skip(u'-'))
		{
			return false;
		}
		int32 Hours = 0;
		int32 Minutes = 0;
		if (!Reader.ReadNumber(2, 2, Hours))
		{
			return false;
		}
		const bool bColon = Reader.Skip(u':');
		// Minutes may be absent, but a colon or a further digit makes both digits obligatory:
		// "+05" and "+0530" pass, "+05:" does not.
		if ((bColon || FChar::IsDigit(Reader.Peek())) && !Reader.ReadNumber(2, 2, Minutes))
		{
			return false;
		}
		if (Hours > 23 || Minutes > 59)
		{
			return false;
		}
		const int64 Offset = Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute;
		OutOffsetTicks = Sign == u'-' ? -Offset : Offset;
		return true;
	}

	// Stores the date-time when it lies between the minimum and the maximum date.
	bool StoreIfInRange(int64 Ticks, FDateTime& OutDateTime)
	{
		// A valid local time can leave the range once its offset is applied:
		// 0001-01-01T00:00+01:00 lies an hour before the minimum.
		if (Ticks < FDateTime::MinValue().GetTicks() || Ticks > FDateTime::MaxValue().GetTicks())
		{
			return false;
		}
		OutDateTime = FDateTime(Ticks);
		return true;
	}

	// One tick is 100 ns; finer nanoseconds are dropped.
	FDateTime FromUnixClock(const timespec& Clock)
	{
		return FDateTime(UnixEpochTicks + int64(Clock.tv_sec) * ETimespan::TicksPerSecond + int64(Clock.tv_nsec) / 100);
	}

	void AppendNumber(FString& Out, int32 Value, int32 MinDigits)
	{
		Out += FString::Printf(TEXT("%0*d"), MinDigits, Value);
	}
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// Invalid fields leave Ticks as the class initializes it and report nothing, so the parsers
	// call Validate themselves before they construct.
	if (Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		Ticks = DaysSinceStart(Year, Month, Day) * ETimespan::TicksPerDay
			+ Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute
			+ Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
	}
}

FDateTime FDateTime::UtcNow()
{
	timespec Clock{};
	clock_gettime(CLOCK_REALTIME, &Clock);
	return FromUnixClock(Clock);
}

FDateTime FDateTime::Now()
{
	timespec Clock{};
	clock_gettime(CLOCK_REALTIME, &Clock);
	// The offset in force at this very instant, so daylight saving time is applied.
	std::tm Local{};
	localtime_r(&Clock.tv_sec, &Local);
	// tm_gmtoff counts seconds east of UTC, so UTC+2 adds 7200 seconds.
	return FromUnixClock(Clock) + FTimespan(int64(Local.tm_gmtoff) * ETimespan::TicksPerSecond);
}

FDateTime FDateTime::Today()
{
	return Now().GetDate();
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
	// Integer division drops the fraction towards zero: half a second before 1970 gives 0, as half
	// a second after it does.
	return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static constexpr int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// The 0 makes every day of such a month invalid and keeps the index inside the table.
	if (Month < 1 || Month > 12)
	{
		return 0;
	}
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// Second 60 is refused, so a leap second cannot be represented.
	return Year >= 1 && Year <= 9999
		&& Month >= 1 && Month <= 12
		&& Day >= 1 && Day <= DaysInMonth(Year, Month)
		&& Hour >= 0 && Hour <= 23
		&& Minute >= 0 && Minute <= 59
		&& Second >= 0 && Second <= 59
		&& Millisecond >= 0 && Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	const FCivilDate Date = CivilDateFromDays(Ticks / ETimespan::TicksPerDay);
	OutYear = Date.Year;
	OutMonth = Date.Month;
	OutDay = Date.Day;
}

int32 FDateTime::GetYear() const
{
	return CivilDateFromDays(Ticks / ETimespan::TicksPerDay).Year;
}

int32 FDateTime::GetMonth() const
{
	return CivilDateFromDays(Ticks / ETimespan::TicksPerDay).Month;
}

int32 FDateTime::GetDay() const
{
	return CivilDateFromDays(Ticks / ETimespan::TicksPerDay).Day;
}

int32 FDateTime::GetDayOfYear() const
{
	// Counts from 1: 1 March 2024 is day 61.
	return int32(Ticks / ETimespan::TicksPerDay - DaysBeforeYear(GetYear())) + 1;
}

// The remainder is 0 for a Monday, so the enum's values must start there.
EDayOfWeek FDateTime::GetDayOfWeek() const
{
	// 0001-01-01 was a Monday.
	return EDayOfWeek((Ticks / ETimespan::TicksPerDay) % 7);
}

int32 FDateTime::GetHour12() const
{
	// Hours 0 and 12 both show as 12, and 13 shows as 1.
	const int32 Hour = GetHour() % 12;
	return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToIso8601() const
{
	// The closing "Z" is plain text and nothing is converted, so the value has to be in UTC
	// already.
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	GetDate(Year, Month, Day);
	for (const TCHAR* C = Format ? Format : TEXT(""); *C; ++C)
	{
		// A "%" at the very end is copied as it is; reading a letter after it would step onto the
		// terminator and past it.
		if (*C != u'%' || !C[1])
		{
			Result.AppendChar(*C);
			continue;
		}
		switch (*++C)
		{
		case u'a': Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
		case u'A': Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case u'd': AppendNumber(Result, Day, 2); break;
		case u'D': AppendNumber(Result, GetDayOfYear(), 3); break;
		case u'm': AppendNumber(Result, Month, 2); break;
		case u'y': AppendNumber(Result, Year % 100, 2); break;
		case u'Y': AppendNumber(Result, Year, 4); break;
		case u'h': AppendNumber(Result, GetHour12(), 2); break;
		case u'H': AppendNumber(Result, GetHour(), 2); break;
		case u'M': AppendNumber(Result, GetMinute(), 2); break;
		case u'S': AppendNumber(Result, GetSecond(), 2); break;
		case u's': AppendNumber(Result, GetMillisecond(), 3); break;
		// An unknown letter is written without its "%", so "%%" gives "%".
		default: Result.AppendChar(*C); break;
		}
	}
	return Result;
}

bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	FDateTimeTextReader Reader(DateTimeString);
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	if (!(Reader.ReadNumber(4, 4, Year) && Reader.Skip(u'-') && Reader.ReadNumber(2, 2, Month)
		&& Reader.Skip(u'-') && Reader.ReadNumber(2, 2, Day)))
	{
		return false;
	}
	int32 Hour = 0;
	int32 Minute = 0;
	int32 Second = 0;
	int64 FractionTicks = 0;
	int64 OffsetTicks = 0;
	// The time is optional, and a zone is read only after a time. A date alone means midnight UTC.
	if (Reader.Skip(u'T'))
	{
		if (!(Reader.ReadNumber(2, 2, Hour) && Reader.Skip(u':') && Reader.ReadNumber(2, 2, Minute)))
		{
			return false;
		}
		if (Reader.Skip(u':'))
		{
			if (!Reader.ReadNumber(2, 2, Second))
			{
				return false;
			}
			if ((Reader.Skip(u'.') || Reader.Skip(u',')) && !Reader.ReadFractionTicks(FractionTicks))
			{
				return false;
			}
		}
		if (!ReadZoneOffset(Reader, OffsetTicks))
		{
			return false;
		}
	}
	// Validate runs before the constructor, which would not report a wrong field such as 30
	// February.
	if (!Reader.AtEnd() || !Validate(Year, Month, Day, Hour, Minute, Second, 0))
	{
		return false;
	}
	const int64 Local = FDateTime(Year, Month, Day, Hour, Minute, Second).GetTicks() + FractionTicks;
	// The offset is subtracted to reach UTC: 12:00+02:00 is stored as 10:00.
	return StoreIfInRange(Local - OffsetTicks, OutDateTime);
}

// Reads the form that ToString writes without a format, such as "2024.03.05-07.08.09", also with
// shorter numbers and with milliseconds. No zone is read or applied.
bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	FDateTimeTextReader Reader(*DateTimeString);
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	if (!(Reader.ReadNumber(1, 4, Year) && Reader.Skip(u'.') && Reader.ReadNumber(1, 2, Month)
		&& Reader.Skip(u'.') && Reader.ReadNumber(1, 2, Day)))
	{
		return false;
	}
	int32 Hour = 0;
	int32 Minute = 0;
	int32 Second = 0;
	int32 Millisecond = 0;
	if (Reader.Skip(u'-'))
	{
		if (!(Reader.ReadNumber(1, 2, Hour) && Reader.Skip(u'.') && Reader.ReadNumber(1, 2, Minute)
			&& Reader.Skip(u'.') && Reader.ReadNumber(1, 2, Second)))
		{
			return false;
		}
		// These digits are a count of milliseconds and not a decimal fraction: ".5" means 5 ms
		// here, but half a second in ParseIso8601.
		if (Reader.Skip(u'.') && !Reader.ReadNumber(1, 3, Millisecond))
		{
			return false;
		}
	}
	if (!Reader.AtEnd() || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
	return true;
}
