// Transfers of the engine HTTP module against curl's command-line tool on the same files
// of a local nginx, in the same run: a 1 GiB download into memory (throughput ratio, target
// at least 0.9), and a 1 GiB streamed upload (peak resident memory, target under 64 MiB).
// Ours and curl run in turns and the best turn of each counts, so that other load on the
// machine touches both alike.
#include "Http.h"
#include "LocalNginx.h"
#include "Testing/GameThreadPump.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;

	double Seconds(std::chrono::steady_clock::duration Duration)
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
		const auto Start = std::chrono::steady_clock::now();
		pid_t Pid = -1;
		int Status = 0;
		if (::posix_spawnp(&Pid, "curl", nullptr, nullptr, Argv.data(), environ) != 0 || ::waitpid(Pid, &Status, 0) != Pid
			|| !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return -1.0;
		}
		return Seconds(std::chrono::steady_clock::now() - Start);
	}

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
		const auto Start = std::chrono::steady_clock::now();
		Request->ProcessRequest();
		PumpUntil([&] { return bDone; }, 600.0);
		const double Elapsed = Seconds(std::chrono::steady_clock::now() - Start);
		return bWhole ? Elapsed : -1.0;
	}

	// The process's peak resident memory so far, in bytes.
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

	// The best (shortest) of the turns; negative when any turn failed.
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

int main()
{
	std::string Template = (std::filesystem::temp_directory_path() / "http-bench-XXXXXX").string();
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
		// A sparse file: the disk stays out of the measurement, for both sides alike.
		const std::string Served = Work + "/www/file.bin";
		std::ofstream(Served, std::ios::binary).close();
		std::filesystem::resize_file(Served, FileBytes);
		const std::string Url = Nginx.Url("/file.bin");

		// First, while nothing else has grown the process: the streamed upload's peak memory.
		TSharedRef<IHttpRequest> Upload = FHttpModule::Get().CreateRequest();
		Upload->SetVerb(TEXT("PUT"));
		Upload->SetURL(FString::FromUtf8(Nginx.Url("/upload/copy.bin")));
		Upload->SetContentAsStreamedFile(FString::FromUtf8(Served));
		const double UploadSeconds = TimeOurs(Upload, -1);
		const double PeakMiB = double(PeakResidentBytes()) / MiB;
		const double CurlUploadSeconds = TimeCurl({"curl", "-s", "-f", "-o", "/dev/null", "-T", Served, Nginx.Url("/upload/curl.bin")});
		std::printf("streamed upload of 1 GiB: %s, peak resident memory %.1f MiB (target < 64): %s\n",
			UploadSeconds < 0 ? "FAILED" : "done", PeakMiB, PeakMiB < 64.0 && UploadSeconds >= 0 ? "ok" : "MISSED");
		if (UploadSeconds > 0 && CurlUploadSeconds > 0)
		{
			std::printf("  upload throughput: ours %.0f MiB/s, curl %.0f MiB/s, ratio %.2f\n",
				FileBytes / MiB / UploadSeconds, FileBytes / MiB / CurlUploadSeconds, CurlUploadSeconds / UploadSeconds);
		}
		Failures += PeakMiB < 64.0 && UploadSeconds >= 0 ? 0 : 1;

		const double CurlSeconds = Best([&] { return TimeCurl({"curl", "-s", "-f", "-o", "/dev/null", Url}); });
		const double OursSeconds = Best([&] {
			TSharedRef<IHttpRequest> Download = FHttpModule::Get().CreateRequest();
			Download->SetURL(FString::FromUtf8(Url));
			return TimeOurs(Download, int64(FileBytes));
		});
		if (CurlSeconds < 0 || OursSeconds < 0)
		{
			std::printf("download of 1 GiB into memory: FAILED (curl %s, ours %s)\n",
				CurlSeconds < 0 ? "failed" : "ok", OursSeconds < 0 ? "failed" : "ok");
			++Failures;
		}
		else
		{
			const double Ratio = CurlSeconds / OursSeconds;
			std::printf("download of 1 GiB into memory: ours %.0f MiB/s, curl -o /dev/null %.0f MiB/s, ratio %.2f (target >= 0.90): %s\n",
				FileBytes / MiB / OursSeconds, FileBytes / MiB / CurlSeconds, Ratio, Ratio >= 0.9 ? "ok" : "MISSED");
			Failures += Ratio >= 0.9 ? 0 : 1;
		}
	}
	std::filesystem::remove_all(Work);
	return Failures == 0 ? 0 : 2;
}
