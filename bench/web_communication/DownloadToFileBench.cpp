// A 1 GiB download into a file through CreateHttpRequestGETDownload and
// executeHttpRequests from a local nginx, beside "curl -o" of the same file in the same
// run (throughput ratio, target at least 0.8), with the process's peak resident memory
// and the longest engine tick while the transfer runs (target under 5 ms; the tick that
// completes the download, which writes the body into the file, is reported apart).
// Ours and curl run in turns and the best turn of each counts, so that other load on
// the machine touches both alike.
#include "Async/Async.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "CurlRatio.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;
}

// The Blueprint's side: a handler bound to the completion event.
class UDownloadBenchListener : public UObject
{
	DECLARE_UCLASS(UDownloadBenchListener, UObject)
public:
	void OnComplete(const TArray<FString>&, const TArray<FString>&, int32 statusCode, const TArray<uint8>&, FString)
	{
		bCompleted = true;
		StatusCode = statusCode;
	}

	bool bCompleted = false;
	int32 StatusCode = 0;
};

static FPackageRegistrant DownloadBenchRegistrant(TEXT("/Script/WebComDownloadBench"), [](FPackageBuilder& Package)
{
	Package.Class<UDownloadBenchListener>(TEXT("DownloadBenchListener"))
		.Function<&UDownloadBenchListener::OnComplete>(TEXT("OnComplete"),
			{TEXT("data"), TEXT("header"), TEXT("statusCode"), TEXT("byteData"), TEXT("requestID")}, FUNC_None);
});

namespace
{
	// Engine ticks of one download: the longest while the transfer ran, the one whose
	// completion handler wrote the file, and the one that broadcast the complete event.
	struct FTickTimes
	{
		double LongestTransfer = 0.0;
		double Completion = 0.0;
		double Broadcast = 0.0;
	};

	// Seconds from executeHttpRequests to the complete event, or negative when the
	// download failed or the file came out short.
	double TimeOurs(UDownloadBenchListener& Listener, const std::string& Url, const std::string& Target, FTickTimes& OutTicks)
	{
		TArray<FhttpRequest> Requests;
		FString RequestId;
		UWebCommunicationBPLibrary::CreateHttpRequestGETDownload(Requests, RequestId, {}, FString::FromUtf8(Url), {},
			EHTTPWebComFileDownloadResumeType::E_OVERWRITE, EHTTPWebComFileUpload::E_ad, FString::FromUtf8(Target), FString());
		if (Requests.Num() != 1)
		{
			return -1.0;
		}
		const UWebCommunicationRequestCompleteObject* Transfer = Requests[0].requestObject;
		Listener.bCompleted = false;
		UWebCommunicationBPLibrary* Executed = nullptr;
		const auto Start = FBenchClock::now();
		UWebCommunicationBPLibrary::executeHttpRequests(Requests, Executed);
		auto LastTick = Start;
		while (!Listener.bCompleted && Seconds(FBenchClock::now() - Start) < 600.0)
		{
			const bool bWasRunning = Transfer->GetActiveTransferCount() > 0;
			const auto TickStart = FBenchClock::now();
			FGameThread::TickOnce(float(Seconds(TickStart - LastTick)));
			LastTick = FBenchClock::now();
			const double Tick = Seconds(LastTick - TickStart);
			double& Slot = Listener.bCompleted ? OutTicks.Broadcast
				: bWasRunning && Transfer->GetActiveTransferCount() == 0 ? OutTicks.Completion : OutTicks.LongestTransfer;
			Slot = std::max(Slot, Tick);
			// A frame's pause, as the engine loop has between ticks.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		std::error_code Error;
		const bool bWhole = Listener.bCompleted && Listener.StatusCode == 200 && std::filesystem::file_size(Target, Error) == FileBytes;
		return bWhole ? Elapsed : -1.0;
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	FGameThread::SetCurrentThreadAsGameThread();
	return MeasureBesideLocalNginx("webcom-download-bench", [](const FLocalNginx& Nginx, const std::string& Work) {
		int Failures = 0;
		MakeSparseFile(Work + "/www/file.bin", FileBytes);
		const std::string Url = Nginx.Url("/file.bin");

		UDownloadBenchListener* Listener = NewObject<UDownloadBenchListener>();
		Listener->AddToRoot();
		UWebCommunicationBPLibrary::getWebCommunicationTarget()->onhttpRequestCompleteDelegate.AddUniqueDynamic(Listener, FName(TEXT("OnComplete")));

		FTickTimes Ticks;
		FTurnTimes Download;
		Download.Ours = BestOfTurns(Turns, [&] { return TimeOurs(*Listener, Url, Work + "/ours.bin", Ticks); });
		const double PeakMiB = double(PeakResidentBytes()) / MiB;
		Download.Anchor = BestOfTurns(Turns, [&] { return TimeCurl({"-o", Work + "/curl.bin", Url}); });
		const FCurlComparison Comparison{.Label = "download of 1 GiB into a file", .CurlCommand = "curl -o", .Bytes = FileBytes, .Target = 0.8};
		Failures += PrintCurlRatio(Comparison, Download) ? 0 : 1;
		std::printf("  peak resident memory %.0f MiB (the body is held in memory before it is written)\n", PeakMiB);
		std::printf("  longest tick while the transfer ran %.2f ms (target < 5): %s\n", Ticks.LongestTransfer * 1000.0,
			Ticks.LongestTransfer < 0.005 ? "ok" : "MISSED");
		std::printf("  the completion's tick (text lines, append to the file) %.0f ms, the event's broadcast %.0f ms\n",
			Ticks.Completion * 1000.0, Ticks.Broadcast * 1000.0);
		Failures += Ticks.LongestTransfer < 0.005 ? 0 : 1;
		return Failures;
	});
}
