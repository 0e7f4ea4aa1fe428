// What the host shows of running transfers, on a clock the tests set: the meter's
// own speed measurement, lines fitted to a width, and the board that follows a
// transfer by its request id.
#include "TransferBoard.h"
#include "TransferLine.h"
#include "TransferMeter.h"

#include <gtest/gtest.h>

namespace
{
	// Being int64, it keeps the byte counts built from it in 64 bits.
	constexpr int64 MiB = 1024 * 1024;

	std::string Utf8(const FString& Text)
	{
		return Text.ToUtf8();
	}

	// Builds a readout by hand, so that the line tests don't depend on a meter. A negative Total
	// means unknown and gives a Percent of -1; otherwise Total is the divisor and must be above
	// zero. MiB / 4 of MiB gives 25. Direction keeps its default, which the lines show as a
	// download.
	FTransferReadout Readout(const FString& RequestID, int64 Bytes, int64 Total, double BytesPerSecond, double SecondsLeft, double Elapsed)
	{
		FTransferReadout Result;
		Result.RequestID = RequestID;
		Result.Bytes = Bytes;
		Result.Total = Total;
		Result.Percent = Total >= 0 ? int32(Bytes * 100 / Total) : -1;
		Result.BytesPerSecond = BytesPerSecond;
		Result.SecondsLeft = SecondsLeft;
		Result.ElapsedSeconds = Elapsed;
		return Result;
	}
}

TEST(TransferMeterTest, MeasuresSpeedFromItsOwnSamplesOverTime)
{
	// The meter is given its starting time, and each later call gets the current time, so no real
	// clock is involved.
	FTransferMeter Meter(100.0);
	Meter.Update(100.0, 0, 10 * MiB);
	EXPECT_LT(Meter.GetBytesPerSecond(100.2), 0.0) << "too short a time to tell";
	Meter.Update(101.0, 1 * MiB, 10 * MiB);
	Meter.Update(102.0, 2 * MiB, 10 * MiB);
	// 2 MiB in 2 seconds is 1 MiB/s, and the remaining 8 MiB then take 8 seconds. Elapsed time
	// runs on to the moment asked about, even without an update.
	EXPECT_DOUBLE_EQ(Meter.GetBytesPerSecond(102.0), 1.0 * MiB);
	EXPECT_DOUBLE_EQ(Meter.GetSecondsLeft(102.0), 8.0);
	EXPECT_EQ(Meter.GetPercent(), 20);
	EXPECT_DOUBLE_EQ(Meter.GetElapsedSeconds(103.5), 3.5);

	// Only the last few seconds count: a faster pace shows soon.
	for (int Second = 3; Second <= 8; ++Second)
	{
		// From 2 MiB the count grows by 0.4 MiB a second and reaches 4.4 MiB at 108. Multiplying
		// before dividing by 10 loses less than a byte, which the tolerance of 1.0 below absorbs.
		Meter.Update(100.0 + Second, 2 * MiB + (Second - 2) * 4 * MiB / 10, 10 * MiB);
	}
	// Over the whole run the speed would be 0.55 MiB/s, so 0.4 shows that the first two fast
	// seconds no longer count.
	EXPECT_NEAR(Meter.GetBytesPerSecond(108.0), 0.4 * MiB, 1.0);
	// A stall slows the speed down without any further update.
	EXPECT_LT(Meter.GetBytesPerSecond(112.0), 0.2 * MiB);
	// The average does cover the whole run, 4.4 MiB in the 8 seconds up to the last update.
	EXPECT_NEAR(Meter.GetAverageBytesPerSecond(), (4.4 * MiB) / 8.0, 1.0);
}

TEST(TransferMeterTest, AnUnknownTotalGivesNoPercentageAndNoTimeLeft)
{
	FTransferMeter Meter(0.0);
	// A total of -1 means unknown. Speed can still be measured, but time left comes back negative,
	// the sign for "cannot tell".
	Meter.Update(0.0, 0, -1);
	Meter.Update(1.0, 3 * MiB, -1);
	EXPECT_EQ(Meter.GetPercent(), -1);
	EXPECT_GT(Meter.GetBytesPerSecond(1.0), 0.0);
	EXPECT_LT(Meter.GetSecondsLeft(1.0), 0.0);
}

TEST(TransferMeterTest, ACountThatGoesBackStartsTheSpeedAfresh)
{
	FTransferMeter Meter(0.0);
	Meter.Update(0.0, 0, -1);
	Meter.Update(1.0, 5 * MiB, -1);
	// The count falls from 5 MiB to 1 byte, so measuring restarts at 1.1. At 1.2 just 0.1 seconds
	// have passed, too few for a speed; at 2.1 there is 1 MiB over 1 second.
	Meter.Update(1.1, 1, -1);
	EXPECT_LT(Meter.GetBytesPerSecond(1.2), 0.0);
	Meter.Update(2.1, 1 + MiB, -1);
	EXPECT_DOUBLE_EQ(Meter.GetBytesPerSecond(2.1), 1.0 * MiB);
}

TEST(TransferLineTest, FormatsSizesAndTimes)
{
	// Sizes from 1 KiB up show three significant digits. Times are cut down to whole seconds, so
	// 7.9 gives 0:07.
	const std::pair<double, const char*> Sizes[] = {{0, "0 B"}, {1023, "1023 B"}, {1536, "1.50 KiB"}, {12.345 * MiB, "12.3 MiB"}, {300 * 1024, "300 KiB"}, {2.5 * 1024 * MiB, "2.50 GiB"}};
	for (const auto& [Bytes, Text] : Sizes)
	{
		EXPECT_EQ(Utf8(FormatByteCount(Bytes)), Text);
	}
	const std::pair<double, const char*> Times[] = {{0.4, "0:00"}, {7.9, "0:07"}, {754, "12:34"}, {3723, "1:02:03"}};
	for (const auto& [Seconds, Text] : Times)
	{
		EXPECT_EQ(Utf8(FormatClockTime(Seconds)), Text);
	}
	EXPECT_EQ(Utf8(RenderProgressBar(0, 4)), "[----]");
	EXPECT_EQ(Utf8(RenderProgressBar(50, 4)), "[##--]");
	EXPECT_EQ(Utf8(RenderProgressBar(100, 4)), "[####]");
	// A percentage above 100 fills the bar and does not run past its end.
	EXPECT_EQ(Utf8(RenderProgressBar(250, 4)), "[####]");
}

TEST(TransferLineTest, FitsTheWidthDroppingTheLeastImportantFirst)
{
	const FTransferReadout Known = Readout(TEXT("tour-download"), MiB / 4, MiB, 300 * 1024, 2.5, 1.2);
	struct FCase
	{
		int32 Width;
		const char* Expected;
	};
	// The bar shrinks first: the rest of the line takes 68 columns, which leaves 11 cells at width
	// 79 and 32 at width 100. Next the bar and elapsed time go, then speed and time left, then the
	// bytes, then the percentage. Last of all the name is cut, with ~ as its final character.
	const FCase Cases[] = {
		{100, "tour-download  25% [########------------------------] 0.25/1.00 MiB 300 KiB/s left 0:02 elapsed 0:01"},
		{79, "tour-download  25% [###--------] 0.25/1.00 MiB 300 KiB/s left 0:02 elapsed 0:01"},
		{59, "tour-download  25% 0.25/1.00 MiB 300 KiB/s left 0:02"},
		{40, "tour-download  25% 0.25/1.00 MiB"},
		{30, "tour-download  25%"},
		{16, "tour-download"},
		{8, "tour-do~"},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Line = Utf8(FitTransferLine(Known, Case.Width));
		EXPECT_EQ(Line, Case.Expected) << "width " << Case.Width;
		EXPECT_LE(int32(Line.size()), Case.Width);
	}
	// Without a total: bytes only, no percentage, bar or time left.
	EXPECT_EQ(Utf8(FitTransferLine(Readout(TEXT("stream"), 3 * MiB, -1, MiB, -1.0, 4.0), 79)), "stream 3.00 MiB 1.00 MiB/s elapsed 0:04");
	// The word "upload " adds 7 columns to the 52 of the download's line and fills the width of 59
	// exactly.
	FTransferReadout Upload = Known;
	Upload.Direction = FTransferReadout::EDirection::Upload;
	EXPECT_EQ(Utf8(FitTransferLine(Upload, 59)), "upload tour-download  25% 0.25/1.00 MiB 300 KiB/s left 0:02");
}

TEST(TransferLineTest, PlainLinesAndSummariesSayEverythingKnown)
{
	EXPECT_EQ(Utf8(PlainTransferLine(Readout(TEXT("a"), MiB / 4, MiB, 300 * 1024, 2.5, 1.2))),
		"download a: 25%, 0.25/1.00 MiB, 300 KiB/s, left 0:02, elapsed 0:01");
	// Negative values mean unknown, and their parts are left out altogether.
	EXPECT_EQ(Utf8(PlainTransferLine(Readout(TEXT("a"), 100, -1, -1.0, -1.0, 0.0))), "download a: 100 B, elapsed 0:00");
	// A finished count is shown once, an incomplete one as "0.25 of 1.00". Durations change from
	// seconds to a clock time for the longer run, and a negative speed drops the brackets.
	EXPECT_EQ(Utf8(TransferSummary(Readout(TEXT("a"), MiB, MiB, -1.0, -1.0, 2.25), 455.0 * 1024, 200, false)), "download a: 1.00 MiB in 2.2 s (455 KiB/s), status 200");
	EXPECT_EQ(Utf8(TransferSummary(Readout(TEXT("a"), MiB / 4, MiB, -1.0, -1.0, 75.0), -1.0, 500, true)), "download a: 0.25 of 1.00 MiB in 1:15, status 500, no response");
}

TEST(TransferBoardTest, FollowsATransferByItsIdAcrossItsRequests)
{
	FTransferBoard Board;
	// A size probe of one byte and no total, then two chunks counting on from it.
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("ranged"), 1, -1, 0.0);
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("ranged"), 1024, 4 * MiB, 0.2);
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("ranged"), 2 * MiB, 4 * MiB, 1.2);
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("ranged"), 3 * MiB, 4 * MiB, 2.2);
	const TArray<FString> Lines = Board.GetLiveLines(79, 2.2);
	ASSERT_EQ(Lines.Num(), 1);
	// The speed is 3 MiB less the probe's byte over 2.2 seconds, so neither the probe nor the
	// total that appears later restarts the measurement. The last MiB would take 0.7 seconds, cut
	// to 0:00.
	EXPECT_EQ(Utf8(Lines[0]), "ranged  75% [#############----] 3.00/4.00 MiB 1.36 MiB/s left 0:00 elapsed 0:02");
	const TArray<FString> Summaries = Board.OnComplete(TEXT("ranged"), 200, false, 3.0);
	ASSERT_EQ(Summaries.Num(), 1);
	// The time runs to completion at 3.0, but the speed covers the span up to the last progress at
	// 2.2; otherwise it would be 1.00 MiB/s.
	EXPECT_EQ(Utf8(Summaries[0]), "download ranged: 3.00 of 4.00 MiB in 3.0 s (1.36 MiB/s), status 200");
	EXPECT_TRUE(Board.GetLiveLines(79, 3.0).IsEmpty());
}

TEST(TransferBoardTest, TransfersWithoutBodyBytesGetNoLine)
{
	FTransferBoard Board;
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("post"), 0, -1, 0.0);
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("big"), 512, 2048, 0.0);
	const TArray<FString> Lines = Board.GetLiveLines(79, 0.5);
	ASSERT_EQ(Lines.Num(), 1);
	// rfind with position 0 tests how the line starts.
	EXPECT_EQ(Utf8(Lines[0]).rfind("big ", 0), 0u) << Utf8(Lines[0]);
	// A transfer that never had a byte gets no summary either. "big" is then the one left to give
	// a plain line, due at once with an interval of 0.
	EXPECT_TRUE(Board.OnComplete(TEXT("post"), 200, false, 1.0).IsEmpty());
	EXPECT_TRUE(Board.TakePlainLines(0.0, 1.0).Num() == 1);
}

TEST(TransferBoardTest, ShowsEveryRunningTransferOnALineOfItsOwn)
{
	FTransferBoard Board;
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("first"), 100, 1000, 0.0);
	Board.OnProgress(FTransferBoard::EDirection::Upload, TEXT("second"), 10, 1000, 0.1);
	Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("first"), 200, 1000, 0.2);
	const TArray<FString> Lines = Board.GetLiveLines(59, 0.3);
	ASSERT_EQ(Lines.Num(), 2);
	// The order is that of first appearance: "first" stays on top after "second" has joined and
	// either has reported again.
	EXPECT_EQ(Utf8(Lines[0]).rfind("first  20%", 0), 0u) << Utf8(Lines[0]);
	EXPECT_EQ(Utf8(Lines[1]).rfind("upload second   1%", 0), 0u) << Utf8(Lines[1]);
}

TEST(TransferBoardTest, PlainLinesComeAtMostOncePerInterval)
{
	FTransferBoard Board;
	int Lines = 0;
	// Twenty seconds of progress, reported ten times a second.
	for (int Tenth = 0; Tenth <= 200; ++Tenth)
	{
		// The count starts at 1, since a transfer with no bytes would get no line.
		Board.OnProgress(FTransferBoard::EDirection::Download, TEXT("log"), 1 + Tenth * 1000, -1, Tenth / 10.0);
		Lines += Board.TakePlainLines(3.0, Tenth / 10.0).Num();
	}
	// Six lines fit one after each full 3 seconds, from 3 to 18. A line at the very start as well
	// would make seven.
	EXPECT_EQ(Lines, 6);
}
