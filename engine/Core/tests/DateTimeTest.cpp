/*
 * Checks the date and time-span types against known values, from tick arithmetic up to text
 * parsing and the running clock. Dates are mostly built from components and compared as ticks, the
 * shared unit: 100 nanoseconds, counted from the start of year 1. The formatting tests fix the
 * text that the parsing tests read back, so the two sides have to change together. The parsing
 * tests seed the output with 12345 ticks, which lets them tell a written result from an untouched
 * one. Only the last test depends on the machine's clock and time zone.
 */
#include "Misc/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return Text.ToUtf8();
	}
}

TEST(DateTimeTest, TicksCountFromTheFirstDayOfYearOne)
{
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime::MinValue().GetTicks(), 0);
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000);
	// 2000 divides by 400 and is a leap year, so February 29 lies between the two dates; 1900
	// divides by 100 but not by 400, so there the gap is one day.
	EXPECT_EQ(FDateTime(2000, 3, 1).GetTicks() - FDateTime(2000, 2, 28).GetTicks(), 2 * ETimespan::TicksPerDay);
	EXPECT_EQ(FDateTime(1900, 3, 1).GetTicks() - FDateTime(1900, 2, 28).GetTicks(), 1 * ETimespan::TicksPerDay);
	// A millisecond is 10,000 ticks, so the components stop 9,999 ticks short of the last
	// representable tick.
	EXPECT_EQ(FDateTime(9999, 12, 31, 23, 59, 59, 999).GetTicks() + 9999, FDateTime::MaxValue().GetTicks());
	EXPECT_EQ(FDateTime::MaxValue().GetTicks(), 3155378975999999999);
}

TEST(DateTimeTest, ComponentsComeBackFromTicks)
{
	struct FCase { int32 Year, Month, Day, Hour, Minute, Second, Millisecond; };
	// The cases sit on the edges of the calendar arithmetic: both ends of the range, leap days in
	// years divisible by 400, the last millisecond before 1970, and day 366 of a leap year.
	const FCase Cases[] = {
		{1, 1, 1, 0, 0, 0, 0},
		{1600, 2, 29, 12, 0, 0, 1},
		{1969, 12, 31, 23, 59, 59, 999},
		{2000, 2, 29, 0, 0, 0, 0},
		{2020, 1, 2, 3, 4, 5, 6},
		{2024, 12, 31, 13, 30, 0, 500},
		{9999, 12, 31, 23, 59, 59, 999},
	};
	for (const FCase& Case : Cases)
	{
		const FDateTime DateTime(Case.Year, Case.Month, Case.Day, Case.Hour, Case.Minute, Case.Second, Case.Millisecond);
		int32 Year = 0, Month = 0, Day = 0;
		DateTime.GetDate(Year, Month, Day);
		EXPECT_EQ(Year, Case.Year);
		EXPECT_EQ(Month, Case.Month);
		EXPECT_EQ(Day, Case.Day);
		EXPECT_EQ(DateTime.GetHour(), Case.Hour);
		EXPECT_EQ(DateTime.GetMinute(), Case.Minute);
		EXPECT_EQ(DateTime.GetSecond(), Case.Second);
		EXPECT_EQ(DateTime.GetMillisecond(), Case.Millisecond);
	}
	EXPECT_EQ(FDateTime(2024, 12, 31).GetDayOfYear(), 366);
	// 31 days of January, 28 of February and 1 of March make 60.
	EXPECT_EQ(FDateTime(2023, 3, 1).GetDayOfYear(), 60);
	EXPECT_EQ(FDateTime(1, 1, 1).GetDayOfWeek(), EDayOfWeek::Monday);
	EXPECT_EQ(FDateTime(2024, 6, 16).GetDayOfWeek(), EDayOfWeek::Sunday);
}

TEST(DateTimeTest, ImpossibleComponentsGiveTheMinimumDate)
{
	// Bad components are not reported in any other way: the result equals the valid date
	// 0001-01-01, so a caller cannot tell the two apart afterwards.
	EXPECT_EQ(FDateTime(2023, 2, 29).GetTicks(), 0);
	EXPECT_EQ(FDateTime(2024, 13, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime(0, 1, 1).GetTicks(), 0);
	// Hour 24 and second 60 are refused rather than carried into the next day or minute.
	EXPECT_EQ(FDateTime(2024, 1, 1, 24).GetTicks(), 0);
	EXPECT_EQ(FDateTime(2024, 1, 1, 0, 0, 60).GetTicks(), 0);
	EXPECT_EQ(FDateTime(2024, 1, 1, 0, 0, 0, 1000).GetTicks(), 0);
}

TEST(DateTimeTest, ToStringWritesTheEngineTextAndEveryFormatCode)
{
	const FDateTime DateTime(2020, 1, 2, 3, 4, 5, 6);
	EXPECT_EQ(Utf8(DateTime.ToString()), "2020.01.02-03.04.05");
	EXPECT_EQ(Utf8(DateTime.ToIso8601()), "2020-01-02T03:04:05.006Z");
	EXPECT_EQ(Utf8(FDateTime::MinValue().ToString()), "0001.01.01-00.00.00");
	EXPECT_EQ(Utf8(FDateTime::MaxValue().ToIso8601()), "9999-12-31T23:59:59.999Z");

	struct FCase { FDateTime DateTime; const TCHAR* Format; const char* Text; };
	// The codes with a twist are %D, the day of the year in three digits, %s, which is
	// milliseconds and not seconds, and %h, the 12-hour clock on which both midnight and noon are
	// 12. An unknown code loses its percent sign, so %q gives q, while a lone percent sign at the
	// end is kept.
	const FCase Cases[] = {
		{DateTime, TEXT("%d|%D|%m|%y|%Y"), "02|002|01|20|2020"},
		{DateTime, TEXT("%h|%H|%M|%S|%s|%a|%A"), "03|03|04|05|006|am|AM"},
		{FDateTime(2021, 12, 31, 0, 0), TEXT("%h %a %D"), "12 am 365"},
		{FDateTime(2021, 6, 1, 12, 0), TEXT("%h %a"), "12 pm"},
		{FDateTime(2021, 6, 1, 23, 0), TEXT("%h %A"), "11 PM"},
		{FDateTime(2005, 6, 1), TEXT("%y"), "05"},
		{DateTime, TEXT("100%% %q at %"), "100% q at %"},
		{DateTime, TEXT(""), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.DateTime.ToString(Case.Format)), Case.Text) << Utf8(Case.Format);
	}
}

TEST(DateTimeTest, ParseIso8601ReadsTheExtendedFormAsUtc)
{
	struct FCase { const TCHAR* Text; FDateTime Expected; };
	// An offset is subtracted to reach UTC: 03:04:05+02:00 becomes 01:04:05, and 23:30 at -01
	// moves to 00:30 the next day. A fraction is scaled by its digit count, so ",5" means 500 ms.
	// Seven digits reach a single tick, and further digits are cut off, not rounded.
	const FCase Cases[] = {
		{TEXT("2020-01-02"), FDateTime(2020, 1, 2)},
		{TEXT("2020-01-02T03:04"), FDateTime(2020, 1, 2, 3, 4)},
		{TEXT("2020-01-02T03:04:05"), FDateTime(2020, 1, 2, 3, 4, 5)},
		{TEXT("2020-01-02T03:04:05Z"), FDateTime(2020, 1, 2, 3, 4, 5)},
		{TEXT("2020-01-02T03:04:05.006Z"), FDateTime(2020, 1, 2, 3, 4, 5, 6)},
		{TEXT("2020-01-02T03:04:05,5"), FDateTime(2020, 1, 2, 3, 4, 5, 500)},
		{TEXT("2020-01-02T03:04:05.1234567Z"), FDateTime(2020, 1, 2, 3, 4, 5).GetTicks() + 1234567},
		{TEXT("2020-01-02T03:04:05.123456789Z"), FDateTime(2020, 1, 2, 3, 4, 5).GetTicks() + 1234567},
		{TEXT("2020-01-02T03:04:05+02:00"), FDateTime(2020, 1, 2, 1, 4, 5)},
		{TEXT("2020-01-02T03:04:05-0130"), FDateTime(2020, 1, 2, 4, 34, 5)},
		{TEXT("2020-01-02T23:30:00-01"), FDateTime(2020, 1, 3, 0, 30, 0)},
		{TEXT("0001-01-01T00:00:00Z"), FDateTime::MinValue()},
		{TEXT("9999-12-31T23:59:59.9999999Z"), FDateTime::MaxValue()},
	};
	for (const FCase& Case : Cases)
	{
		// The seed differs from every expected value, so a parser that returned true without
		// writing the output would fail, even for the minimum date at tick 0.
		FDateTime Parsed(12345);
		ASSERT_TRUE(FDateTime::ParseIso8601(Case.Text, Parsed)) << Utf8(Case.Text);
		EXPECT_EQ(Parsed, Case.Expected) << Utf8(Case.Text);
	}
}

TEST(DateTimeTest, ParseIso8601RejectsMalformedOrImpossibleText)
{
	const TCHAR* Cases[] = {
		TEXT(""),
		TEXT("2020"),
		TEXT("2020-1-02"),
		TEXT("20-01-02"),
		TEXT("2020-01-02T"),
		TEXT("2020-01-02T03"),
		TEXT("2020-01-02T03:04:"),
		TEXT("2020-01-02T03:04:05."),
		TEXT("2020-01-02T03:04:05X"),
		TEXT("2020-01-02T03:04:05+2"),
		TEXT("2020-01-02T03:04:05+02:"),
		TEXT("2020-01-02T03:04:05+24:00"),
		TEXT("2020-01-02 03:04:05"),
		TEXT("2020-01-02Z"),
		TEXT("2020-02-30"),
		TEXT("2020-01-02T24:00:00"),
		TEXT("2020-01-02T03:60:00"),
		TEXT("0001-01-01T00:00:00+01:00"),           // before the minimum date
		TEXT("9999-12-31T23:59:59-01:00"),           // after the maximum date
		TEXT("2020.01.02-03.04.05"),
		TEXT(" 2020-01-02"),
	};
	for (const TCHAR* Text : Cases)
	{
		FDateTime Parsed(12345);
		EXPECT_FALSE(FDateTime::ParseIso8601(Text, Parsed)) << Utf8(Text);
		// A rejected text must leave the caller's value as it was, including when the date part
		// was readable and only the time or offset was wrong.
		EXPECT_EQ(Parsed.GetTicks(), 12345) << Utf8(Text);
	}
	FDateTime Parsed;
	EXPECT_FALSE(FDateTime::ParseIso8601(nullptr, Parsed));
}

TEST(DateTimeTest, ParseReadsWhatToStringWrites)
{
	const FDateTime Written(2020, 1, 2, 3, 4, 5);
	FDateTime Parsed;
	// ToString drops milliseconds, so the round trip is exact only because Written has none.
	ASSERT_TRUE(FDateTime::Parse(Written.ToString(), Parsed));
	EXPECT_EQ(Parsed, Written);

	struct FCase { const TCHAR* Text; bool bResult; FDateTime Expected; };
	// Parse is looser than ParseIso8601 about digit counts, and both the milliseconds and the
	// whole time may be missing. Once a time has begun, though, hours, minutes and seconds are all
	// required.
	const FCase Cases[] = {
		{TEXT("2020.01.02-03.04.05.678"), true, FDateTime(2020, 1, 2, 3, 4, 5, 678)},
		{TEXT("2020.1.2-3.4.5"), true, FDateTime(2020, 1, 2, 3, 4, 5)},
		{TEXT("2020.01.02"), true, FDateTime(2020, 1, 2)},
		{TEXT("9999.12.31-23.59.59"), true, FDateTime(9999, 12, 31, 23, 59, 59)},
		{TEXT("2020.01.02-03.04"), false, FDateTime()},
		{TEXT("2020.01.02-03.04.05-"), false, FDateTime()},
		{TEXT("2020.02.30-00.00.00"), false, FDateTime()},
		{TEXT("2020-01-02T03:04:05"), false, FDateTime()},
		{TEXT("now"), false, FDateTime()},
		{TEXT(""), false, FDateTime()},
	};
	for (const FCase& Case : Cases)
	{
		FDateTime Result(12345);
		EXPECT_EQ(FDateTime::Parse(Case.Text, Result), Case.bResult) << Utf8(Case.Text);
		// For a rejected text the Expected column is ignored and the seed is compared instead.
		EXPECT_EQ(Result, Case.bResult ? Case.Expected : FDateTime(12345)) << Utf8(Case.Text);
	}
}

TEST(DateTimeTest, UnixTimestampsAreWholeSecondsTruncatedTowardZero)
{
	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
	EXPECT_EQ(FDateTime::FromUnixTimestamp(1577934245), FDateTime(2020, 1, 2, 3, 4, 5));
	EXPECT_EQ(FDateTime::FromUnixTimestamp(-1), FDateTime(1969, 12, 31, 23, 59, 59));
	EXPECT_EQ(FDateTime(2020, 1, 2, 3, 4, 5, 999).ToUnixTimestamp(), 1577934245);
	// This moment is half a second before 1970, and -0.5 truncates to 0, where rounding down would
	// give -1.
	EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixTimestamp(), 0);
	EXPECT_EQ(FDateTime::MinValue().ToUnixTimestamp(), -62135596800);
}

TEST(DateTimeTest, ArithmeticAndOrderingWorkOnTicks)
{
	const FDateTime Start(2020, 12, 31, 23, 0, 0);
	// 23:00 plus two and a half hours crosses midnight, the month and the year at once.
	const FDateTime End = Start + FTimespan::FromHours(2.5);
	EXPECT_EQ(End, FDateTime(2021, 1, 1, 1, 30, 0));
	EXPECT_DOUBLE_EQ((End - Start).GetTotalMinutes(), 150.0);
	EXPECT_EQ(End - FTimespan(0, 2, 30, 0), Start);
	EXPECT_LT(Start, End);
	// Unequal dates may share a hash in general; this checks only that the chosen pair does not.
	EXPECT_NE(GetTypeHash(Start), GetTypeHash(End));
	EXPECT_EQ(GetTypeHash(Start), GetTypeHash(FDateTime(Start.GetTicks())));
	EXPECT_EQ(End.GetDate(), FDateTime(2021, 1, 1));
	EXPECT_EQ(End.GetTimeOfDay(), FTimespan(1, 30, 0));
}

TEST(DateTimeTest, TimespanConversionsRoundToTicksAndSaturate)
{
	EXPECT_EQ(FTimespan::FromSeconds(1.5).GetTicks(), 15000000);
	// -0.25 microseconds is -2.5 ticks, which becomes -3.
	EXPECT_EQ(FTimespan::FromMicroseconds(-0.25).GetTicks(), -3); // half ticks round away from zero
	EXPECT_EQ(FTimespan::FromDays(1e300), FTimespan::MaxValue());
	EXPECT_EQ(FTimespan::FromDays(-1e300), FTimespan::MinValue());
	EXPECT_EQ(FTimespan::FromSeconds(std::nan("")), FTimespan::Zero());

	// The four parts are days, hours, minutes and seconds, and on a negative span each getter
	// returns its part with the sign.
	const FTimespan Span(-1, -2, -3, -4);
	EXPECT_EQ(Span.GetDays(), -1);
	EXPECT_EQ(Span.GetHours(), -2);
	EXPECT_EQ(Span.GetMinutes(), -3);
	EXPECT_EQ(Span.GetSeconds(), -4);
	EXPECT_EQ(Span.GetDuration(), -Span);
}

TEST(DateTimeTest, ClocksAgreeWithTheSystemClock)
{
	const FDateTime Utc = FDateTime::UtcNow();
	const int64 SystemSeconds = int64(std::time(nullptr));
	// The two clocks are read one after the other and cut to whole seconds, so a second may turn
	// in between; the tolerance of 2 absorbs that.
	EXPECT_LE(std::abs(Utc.ToUnixTimestamp() - SystemSeconds), 2);

	// Local time differs from UTC by the zone's offset: whole quarter hours, at most 14 hours.
	const FTimespan Offset = FDateTime::Now() - FDateTime::UtcNow();
	// 900 seconds is a quarter hour; an offset of +05:45 is 20,700 seconds and gives 23.
	const int64 QuarterHours = std::llround(Offset.GetTotalSeconds() / 900.0);
	EXPECT_LE(std::abs(QuarterHours), 14 * 4);
	// Now and UtcNow are separate readings, so the offset misses the exact quarter hour by the
	// short time between them, in either direction.
	EXPECT_LT(std::abs(Offset.GetTicks() - QuarterHours * 900 * ETimespan::TicksPerSecond), ETimespan::TicksPerSecond);

	const FDateTime Today = FDateTime::Today();
	EXPECT_EQ(Today.GetTimeOfDay(), FTimespan::Zero());
	// Today has to be read before Now: if midnight passes in between, the order still holds.
	EXPECT_LE(Today, FDateTime::Now());
}
