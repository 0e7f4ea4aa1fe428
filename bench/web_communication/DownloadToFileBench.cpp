// A 1 GiB download into a file through CreateHttpRequestGETDownload and
// executeHttpRequests from a local nginx, beside "curl -o" of the same file in the same
// run, for three kinds of body (zero bytes without a line break, CRLF text, random bytes)
// and on two file systems (the temporary directory's and tmpfs), both sides writing to
// the same one. For each: the throughput ratio (target at least 0.7 without line breaks,
// 0.5 otherwise), the process's peak resident memory during our download as a multiple
// of the file (target at most 3.5: the body, and the complete event's text lines in
// UTF-16), and the longest engine tick while bytes arrive (target at most 5 ms; the tick
// that completes the download, which appends the body to the file and makes the text
// lines, is reported apart). Ours and curl take turns and the best turn of each counts,
// so that other load on the machine touches both alike. Each of our turns runs in a fresh
// process (this program started again with OneDownloadArgument): memory the allocator
// keeps from one download (a body's text lines are millions of small blocks) would
// otherwise count in the next one's peak.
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
#include "WebCommunicationRequestCompleteObject.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;
	constexpr double PeakTarget = 3.5;
	constexpr double TickTargetSeconds = 0.005;
	constexpr const char* OneDownloadArgument = "--one-download";

	// What our turns of one kind showed beside their times.
	struct FOurFigures
	{
		FDownloadTicks Ticks;
		uint64_t PeakResident = 0;
	};

	// Seconds from executeHttpRequests to the complete event, or negative when the
	// download failed or the file came out short. The file goes afterwards.
	double TimeOurs(UBenchCompleteListener& Listener, const std::string& Url, const std::string& Target, FOurFigures& Figures)
	{
		TArray<FhttpRequest> Requests;
		FString RequestId;
		UWebCommunicationBPLibrary::CreateHttpRequestGETDownload(Requests, RequestId, {}, FString::FromUtf8(Url), {},
			EHTTPWebComFileDownloadResumeType::E_OVERWRITE, EHTTPWebComFileUpload::E_ad, FString::FromUtf8(Target), FString());
		if (Requests.Num() != 1 || !ResetPeakResident())
		{
			return -1.0;
		}
		const UWebCommunicationRequestCompleteObject* Transfer = Requests[0].requestObject;
		Listener.Completions = 0;
		UWebCommunicationBPLibrary* Executed = nullptr;
		const auto Start = FBenchClock::now();
		UWebCommunicationBPLibrary::executeHttpRequests(Requests, Executed);
		const bool bEnded = TickDownload([&] { return Listener.Completions > 0; }, [&] { return Transfer->GetActiveTransferCount() > 0; }, Figures.Ticks);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		Figures.PeakResident = PeakResidentBytes();
		std::error_code Error;
		const bool bWhole = bEnded && Listener.StatusCode == 200 && std::filesystem::file_size(Target, Error) == FileBytes;
		std::filesystem::remove(Target, Error);
		return bWhole ? Elapsed : -1.0;
	}

	// The fresh process's side: one download, then its figures on the standard output.
	int DownloadInThisProcess(const std::string& Url, const std::string& Target)
	{
		FOurFigures Figures;
		const double Elapsed = TimeOurs(UBenchCompleteListener::ListenToCompletions(), Url, Target, Figures);
		if (Elapsed < 0)
		{
			return 1;
		}
		std::printf("%.6f %llu %.6f %.6f %.6f\n", Elapsed, static_cast<unsigned long long>(Figures.PeakResident), Figures.Ticks.LongestWhileReceiving,
			Figures.Ticks.Completion, Figures.Ticks.AfterCompletion);
		return 0;
	}

	// One turn of ours in a fresh process: its seconds (negative when it failed), its
	// figures folded into Figures.
	double TimeOursInFreshProcess(const std::string& Work, const std::string& Url, FOurFigures& Figures)
	{
		const std::string Output = Work + "/figures.txt";
		if (!RunToEnd({std::filesystem::read_symlink("/proc/self/exe").string(), OneDownloadArgument, Url, Work + "/ours.bin"}, Output))
		{
			return -1.0;
		}
		double Elapsed = -1.0;
		uint64_t Peak = 0;
		FDownloadTicks Ticks;
		std::ifstream Figured(Output);
		if (!(Figured >> Elapsed >> Peak >> Ticks.LongestWhileReceiving >> Ticks.Completion >> Ticks.AfterCompletion))
		{
			return -1.0;
		}
		Figures.PeakResident = std::max(Figures.PeakResident, Peak);
		Figures.Ticks.LongestWhileReceiving = std::max(Figures.Ticks.LongestWhileReceiving, Ticks.LongestWhileReceiving);
		Figures.Ticks.Completion = std::max(Figures.Ticks.Completion, Ticks.Completion);
		Figures.Ticks.AfterCompletion = std::max(Figures.Ticks.AfterCompletion, Ticks.AfterCompletion);
		return Elapsed;
	}

	double TimeCurlInto(const std::string& Url, const std::string& Target)
	{
		const double Elapsed = TimeCurl({"-o", Target, Url});
		std::error_code Error;
		std::filesystem::remove(Target, Error);
		return Elapsed;
	}

	// One kind of body on one file system: the lines it prints; how many targets it missed.
	int MeasureKind(const FLocalNginx& Nginx, const std::string& Work, const char* FileSystem, EBenchContent Content)
	{
		const std::string Source = Work + "/www/file.bin";
		MakeContentFile(Source, FileBytes, Content);
		const std::string Url = Nginx.Url("/file.bin");
		FOurFigures Figures;
		const FTurnTimes Download = BestOfAlternateTurns(Turns, [&] { return TimeOursInFreshProcess(Work, Url, Figures); },
			[&] { return TimeCurlInto(Url, Work + "/curl.bin"); });
		std::error_code Error;
		std::filesystem::remove(Source, Error);

		const std::string Label = std::string("download of 1 GiB of ") + ContentName(Content) + " into a file on " + FileSystem;
		const double RatioTarget = Content == EBenchContent::Zeros ? 0.7 : 0.5;
		int Missed = PrintCurlRatio({.Label = Label.c_str(), .CurlCommand = "curl -o", .Bytes = FileBytes, .Target = RatioTarget}, Download) ? 0 : 1;
		const double PeakRatio = double(Figures.PeakResident) / double(FileBytes);
		std::printf("  peak resident memory %.0f MiB, %.2f x the file (target <= %.1f): %s\n", double(Figures.PeakResident) / MiB, PeakRatio,
			PeakTarget, PeakRatio <= PeakTarget ? "ok" : "MISSED");
		const double Longest = Figures.Ticks.LongestWhileReceiving;
		std::printf("  longest tick while bytes arrived %.2f ms (target <= 5): %s\n", Longest * 1000.0, Longest <= TickTargetSeconds ? "ok" : "MISSED");
		std::printf("  the completion's tick (text lines, append to the file) %.0f ms, the event's broadcast %.0f ms\n",
			Figures.Ticks.Completion * 1000.0, Figures.Ticks.AfterCompletion * 1000.0);
		std::fflush(stdout);
		Missed += PeakRatio <= PeakTarget ? 0 : 1;
		Missed += Longest <= TickTargetSeconds ? 0 : 1;
		return Missed;
	}
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	FGameThread::SetCurrentThreadAsGameThread();
	if (argc == 4 && std::string(argv[1]) == OneDownloadArgument)
	{
		return DownloadInThisProcess(argv[2], argv[3]);
	}
	int ExitCode = 0;
	for (const FBenchFileSystem& FileSystem : BenchFileSystems())
	{
		const int Result = MeasureBesideLocalNginx("webcom-download-bench", [&](const FLocalNginx& Nginx, const std::string& Work) {
			int Missed = 0;
			for (const EBenchContent Content : {EBenchContent::Zeros, EBenchContent::CrlfText, EBenchContent::RandomBytes})
			{
				Missed += MeasureKind(Nginx, Work, FileSystem.Name, Content);
			}
			return Missed;
		}, FileSystem.Parent);
		ExitCode = std::max(ExitCode, Result);
	}
	return ExitCode;
}
