// Transfers of the engine HTTP module against curl's command-line tool on the same files
// of a local nginx, in the same run: a 1 GiB download into memory (throughput ratio, target
// at least 0.9), and a 1 GiB streamed upload (peak resident memory, target under 64 MiB).
// Ours and curl run in turns and the best turn of each counts, so that other load on the
// machine touches both alike.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "CurlRatio.h"
#include "Http.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "Testing/GameThreadPump.h"

#include <cstdio>
#include <string>

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;

	// Seconds our request took to complete, or a negative number when it failed or fell short.
	double TimeOurs(const TSharedRef<IHttpRequest>& Request, int64 ExpectedBytes)
	{
		bool bDone = false;
		bool bWhole = false;
		Request->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
			bDone = true;
			bWhole = bConnected && Response && Response->GetResponseCode() < 300
				&& (ExpectedBytes < 0 || Response->GetContent().Num() == ExpectedBytes);
		});
		const auto Start = FBenchClock::now();
		Request->ProcessRequest();
		PumpUntil([&] { return bDone; }, 600.0);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		return bWhole ? Elapsed : -1.0;
	}
}

int main()
{
	return MeasureBesideLocalNginx("http-bench", [](const FLocalNginx& Nginx, const std::string& Work) {
		int Failures = 0;
		const std::string Served = Work + "/www/file.bin";
		MakeSparseFile(Served, FileBytes);
		const std::string Url = Nginx.Url("/file.bin");

		// First, while nothing else has grown the process: the streamed upload's peak memory.
		TSharedRef<IHttpRequest> Upload = FHttpModule::Get().CreateRequest();
		Upload->SetVerb(TEXT("PUT"));
		Upload->SetURL(FString::FromUtf8(Nginx.Url("/upload/copy.bin")));
		Upload->SetContentAsStreamedFile(FString::FromUtf8(Served));
		const double UploadSeconds = TimeOurs(Upload, -1);
		const double PeakMiB = double(PeakResidentBytes()) / MiB;
		const double CurlUploadSeconds = TimeCurl({"-o", "/dev/null", "-T", Served, Nginx.Url("/upload/curl.bin")});
		std::printf("streamed upload of 1 GiB: %s, peak resident memory %.1f MiB (target < 64): %s\n",
			UploadSeconds < 0 ? "FAILED" : "done", PeakMiB, PeakMiB < 64.0 && UploadSeconds >= 0 ? "ok" : "MISSED");
		if (UploadSeconds > 0 && CurlUploadSeconds > 0)
		{
			std::printf("  upload throughput: ours %.0f MiB/s, curl %.0f MiB/s, ratio %.2f\n",
				FileBytes / MiB / UploadSeconds, FileBytes / MiB / CurlUploadSeconds, CurlUploadSeconds / UploadSeconds);
		}
		Failures += PeakMiB < 64.0 && UploadSeconds >= 0 ? 0 : 1;

		FTurnTimes Download;
		Download.Anchor = BestOfTurns(Turns, [&] { return TimeCurl({"-o", "/dev/null", Url}); });
		Download.Ours = BestOfTurns(Turns, [&] {
			TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(FString::FromUtf8(Url));
			return TimeOurs(Request, int64(FileBytes));
		});
		const FCurlComparison Comparison{.Label = "download of 1 GiB into memory", .CurlCommand = "curl -o /dev/null", .Bytes = FileBytes, .Target = 0.9};
		Failures += PrintCurlRatio(Comparison, Download) ? 0 : 1;
		return Failures;
	});
}
