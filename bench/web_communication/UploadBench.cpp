// Uploads and the byte worker of the WebCommunication module, measured in one run:
// - a streamed multipart upload (PUT_STREAM_MP) of a 1 GiB file to a local nginx beside
//   `curl -T` of the same file: throughput ratio (target at least 0.8) and the process's
//   peak resident memory (target under 64 MiB). The file is sparse, so the disk stays out
//   of the measurement for both sides alike; turns alternate and the best of each counts;
// - byteDataToFile with 1 MiB arrays: what one call costs the game thread (the copy of
//   the array into the call and the enqueue), beside a plain copy of such an array.
#include "Http.h"
#include "LocalNginx.h"
#include "Testing/GameThreadPump.h"
#include "TruncateUploadedFileThread.h"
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
#include <vector>

extern char** environ;

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 5;
	constexpr double MiB = 1024.0 * 1024.0;

	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration Duration)
	{
		return std::chrono::duration<double>(Duration).count();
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

	// Seconds `curl -T` took, or a negative number when it failed.
	double TimeCurlUpload(const std::string& File, const std::string& Url)
	{
		std::vector<std::string> Arguments = {"curl", "-s", "-f", "-o", "/dev/null", "-T", File, Url};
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

	// Seconds from building the upload to its completion, or a negative number when it
	// was refused or failed. The restore of the file runs afterwards, outside the time.
	double TimeStreamedUpload(const std::string& File, const std::string& Url)
	{
		TArray<FhttpRequest> Descriptions;
		FString RequestId;
		UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPUT({}, FString::FromUtf8(Url), {}, EHTTPWebComFileUpload::E_ad,
			FString::FromUtf8(File), TEXT("file"), EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT(""), Descriptions, RequestId);
		if (Descriptions.Num() != 1)
		{
			return -1.0;
		}
		FhttpRequest& Description = Descriptions[0];
		UWebCommunicationRequestCompleteObject* Object = Description.requestObject;
		Object->AddToRoot();
		const auto Start = FClock::now();
		TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
		bool bDone = false;
		bool bStored = false;
		if (!UWebCommunicationBPLibrary::getWebCommunicationTarget()->BuildUploadRequest(Description, Request))
		{
			return -1.0;
		}
		// What the module's completion handler does: the file goes to the restore worker.
		Request->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
			QueueUploadRestore(Object->request);
			bDone = true;
			bStored = bConnected && Response && Response->GetResponseCode() < 300;
		});
		Request->ProcessRequest();
		PumpUntil([&] { return bDone; }, 600.0);
		const double Elapsed = Seconds(FClock::now() - Start);
		PumpUntil([&] { return !IsUploadRestorePending(Object->request.filePath); }, 30.0);
		Object->RemoveFromRoot();
		return bStored ? Elapsed : -1.0;
	}

	double Median(std::vector<double> Values)
	{
		std::sort(Values.begin(), Values.end());
		return Values[Values.size() / 2];
	}

	// The game thread's time per byteDataToFile call with arrays of ArrayBytes, in
	// microseconds (median of Calls), and per plain copy of such an array. With bPaced each
	// call waits (untimed) until the worker has written the one before, as calls spread over
	// frames do; without, the calls come back to back and the queue grows.
	void TimeByteDataToFile(const std::string& Work, int32 ArrayBytes, int Calls, bool bPaced, double& OutCallMicros, double& OutCopyMicros)
	{
		TArray<uint8> Bytes;
		Bytes.AddZeroed(ArrayBytes);
		const std::string Target = Work + "/bytes.bin";
		std::filesystem::remove(Target);
		std::vector<double> CallTimes;
		std::vector<double> CopyTimes;
		for (int Call = 0; Call < Calls; ++Call)
		{
			auto Start = FClock::now();
			TArray<uint8> Copy(Bytes);
			CopyTimes.push_back(Seconds(FClock::now() - Start) * 1e6);
			// Uses the copy, so that it is made.
			Bytes[0] = Copy[Call % ArrayBytes];

			Start = FClock::now();
			UWebCommunicationBPLibrary::byteDataToFile(EHTTPWebComFileBytesToFileActionType::E_NOT_OVERWRITE, Bytes, EHTTPWebComFileUpload::E_ad,
				FString::FromUtf8(Target));
			CallTimes.push_back(Seconds(FClock::now() - Start) * 1e6);
			if (bPaced || Call + 1 == Calls)
			{
				const uintmax_t Expected = uintmax_t(Call + 1) * uintmax_t(ArrayBytes);
				PumpUntil([&] {
					std::error_code Error;
					return std::filesystem::file_size(Target, Error) == Expected;
				}, 120.0);
			}
		}
		OutCallMicros = Median(CallTimes);
		OutCopyMicros = Median(CopyTimes);
	}
}

int main()
{
	ProcessNewlyLoadedUObjects();
	std::string Template = (std::filesystem::temp_directory_path() / "webcom-upload-bench-XXXXXX").string();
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
		const std::string File = Work + "/upload.bin";
		std::ofstream(File, std::ios::binary).close();
		std::filesystem::resize_file(File, FileBytes);

		// First, while nothing else has grown the process.
		double Ours = 1e300;
		double Curl = 1e300;
		double PeakMiB = 0.0;
		for (int Turn = 0; Turn < Turns; ++Turn)
		{
			const double OursTurn = TimeStreamedUpload(File, Nginx.Url("/upload/ours.bin"));
			if (Turn == 0)
			{
				PeakMiB = double(PeakResidentBytes()) / MiB;
			}
			const double CurlTurn = TimeCurlUpload(File, Nginx.Url("/upload/curl.bin"));
			if (OursTurn < 0 || CurlTurn < 0)
			{
				Ours = Curl = -1.0;
				break;
			}
			Ours = std::min(Ours, OursTurn);
			Curl = std::min(Curl, CurlTurn);
		}
		if (Ours < 0)
		{
			std::printf("streamed multipart upload of 1 GiB: FAILED\n");
			++Failures;
		}
		else
		{
			const double Ratio = Curl / Ours;
			std::printf("streamed multipart upload of 1 GiB: ours %.0f MiB/s, curl -T %.0f MiB/s, ratio %.2f (target >= 0.80): %s\n",
				FileBytes / MiB / Ours, FileBytes / MiB / Curl, Ratio, Ratio >= 0.8 ? "ok" : "MISSED");
			std::printf("  peak resident memory %.1f MiB (target < 64): %s\n", PeakMiB, PeakMiB < 64.0 ? "ok" : "MISSED");
			Failures += (Ratio >= 0.8 ? 0 : 1) + (PeakMiB < 64.0 ? 0 : 1);
		}
		const bool bFileRestored = std::filesystem::file_size(File) == FileBytes;
		std::printf("  the uploaded file is back at its size: %s\n", bFileRestored ? "ok" : "MISSED");
		Failures += bFileRestored ? 0 : 1;
		std::filesystem::remove(File);

		for (const bool bPaced : {true, false})
		{
			double CallMicros = 0.0;
			double CopyMicros = 0.0;
			TimeByteDataToFile(Work, 1 << 20, 200, bPaced, CallMicros, CopyMicros);
			std::printf("byteDataToFile of 1 MiB, %s: %.1f us on the game thread per call (median); a plain copy of the array %.1f us, ratio %.2f\n",
				bPaced ? "one call per write" : "200 calls back to back", CallMicros, CopyMicros, CallMicros / CopyMicros);
		}
	}
	std::filesystem::remove_all(Work);
	return Failures == 0 ? 0 : 2;
}
