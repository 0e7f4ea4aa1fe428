// Reads and writes a generated 10 MiB document of mixed objects and arrays with
// the engine's JSON module and with RapidJSON's DOM, in the same run, and prints
// both throughputs with their ratio. Targets: reading at least half of RapidJSON's
// DOM parse, writing at least as fast as RapidJSON's writer.
#include "Json.h"
#include "JsonBenchDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>

namespace
{
	constexpr size_t DocumentSize = 10u << 20;
	constexpr int32 Repetitions = 7;

	// The fastest of several runs: the least disturbed by other work on the machine.
	// Reset runs untimed after each run.
	double BestSeconds(const std::function<void()>& Run, const std::function<void()>& Reset = [] {})
	{
		double Best = 1e30;
		for (int32 Repetition = 0; Repetition < Repetitions; ++Repetition)
		{
			const auto Start = std::chrono::steady_clock::now();
			Run();
			const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
			Best = std::min(Best, Elapsed.count());
			Reset();
		}
		return Best;
	}

	// Bytes the C heap hands out at the moment (small blocks and mapped ones).
	size_t HeapInUse()
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	}

	bool Report(const char* Label, size_t Bytes, double Ours, double Anchor, const char* AnchorName, double Target)
	{
		const double MiB = double(Bytes) / double(1 << 20);
		const double Ratio = Anchor / Ours; // our throughput over the anchor's
		const bool bMet = Ratio >= Target;
		std::printf("%-16s engine %7.1f MiB/s (%6.2f ms)  %-22s %7.1f MiB/s (%6.2f ms)  ratio %.2f (target >= %.2f) %s\n",
			Label, MiB / Ours, Ours * 1e3, AnchorName, MiB / Anchor, Anchor * 1e3, Ratio, Target, bMet ? "ok" : "MISSED");
		return bMet;
	}
}

int main()
{
	const std::string Utf8 = JsonBench::GenerateDocument(DocumentSize);
	const FString Text = FString::FromUtf8(Utf8);
	std::printf("document: %.2f MiB of UTF-8 (%d UTF-16 code units)\n", double(Utf8.size()) / double(1 << 20), Text.Len());

	// Reading: the engine's reader over its FString (copied into the reader, as
	// Create(const FString&) does) against RapidJSON's DOM over the UTF-8 bytes.
	// Freeing each tree is left out of the time.
	TSharedPtr<FJsonObject> Object;
	const double OurRead = BestSeconds(
		[&] {
			if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
			{
				std::printf("the engine's reader rejected the document\n");
				std::exit(1);
			}
		},
		[&] { Object.Reset(); });
	rapidjson::Document Document;
	const double RapidRead = BestSeconds(
		[&] {
			if (Document.Parse(Utf8.data(), Utf8.size()).HasParseError())
			{
				std::printf("RapidJSON rejected the document\n");
				std::exit(1);
			}
		},
		[&] { rapidjson::Document().Swap(Document); });

	// Writing: each library writes its own tree of the document. The trees' sizes
	// show what each reader builds per byte of text.
	const size_t HeapBefore = HeapInUse();
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	const size_t HeapWithOurTree = HeapInUse();
	Document.Parse(Utf8.data(), Utf8.size());
	const size_t HeapWithBothTrees = HeapInUse();
	std::printf("trees: engine %.1f MiB, RapidJSON %.1f MiB of heap\n", double(HeapWithOurTree - HeapBefore) / double(1 << 20),
		double(HeapWithBothTrees - HeapWithOurTree) / double(1 << 20));
	FString Written;
	const double OurCondensed = BestSeconds([&] {
		FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Written));
	});
	const double RapidCondensed = BestSeconds([&] {
		rapidjson::StringBuffer Buffer;
		rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
		Document.Accept(Writer);
	});
	const double OurPretty = BestSeconds([&] {
		FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Written));
	});
	const double RapidPretty = BestSeconds([&] {
		rapidjson::StringBuffer Buffer;
		rapidjson::PrettyWriter<rapidjson::StringBuffer> Writer(Buffer);
		Document.Accept(Writer);
	});

	bool bAllMet = true;
	bAllMet &= Report("read", Utf8.size(), OurRead, RapidRead, "RapidJSON DOM parse", 0.5);
	bAllMet &= Report("write condensed", Utf8.size(), OurCondensed, RapidCondensed, "RapidJSON Writer", 1.0);
	bAllMet &= Report("write pretty", Utf8.size(), OurPretty, RapidPretty, "RapidJSON PrettyWriter", 1.0);
	std::printf("%s\n", bAllMet ? "all targets met" : "some targets MISSED");
	return 0;
}
