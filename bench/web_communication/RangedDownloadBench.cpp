// The ranged low-memory download (CreateHttpRequestGETLowRamDownload, 8 MiB chunks) from
// a local nginx, measured in one run on two file systems (the temporary directory's and
// tmpfs), both sides writing to the same one:
// - throughput of a 1 GiB file beside "curl -o" of the same file (target at least 0.9);
//   turns alternate and the best of each counts, so that other load on the machine
//   touches both alike;
// - the longest engine tick while bytes arrive (target at most 5 ms; the ticks that
//   append a chunk to the file, and the one that broadcasts the chain's complete event,
//   are reported apart);
// - the process's peak resident memory while a 256 MiB and a 1 GiB file come in, as
//   growth over the memory the process held right before (target under two chunks plus
//   32 MiB for both, and the large file's figure less than a chunk above the small one's).
//
// The peak is the kernel's own high-water mark (VmHWM), reset to the current resident
// size through /proc/self/clear_refs right before the download. Unlike VmRSS sampled from
// a thread, it cannot miss a peak that lasts less than a sampling period, such as a
// chunk's buffer and its grown copy held together for a moment. Each file size is
// measured in a fresh process (this program started again with PeakArgument): memory the
// allocator keeps after one download would otherwise hide the next one's peak, and the
// figure would depend on which size ran first.
#include "Async/Async.h"
#include "BenchCompleteListener.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "CurlRatio.h"
#include "DownloadTicks.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "UObject/UObjectGlobals.h"
#include "WebCommunicationBPLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{
	constexpr double MiB = 1024.0 * 1024.0;
	constexpr int32 ChunkBytes = 8 << 20;
	constexpr uint64_t SmallFileBytes = 256ull << 20;
	constexpr uint64_t LargeFileBytes = 1ull << 30;
	constexpr double RatioTarget = 0.9;
	constexpr double TickTargetSeconds = 0.005;
	constexpr double PeakGrowthTargetMiB = 2.0 * ChunkBytes / MiB + 32.0;
	constexpr int Turns = 3;
	constexpr const char* PeakArgument = "--peak-of-ranged-download";

	const char* Verdict(bool bMet)
	{
		return bMet ? "MET" : "MISSED";
	}

	// Seconds from executeHttpRequests to the chain's one complete event, or negative when
	// the chain failed or the file is not the resource's size.
	double TimeRanged(UBenchCompleteListener& Listener, const std::string& Url, const std::string& Target, uint64_t FileBytes, FDownloadTicks& Ticks)
	{
		TArray<FhttpRequest> Requests;
		FString RequestId;
		UWebCommunicationBPLibrary::CreateHttpRequestGETLowRamDownload(Requests, RequestId, {}, FString::FromUtf8(Url), {},
			EHTTPWebComFileDownloadResumeType::E_OVERWRITE, EHTTPWebComFileUpload::E_ad, FString::FromUtf8(Target), ChunkBytes, FString());
		if (Requests.Num() != 1)
		{
			return -1.0;
		}
		Listener.Completions = 0;
		UWebCommunicationBPLibrary* Executed = nullptr;
		const auto Start = FBenchClock::now();
		UWebCommunicationBPLibrary::executeHttpRequests(Requests, Executed);
		// A piece ends in the tick that appends it to the file.
		uint64_t FileSizeSeen = 0;
		const auto PieceEnded = [&] {
			std::error_code Error;
			const uint64_t Size = std::filesystem::file_size(Target, Error);
			const bool bGrew = !Error && Size > FileSizeSeen;
			FileSizeSeen = Error ? FileSizeSeen : Size;
			return bGrew;
		};
		const bool bEnded = TickDownload([&] { return Listener.Completions > 0; }, [&] { return Listener.Completions == 0; }, PieceEnded, Ticks);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		std::error_code Error;
		const bool bWhole = bEnded && Listener.StatusCode == 206 && std::filesystem::file_size(Target, Error) == FileBytes;
		return bWhole ? Elapsed : -1.0;
	}

	// A peak of resident memory: its growth over the resident size right before the download.
	struct FPeak
	{
		uint64_t Growth = 0;
		uint64_t Baseline = 0;
	};

	// The fresh process's side: one ranged download, then "<growth> <baseline>" in bytes on
	// the standard output. Exits with 0 only when the peak could be reset and the file came whole.
	int MeasurePeakInThisProcess(const std::string& Url, const std::string& Target, uint64_t FileBytes)
	{
		UBenchCompleteListener& Listener = UBenchCompleteListener::ListenToCompletions();
		if (!ResetPeakResident())
		{
			return 1;
		}
		const uint64_t Baseline = ResidentBytes();
		FDownloadTicks Ticks;
		if (TimeRanged(Listener, Url, Target, FileBytes, Ticks) < 0)
		{
			return 1;
		}
		const uint64_t Peak = PeakResidentBytes();
		std::printf("%llu %llu\n", static_cast<unsigned long long>(Peak - std::min(Baseline, Peak)), static_cast<unsigned long long>(Baseline));
		return 0;
	}

	std::optional<FPeak> PeakInFreshProcess(const std::string& Work, const std::string& Url, const std::string& Target, uint64_t FileBytes)
	{
		const std::string Output = Work + "/peak.txt";
		if (!RunToEnd({std::filesystem::read_symlink("/proc/self/exe").string(), PeakArgument, Url, Target, std::to_string(FileBytes)}, Output))
		{
			return std::nullopt;
		}
		FPeak Peak;
		std::ifstream Figures(Output);
		if (!(Figures >> Peak.Growth >> Peak.Baseline))
		{
			return std::nullopt;
		}
		return Peak;
	}

	// Prints one file size's peak and whether it is under the target; false when missed.
	bool ReportPeak(const char* Label, const std::optional<FPeak>& Peak)
	{
		if (!Peak)
		{
			std::printf("peak resident growth, ranged download of %s: FAILED (download failed or VmHWM cannot be reset)\n", Label);
			return false;
		}
		const double GrowthMiB = double(Peak->Growth) / MiB;
		const bool bMet = GrowthMiB < PeakGrowthTargetMiB;
		std::printf("peak resident growth, ranged download of %s: %.1f MiB over a %.1f MiB baseline (target < %.0f MiB): %s\n", Label,
			GrowthMiB, double(Peak->Baseline) / MiB, PeakGrowthTargetMiB, Verdict(bMet));
		return bMet;
	}
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	FGameThread::SetCurrentThreadAsGameThread();
	if (argc == 5 && std::string(argv[1]) == PeakArgument)
	{
		return MeasurePeakInThisProcess(argv[2], argv[3], std::stoull(argv[4]));
	}
	UBenchCompleteListener& Listener = UBenchCompleteListener::ListenToCompletions();
	int ExitCode = 0;
	for (const FBenchFileSystem& FileSystem : BenchFileSystems())
	{
		const int Result = MeasureBesideLocalNginx("webcom-ranged-bench", [&](const FLocalNginx& Nginx, const std::string& Work) {
			int Failures = 0;
			MakeSparseFile(Work + "/www/small.bin", SmallFileBytes);
			MakeSparseFile(Work + "/www/large.bin", LargeFileBytes);
			const std::string SmallUrl = Nginx.Url("/small.bin");
			const std::string LargeUrl = Nginx.Url("/large.bin");
			const std::string Ours = Work + "/ours.bin";
			const std::string Curl = Work + "/curl.bin";
			std::printf("on %s:\n", FileSystem.Name);

			// Each figure also holds what the first transfer of a process sets up once.
			const std::optional<FPeak> SmallPeak = PeakInFreshProcess(Work, SmallUrl, Ours, SmallFileBytes);
			const std::optional<FPeak> LargePeak = PeakInFreshProcess(Work, LargeUrl, Ours, LargeFileBytes);

			FDownloadTicks Ticks;
			std::error_code Error;
			const FTurnTimes Download = BestOfAlternateTurns(Turns,
				[&] {
					const double Elapsed = TimeRanged(Listener, LargeUrl, Ours, LargeFileBytes, Ticks);
					std::filesystem::remove(Ours, Error);
					return Elapsed;
				},
				[&] {
					const double Elapsed = TimeCurl({"-o", Curl, LargeUrl});
					std::filesystem::remove(Curl, Error);
					return Elapsed;
				});
			const FCurlComparison Comparison{.Label = "ranged download of 1 GiB in 8 MiB chunks", .CurlCommand = "curl -o",
				.Bytes = LargeFileBytes, .Target = RatioTarget, .MetWord = Verdict(true)};
			Failures += PrintCurlRatio(Comparison, Download) ? 0 : 1;
			const bool bTicksMet = Ticks.LongestWhileReceiving <= TickTargetSeconds;
			std::printf("longest tick while bytes arrived %.2f ms (target <= 5): %s; the longest that appended a chunk to the file or"
				" broadcast the complete event %.1f ms\n", Ticks.LongestWhileReceiving * 1000.0, Verdict(bTicksMet), Ticks.Completion * 1000.0);
			Failures += bTicksMet ? 0 : 1;
			Failures += ReportPeak("256 MiB", SmallPeak) ? 0 : 1;
			Failures += ReportPeak("1 GiB", LargePeak) ? 0 : 1;
			if (SmallPeak && LargePeak)
			{
				// Memory that follows the file's size would be four times the small file's
				// figure; less than one chunk more is allocator noise.
				const double ExtraMiB = (double(LargePeak->Growth) - double(SmallPeak->Growth)) / MiB;
				const bool bFlat = ExtraMiB < ChunkBytes / MiB;
				std::printf("peak growth of the 1 GiB file minus the 256 MiB file's: %+.1f MiB (target < %.0f MiB): %s\n", ExtraMiB,
					ChunkBytes / MiB, Verdict(bFlat));
				Failures += bFlat ? 0 : 1;
			}
			return Failures;
		}, FileSystem.Parent);
		ExitCode = std::max(ExitCode, Result);
	}
	return ExitCode;
}
