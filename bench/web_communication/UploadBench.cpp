// Uploads and the byte worker of the WebCommunication module, measured in one run:
// - a streamed multipart upload (PUT_STREAM_MP) of a 1 GiB file to a local nginx beside
//   `curl -T` of the same file: throughput ratio (target at least 0.8) and the process's
//   peak resident memory (target under 64 MiB). The file is sparse, so the disk stays out
//   of the measurement for both sides alike; turns alternate and the best of each counts;
// - byteDataToFile with 1 MiB arrays: what one call costs the game thread (the copy of
//   the array into the call and the enqueue), beside a plain copy of such an array.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "CurlRatio.h"
#include "Http.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "Testing/GameThreadPump.h"
#include "TruncateUploadedFileThread.h"
#include "UObject/UObjectGlobals.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	constexpr uint64_t FileBytes = 1ull << 30;
	constexpr int Turns = 5;
	constexpr double MiB = 1024.0 * 1024.0;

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
		const auto Start = FBenchClock::now();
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
		const double Elapsed = Seconds(FBenchClock::now() - Start);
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
			auto Start = FBenchClock::now();
			TArray<uint8> Copy(Bytes);
			CopyTimes.push_back(Seconds(FBenchClock::now() - Start) * 1e6);
			// Uses the copy, so that it is made.
			Bytes[0] = Copy[Call % ArrayBytes];

			Start = FBenchClock::now();
			UWebCommunicationBPLibrary::byteDataToFile(EHTTPWebComFileBytesToFileActionType::E_NOT_OVERWRITE, Bytes, EHTTPWebComFileUpload::E_ad,
				FString::FromUtf8(Target));
			CallTimes.push_back(Seconds(FBenchClock::now() - Start) * 1e6);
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
	return MeasureBesideLocalNginx("webcom-upload-bench", [](const FLocalNginx& Nginx, const std::string& Work) {
		int Failures = 0;
		const std::string File = Work + "/upload.bin";
		MakeSparseFile(File, FileBytes);

		// First, while nothing else has grown the process; the peak is the first turn's.
		double PeakMiB = -1.0;
		const FTurnTimes Upload = BestOfAlternateTurns(Turns,
			[&] {
				const double Elapsed = TimeStreamedUpload(File, Nginx.Url("/upload/ours.bin"));
				if (PeakMiB < 0)
				{
					PeakMiB = double(PeakResidentBytes()) / MiB;
				}
				return Elapsed;
			},
			[&] { return TimeCurl({"-o", "/dev/null", "-T", File, Nginx.Url("/upload/curl.bin")}); });
		const FCurlComparison Comparison{.Label = "streamed multipart upload of 1 GiB", .CurlCommand = "curl -T", .Bytes = FileBytes, .Target = 0.8};
		Failures += PrintCurlRatio(Comparison, Upload) ? 0 : 1;
		if (Upload.Succeeded())
		{
			std::printf("  peak resident memory %.1f MiB (target < 64): %s\n", PeakMiB, PeakMiB < 64.0 ? "ok" : "MISSED");
			Failures += PeakMiB < 64.0 ? 0 : 1;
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
		return Failures;
	});
}
