// A 1 GiB download into a file through CreateHttpRequestGETDownload and
// executeHttpRequests from a local nginx, beside "curl -o" of the same file in the same
// run (throughput ratio, target at least 0.8), with the process's peak resident memory
// and the longest engine tick while the transfer runs (target under 5 ms; the tick that
// completes the download, which writes the body into the file, is reported apart).
// Ours and curl run in turns and the best turn of each counts, so that other load on
// the machine touches both alike.
#include "Async/Async.h"
#include "LocalNginx.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;

	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration Duration)
	{
		return std::chrono::duration<double>(Duration).count();
	}

	// Seconds a run of curl's tool took, or a negative number when it failed.
	double TimeCurl(std::vector<std::string> Arguments)
	{
		std::vector<char*> Argv;
		for (std::string& Argument : Arguments)
		{
			Argv.push_back(Argument.data());
		}
		Argv.push_back(nullptr);
		const auto Start = FClock::now();
		pid_t Pid = -1;
		int Status = 0;
		if (::posix_spawnp(&Pid, "curl", nullptr, nullptr, Argv.data(), environ) != 0 || ::waitpid(Pid, &Status, 0) != Pid
			|| !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return -1.0;
		}
		return Seconds(FClock::now() - Start);
	}

	uint64_t PeakResidentBytes()
	{
		std::ifstream Status("/proc/self/status");
		for (std::string Line; std::getline(Status, Line);)
		{
			if (Line.rfind("VmHWM:", 0) == 0)
			{
				return std::stoull(Line.substr(6)) * 1024;
			}
		}
		return 0;
	}

	template <typename FRun>
	double Best(FRun Run)
	{
		double Shortest = 1e300;
		for (int Turn = 0; Turn < Turns; ++Turn)
		{
			const double Elapsed = Run();
			if (Elapsed < 0)
			{
				return -1.0;
			}
			Shortest = std::min(Shortest, Elapsed);
		}
		return Shortest;
	}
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
		const auto Start = FClock::now();
		UWebCommunicationBPLibrary::executeHttpRequests(Requests, Executed);
		auto LastTick = Start;
		while (!Listener.bCompleted && Seconds(FClock::now() - Start) < 600.0)
		{
			const bool bWasRunning = Transfer->GetActiveTransferCount() > 0;
			const auto TickStart = FClock::now();
			FGameThread::TickOnce(float(Seconds(TickStart - LastTick)));
			LastTick = FClock::now();
			const double Tick = Seconds(LastTick - TickStart);
			double& Slot = Listener.bCompleted ? OutTicks.Broadcast
				: bWasRunning && Transfer->GetActiveTransferCount() == 0 ? OutTicks.Completion : OutTicks.LongestTransfer;
			Slot = std::max(Slot, Tick);
			// A frame's pause, as the engine loop has between ticks.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		const double Elapsed = Seconds(FClock::now() - Start);
		std::error_code Error;
		const bool bWhole = Listener.bCompleted && Listener.StatusCode == 200 && std::filesystem::file_size(Target, Error) == FileBytes;
		return bWhole ? Elapsed : -1.0;
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	FGameThread::SetCurrentThreadAsGameThread();
	std::string Template = (std::filesystem::temp_directory_path() / "webcom-download-bench-XXXXXX").string();
	if (!::mkdtemp(Template.data()))
	{
		std::fprintf(stderr, "cannot make a work directory\n");
		return 1;
	}
	const std::string Work = Template;
	int Failures = 0;
	{
		FLocalNginx Nginx(Work);
		if (!Nginx.IsRunning())
		{
			std::fprintf(stderr, "nginx did not start (see %s/error.log)\n", Work.c_str());
			return 1;
		}
		// A sparse file: the disk stays out of the reading, for both sides alike.
		const std::string Served = Work + "/www/file.bin";
		std::ofstream(Served, std::ios::binary).close();
		std::filesystem::resize_file(Served, FileBytes);
		const std::string Url = Nginx.Url("/file.bin");

		UDownloadBenchListener* Listener = NewObject<UDownloadBenchListener>();
		Listener->AddToRoot();
		UWebCommunicationBPLibrary::getWebCommunicationTarget()->onhttpRequestCompleteDelegate.AddUniqueDynamic(Listener, FName(TEXT("OnComplete")));

		FTickTimes Ticks;
		const double OursSeconds = Best([&] { return TimeOurs(*Listener, Url, Work + "/ours.bin", Ticks); });
		const double PeakMiB = double(PeakResidentBytes()) / MiB;
		const double CurlSeconds = Best([&] { return TimeCurl({"curl", "-s", "-f", "-o", Work + "/curl.bin", Url}); });
		if (OursSeconds < 0 || CurlSeconds < 0)
		{
			std::printf("download of 1 GiB into a file: FAILED (curl %s, ours %s)\n", CurlSeconds < 0 ? "failed" : "ok",
				OursSeconds < 0 ? "failed" : "ok");
			++Failures;
		}
		else
		{
			const double Ratio = CurlSeconds / OursSeconds;
			std::printf("download of 1 GiB into a file: ours %.0f MiB/s, curl -o %.0f MiB/s, ratio %.2f (target >= 0.80): %s\n",
				FileBytes / MiB / OursSeconds, FileBytes / MiB / CurlSeconds, Ratio, Ratio >= 0.8 ? "ok" : "MISSED");
			Failures += Ratio >= 0.8 ? 0 : 1;
		}
		std::printf("  peak resident memory %.0f MiB (the body is held in memory before it is written)\n", PeakMiB);
		std::printf("  longest tick while the transfer ran %.2f ms (target < 5): %s\n", Ticks.LongestTransfer * 1000.0,
			Ticks.LongestTransfer < 0.005 ? "ok" : "MISSED");
		std::printf("  the completion's tick (text lines, append to the file) %.0f ms, the event's broadcast %.0f ms\n",
			Ticks.Completion * 1000.0, Ticks.Broadcast * 1000.0);
		Failures += Ticks.LongestTransfer < 0.005 ? 0 : 1;
	}
	std::filesystem::remove_all(Work);
	return Failures == 0 ? 0 : 2;
}
