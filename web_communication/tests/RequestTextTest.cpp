// The executor's and the handlers' text pieces: decimal numbers, "Range" values, form
// bodies, the file page's items and the speed sample.
#include "DecimalText.h"
#include "FileInfoPage.h"
#include "RequestExecution.h"
#include "RequestHandlerFrames.h"
#include "WebComTestSupport.h"

#include "Misc/Timespan.h"

#include <optional>

TEST(DecimalTextTest, WritesSignedDecimalsWithoutGroupingOrLeadingZeros)
{
	EXPECT_EQ(int64ToString(0), TEXT("0"));
	EXPECT_EQ(int64ToString(1000), TEXT("1000"));
	EXPECT_EQ(int64ToString(-42), TEXT("-42"));
	// 3221225472 is above the 32-bit maximum of 2147483647, so a narrowing conversion would show
	// here.
	EXPECT_EQ(int64ToString(3221225472), TEXT("3221225472"));
	EXPECT_EQ(int64ToString(MAX_int64), TEXT("9223372036854775807"));
	// The minimum has no positive counterpart in int64; negating it before writing the digits
	// would overflow.
	EXPECT_EQ(int64ToString(MIN_int64), TEXT("-9223372036854775808"));
}

TEST(DecimalTextTest, ReadsALeadingNumberAsTheCLibraryDoes)
{
	// An empty optional separates "no digits" from a real 0. 4294967301 is 2^32 + 5, so a 32-bit
	// read would return 5, and numbers beyond 64 bits stop at the nearest limit instead of
	// wrapping.
	const struct
	{
		const TCHAR* Text;
		std::optional<int64> Expected;
	} Cases[] = {
		{TEXT("1000"), 1000},
		{TEXT("  \t-17"), -17},
		{TEXT("+8"), 8},
		{TEXT("12abc"), 12},
		{TEXT("4294967301"), 4294967301},
		{TEXT("99999999999999999999999"), MAX_int64},
		{TEXT("-99999999999999999999999"), MIN_int64},
		{TEXT("-9223372036854775808"), MIN_int64},
		{TEXT("*"), std::nullopt},
		{TEXT(""), std::nullopt},
		{TEXT("-"), std::nullopt},
		{TEXT(" x1"), std::nullopt},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ReadLeadingInt64(Case.Text), Case.Expected) << FString(Case.Text).ToUtf8();
	}
}

TEST(RequestExecutionTextTest, RangeValuesOfResumedAndRangedDownloads)
{
	EXPECT_EQ(ResumeRangeValue(1000), TEXT("bytes=1000-"));
	EXPECT_EQ(ResumeRangeValue(3221225472), TEXT("bytes=3221225472-"));

	// The end is start plus chunk size as long as that does not pass the total: 4000 + 1000 = 5000
	// is written out, while 4500 + 1000 = 5500 leaves the range open. A total of 0 gives "0-0",
	// and the last row needs 64-bit sums.
	const struct
	{
		int64 RangeStart;
		int64 ChunkSize;
		int64 Total;
		const TCHAR* Expected;
	} Chunks[] = {
		{0, 1000, 0, TEXT("bytes=0-0")},
		{0, 1000, 5000, TEXT("bytes=0-1000")},
		{4000, 1000, 5000, TEXT("bytes=4000-5000")},
		{4500, 1000, 5000, TEXT("bytes=4500-")},
		{4294967296, 1000, 6442450944, TEXT("bytes=4294967296-4294968296")},
	};
	for (const auto& Chunk : Chunks)
	{
		EXPECT_EQ(ChunkRangeValue(Chunk.RangeStart, Chunk.ChunkSize, Chunk.Total), Chunk.Expected) << FString(Chunk.Expected).ToUtf8();
	}
}

TEST(RequestExecutionTextTest, FormBodyJoinsFieldsInTheMapsOrderUnencoded)
{
	EXPECT_EQ(buildFormBody({{TEXT("a"), TEXT("1")}, {TEXT("b"), TEXT("2")}}), TEXT("a=1&b=2"));
	EXPECT_EQ(buildFormBody({{TEXT("name"), TEXT("x y&z")}}), TEXT("name=x y&z"));
	EXPECT_EQ(buildFormBody({}), TEXT(""));
}

namespace
{
	// A page whose list after the marker holds Count items: item i is "\"v<i>\"".
	FString PageWithItems(int32 Count, const TCHAR* Marker = TEXT("itemJson:"))
	{
		FString Page = TEXT("<html>window.viewerData = {config: 1, ");
		// The marker is a parameter so that a test can misspell it or change its letter case. Two
		// items give: itemJson: ["v0","v1"]}</html>
		Page += Marker;
		Page += TEXT(" [");
		for (int32 Item = 0; Item < Count; ++Item)
		{
			Page += Item == 0 ? TEXT("") : TEXT(",");
			Page += FString::Printf(TEXT("\"v%d\""), Item);
		}
		return Page + TEXT("]}</html>");
	}
}

TEST(FileInfoPageTest, NameAndSizeAreTheSecondAndThe28thItem)
{
	FString Page = PageWithItems(28);
	// The quotes are part of the pattern; without them "v1" would also match the start of "v10" to
	// "v19".
	Page.ReplaceInline(TEXT("\"v1\""), TEXT("\"report.pdf\""));
	// Items count from 0, so "v27" is the 28th. The doubled bracket checks that the size is still
	// read when another list closes right behind it.
	Page.ReplaceInline(TEXT("\"v27\"]"), TEXT("\"3221225472\"]]"));
	const std::optional<FFileInfoPageItems> Items = ParseFileInfoPage(Page);
	ASSERT_TRUE(Items);
	EXPECT_EQ(Items->fileName, TEXT("report.pdf"));
	EXPECT_EQ(Items->fileSizeInBytes, 3221225472);

	EXPECT_FALSE(ParseFileInfoPage(PageWithItems(27)));
	// Forty items are more than enough, so only the wrong marker can make this page fail.
	EXPECT_FALSE(ParseFileInfoPage(PageWithItems(40, TEXT("itemJs:"))));
	// The marker in any letter case; empty items do not count.
	EXPECT_TRUE(ParseFileInfoPage(PageWithItems(28, TEXT("ITEMJSON:"))));
	FString WithEmptyItem = PageWithItems(27);
	// The extra comma makes 28 slots out of 27 real items, and the page must still be refused.
	WithEmptyItem.ReplaceInline(TEXT(",\"v5\""), TEXT(",,\"v5\""));
	EXPECT_FALSE(ParseFileInfoPage(WithEmptyItem));
	// A size that is no number reads as 0.
	const std::optional<FFileInfoPageItems> NoSize = ParseFileInfoPage(PageWithItems(28));
	ASSERT_TRUE(NoSize);
	EXPECT_EQ(NoSize->fileSizeInBytes, 0);
}

TEST(SpeedSampleTest, MegabitsBetweenSamplesAtLeastASecondApart)
{
	TArray<FhttpRequest> Requests;
	FString Id;
	UWebCommunicationBPLibrary::CreateHttpRequestGET({}, TEXT("http://a"), {}, TEXT("speed"), Requests, Id);
	UWebCommunicationRequestCompleteObject& Object = *Requests[0].requestObject;
	const int64 Start = 638000000000000000;

	// There is no earlier sample to compare with, so the speed stays 0 and 1000 bytes become the
	// base.
	SampleTransferSpeed(Object, 1000, Start);
	EXPECT_EQ(Object.megabitPerSecond, 0.0f) << "the first sample only starts the count";
	SampleTransferSpeed(Object, 500000, Start + ETimespan::TicksPerSecond / 2);
	EXPECT_EQ(Object.megabitPerSecond, 0.0f);
	// A sample after half a second is ignored entirely. If it moved the base to 500000, the next
	// difference would be too small.
	EXPECT_EQ(Object.lastSampleBytes, 1000);

	// 1.5 s later: the megabits received since the first sample, not divided by the time.
	SampleTransferSpeed(Object, 1000 + 1310720, Start + ETimespan::TicksPerSecond * 3 / 2);
	// 1310720 bytes are 10485760 bits, and divided by 1048576 that is exactly 10, so comparing
	// floats for equality works. Dividing by the 1.5 s as well would give about 6.67.
	EXPECT_EQ(Object.megabitPerSecond, 10.0f);
	// An accepted sample becomes the new base, in bytes and in ticks.
	EXPECT_EQ(Object.lastSampleBytes, 1000 + 1310720);
	EXPECT_EQ(Object.lastSampleTicks, Start + ETimespan::TicksPerSecond * 3 / 2);
}
