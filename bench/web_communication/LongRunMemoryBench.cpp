// A long run on the engine loop: 10 batches of 1,000 GETs through CreateHttpRequestGET
// and executeHttpRequests from a local nginx, with the live object count and the resident
// memory taken after each batch. The engine loop as it runs (garbage collected between
// frames) beside the same loop collecting only at exit, in one run; the two take turns,
// each in a fresh process, so that neither inherits the other's heap.
// Targets, for the collecting loop: after the first batch both stay flat, that is the
// last batch's live objects at most 5 % above the first's, and the resident memory of the
// last batch at most 1 MiB above the second's (the loop that collects only at exit grows
// by every request). The first collection comes while the second batch is made, when the
// first batch's objects and the second's are alive together: the heap reaches its size
// for the run there, so the resident memory is compared from the second batch on, and its
// growth from the first batch is shown beside it.
#include "BenchCompleteListener.h"
#include "ChildProcess.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "EngineLoop.h"
#include "UObject/UObjectArray.h"
#include "WebCommunicationBPLibrary.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
	constexpr int Batches = 10;
	constexpr int32 RequestsPerBatch = 1000;
	constexpr int Turns = 2;
	constexpr double LiveObjectsTarget = 1.05;
	constexpr double ResidentGrowthTargetMiB = 1.0;
	constexpr double MiB = 1024.0 * 1024.0;
	constexpr const char* BatchesArgument = "--batches";
	constexpr const char* Collecting = "collecting";
	constexpr const char* AtExitOnly = "at-exit-only";

	const char* Verdict(bool bMet)
	{
		return bMet ? "MET" : "MISSED";
	}

	struct FBatchFigures
	{
		int32 LiveObjects = 0;
		uint64_t ResidentBytes = 0;
	};

	// One run of every batch on an engine loop, printing each batch's figures and then the
	// peak resident memory to the standard output; 0 when every request was answered with 200.
	int RunBatchesInThisProcess(const std::string& Mode, const std::string& Url)
	{
		FEngineLoop EngineLoop;
		if (EngineLoop.PreInit() != 0)
		{
			return 1;
		}
		EngineLoop.Init();
		EngineLoop.SetMaxFrameRate(0.0f);
		if (Mode == AtExitOnly)
		{
			EngineLoop.SetTimeBetweenGarbageCollections(1.0e9f);
			EngineLoop.SetObjectsBetweenGarbageCollections(INT32_MAX);
		}
		const UBenchCompleteListener& Listener = UBenchCompleteListener::ListenToCompletions();

		const FString RequestUrl = FString::FromUtf8(Url);
		for (int Batch = 1; Batch <= Batches; ++Batch)
		{
			TArray<FhttpRequest> Requests;
			for (int32 Index = 0; Index < RequestsPerBatch; ++Index)
			{
				TArray<FhttpRequest> One;
				FString RequestId;
				UWebCommunicationBPLibrary::CreateHttpRequestGET({}, RequestUrl, {}, FString(), One, RequestId);
				Requests.Append(One);
			}
			UWebCommunicationBPLibrary* Target = nullptr;
			UWebCommunicationBPLibrary::executeHttpRequests(std::move(Requests), Target);
			const int32 Expected = Batch * RequestsPerBatch;
			while (Listener.Completions < Expected)
			{
				EngineLoop.Tick();
			}
			std::printf("%d %llu\n", FUObjectArray::Get().GetObjectArrayNumLive(), static_cast<unsigned long long>(ResidentBytes()));
		}
		std::printf("%llu\n", static_cast<unsigned long long>(PeakResidentBytes()));
		const int32 Failures = Listener.Completions - Listener.OkCompletions;
		EngineLoop.Exit();
		return Failures == 0 ? 0 : 1;
	}

	struct FRun
	{
		std::vector<FBatchFigures> Batches;
		uint64_t PeakResidentBytes = 0;

		// Resident memory of the last batch above that of batch First (0 the first batch).
		double GrowthMiB(size_t First) const { return (double(Batches.back().ResidentBytes) - double(Batches[First].ResidentBytes)) / MiB; }
		double LiveRatio() const { return double(Batches.back().LiveObjects) / double(std::max(1, Batches.front().LiveObjects)); }
	};

	std::optional<FRun> RunBatchesInAChild(const std::string& Mode, const std::string& Url, const std::string& Work)
	{
		const std::string Output = Work + "/" + Mode + ".txt";
		if (!RunToEnd({std::filesystem::read_symlink("/proc/self/exe").string(), BatchesArgument, Mode, Url}, Output))
		{
			return std::nullopt;
		}
		FRun Run;
		std::ifstream Figures(Output);
		for (int Batch = 0; Batch < Batches; ++Batch)
		{
			FBatchFigures Figure;
			if (!(Figures >> Figure.LiveObjects >> Figure.ResidentBytes))
			{
				return std::nullopt;
			}
			Run.Batches.push_back(Figure);
		}
		if (!(Figures >> Run.PeakResidentBytes))
		{
			return std::nullopt;
		}
		return Run;
	}

	void PrintRun(const char* Label, const FRun& Run)
	{
		std::printf("  %s: live objects", Label);
		for (const FBatchFigures& Figure : Run.Batches)
		{
			std::printf(" %d", Figure.LiveObjects);
		}
		std::printf("\n  %s: resident MiB", Label);
		for (const FBatchFigures& Figure : Run.Batches)
		{
			std::printf(" %.1f", double(Figure.ResidentBytes) / MiB);
		}
		std::printf("\n  %s: peak resident %.1f MiB; growth from the first batch %.2f MiB, from the second %.2f MiB (%.3f KiB per request)\n",
			Label, double(Run.PeakResidentBytes) / MiB, Run.GrowthMiB(0), Run.GrowthMiB(1),
			Run.GrowthMiB(1) * 1024.0 / double((Batches - 2) * RequestsPerBatch));
	}
}

int main(int argc, char** argv)
{
	if (argc == 4 && std::string(argv[1]) == BatchesArgument)
	{
		return RunBatchesInThisProcess(argv[2], argv[3]);
	}
	return MeasureBesideLocalNginx("webcom-long-run-bench", [](const FLocalNginx& Nginx, const std::string& Work) {
		{
			std::ofstream Page(Work + "/www/page.txt");
			Page << "ok\r\n";
		}
		const std::string Url = Nginx.Url("/page.txt");
		// The worst turn of the collecting loop counts; the other side is shown for contrast.
		std::optional<FRun> WorstCollecting;
		std::optional<FRun> AtExit;
		for (int Turn = 0; Turn < Turns; ++Turn)
		{
			std::optional<FRun> Run = RunBatchesInAChild(Collecting, Url, Work);
			AtExit = RunBatchesInAChild(AtExitOnly, Url, Work);
			if (!Run || !AtExit)
			{
				std::printf("long run of %d x %d GETs: a run failed\n", Batches, RequestsPerBatch);
				return 1;
			}
			if (!WorstCollecting || Run->GrowthMiB(1) > WorstCollecting->GrowthMiB(1))
			{
				WorstCollecting = Run;
			}
		}
		std::printf("long run of %d batches of %d GETs on the engine loop\n", Batches, RequestsPerBatch);
		PrintRun("collecting while running", *WorstCollecting);
		PrintRun("collecting at exit only ", *AtExit);
		const bool bLiveFlat = WorstCollecting->LiveRatio() <= LiveObjectsTarget;
		const bool bResidentFlat = WorstCollecting->GrowthMiB(1) <= ResidentGrowthTargetMiB;
		std::printf("  live objects, last batch / first batch %.3f (target <= %.2f): %s\n", WorstCollecting->LiveRatio(), LiveObjectsTarget,
			Verdict(bLiveFlat));
		std::printf("  resident memory, last batch - second batch %.2f MiB (target <= %.1f): %s\n", WorstCollecting->GrowthMiB(1),
			ResidentGrowthTargetMiB, Verdict(bResidentFlat));
		return (bLiveFlat ? 0 : 1) + (bResidentFlat ? 0 : 1);
	});
}
