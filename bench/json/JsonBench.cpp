// Reads and writes a generated 10 MiB document of mixed objects and arrays with
// the engine's JSON module and with RapidJSON's DOM, in the same run with the two
// taking turns, and prints both throughputs with their ratio. Targets: reading at
// least half of RapidJSON's DOM parse with a tree at most 2.5 times the size of
// RapidJSON's, writing at least 0.8 of RapidJSON's writers' speed.
#include "Json.h"
#include "JsonBenchDocument.h"

#include "BenchTiming.h"
#include "ResidentMemory.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <string>

namespace
{
	constexpr size_t DocumentSize = 10u << 20;
	constexpr int Turns = 9;
	constexpr double ReadTarget = 0.5;
	constexpr double TreeSizeTarget = 2.5;
	constexpr double WriteTarget = 0.8;

	// The seconds one run of Job takes; Reset runs untimed after it.
	template <typename FJob, typename FReset>
	double TimeRun(FJob Job, FReset Reset)
	{
		const FBenchClock::time_point Start = FBenchClock::now();
		Job();
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		Reset();
		return Elapsed;
	}
	template <typename FJob>
	double TimeRun(FJob Job)
	{
		return TimeRun(Job, [] {});
	}

	// Bytes the C heap hands out at the moment (small blocks and mapped ones).
	size_t HeapInUse()
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	}

	// Each library writes its own tree in one layout, taking turns.
	template <class PrintPolicy, class RapidWriter>
	FTurnTimes TimeWriting(const TSharedPtr<FJsonObject>& Object, const rapidjson::Document& Document)
	{
		FString Written;
		return BestOfAlternateTurns(
			Turns,
			[&] { return TimeRun([&] { FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Written)); }); },
			[&] {
				return TimeRun([&] {
					rapidjson::StringBuffer Buffer;
					RapidWriter Writer(Buffer);
					Document.Accept(Writer);
				});
			});
	}

	bool Report(const char* Label, size_t Bytes, const FTurnTimes& Times, const char* AnchorName, double Target)
	{
		const double MiB = double(Bytes) / double(1 << 20);
		const double Ratio = Times.Anchor / Times.Ours; // our throughput over the anchor's
		const bool bMet = Ratio >= Target;
		std::printf("%-16s engine %7.1f MiB/s (%6.2f ms)  %-22s %7.1f MiB/s (%6.2f ms)  ratio %.2f (target >= %.2f) %s\n",
			Label, MiB / Times.Ours, Times.Ours * 1e3, AnchorName, MiB / Times.Anchor, Times.Anchor * 1e3, Ratio, Target, bMet ? "ok" : "MISSED");
		return bMet;
	}

	void Require(bool bCondition, const char* What)
	{
		if (!bCondition)
		{
			std::printf("%s\n", What);
			std::exit(1);
		}
	}
}

int main()
{
	const std::string Utf8 = JsonBench::GenerateDocument(DocumentSize);
	const FString Text = FString::FromUtf8(Utf8);
	std::printf("document: %.2f MiB of UTF-8 (%d UTF-16 code units); best of %d turns each, taken in turn\n",
		double(Utf8.size()) / double(1 << 20), Text.Len(), Turns);

	// Reading: the engine's reader over its FString (copied into the reader, as
	// Create(const FString&) does) against RapidJSON's DOM over the UTF-8 bytes.
	// Freeing each tree is left out of the time.
	TSharedPtr<FJsonObject> Object;
	rapidjson::Document Document;
	const FTurnTimes Read = BestOfAlternateTurns(
		Turns,
		[&] {
			return TimeRun([&] { Require(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object), "the engine's reader rejected the document"); },
				[&] { Object.Reset(); });
		},
		[&] {
			return TimeRun([&] { Require(!Document.Parse(Utf8.data(), Utf8.size()).HasParseError(), "RapidJSON rejected the document"); },
				[&] { rapidjson::Document().Swap(Document); });
		});

	// Writing: each library writes its own tree of the document. The trees' sizes
	// show what each reader builds per byte of text.
	const size_t HeapBefore = HeapInUse();
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	const size_t OurTree = HeapInUse() - HeapBefore;
	Document.Parse(Utf8.data(), Utf8.size());
	const size_t RapidTree = HeapInUse() - HeapBefore - OurTree;
	const FTurnTimes Condensed = TimeWriting<TCondensedJsonPrintPolicy<TCHAR>, rapidjson::Writer<rapidjson::StringBuffer>>(Object, Document);
	const FTurnTimes Pretty = TimeWriting<TPrettyJsonPrintPolicy<TCHAR>, rapidjson::PrettyWriter<rapidjson::StringBuffer>>(Object, Document);

	bool bAllMet = true;
	bAllMet &= Report("read", Utf8.size(), Read, "RapidJSON DOM parse", ReadTarget);
	const double TreeRatio = double(OurTree) / double(RapidTree);
	const bool bTreeMet = TreeRatio <= TreeSizeTarget;
	bAllMet &= bTreeMet;
	std::printf("tree size        engine %7.1f MiB              RapidJSON DOM          %7.1f MiB              ratio %.2f (target <= %.2f) %s\n",
		double(OurTree) / double(1 << 20), double(RapidTree) / double(1 << 20), TreeRatio, TreeSizeTarget, bTreeMet ? "ok" : "MISSED");
	bAllMet &= Report("write condensed", Utf8.size(), Condensed, "RapidJSON Writer", WriteTarget);
	bAllMet &= Report("write pretty", Utf8.size(), Pretty, "RapidJSON PrettyWriter", WriteTarget);
	std::printf("peak resident memory: %.1f MiB\n", double(PeakResidentBytes()) / double(1 << 20));
	std::printf("%s\n", bAllMet ? "all targets met" : "some targets MISSED");
	return 0;
}
