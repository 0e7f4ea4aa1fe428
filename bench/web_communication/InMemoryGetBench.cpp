// An in-memory GET of 256 MiB (CreateHttpRequestGET and executeHttpRequests) from a local
// nginx with a Blueprint function bound to the completion event, beside "curl -o
// /dev/null" of the same file in the same run, for three kinds of body: the throughput
// ratio (target at least 0.3), the process's peak resident memory as a multiple of the
// body (target at most 4: the body, its bytes in the event, and its text lines in
// UTF-16), and the longest engine tick while bytes arrive (target at most 5 ms). Ours and
// curl take turns and the best turn of each counts; each of our turns runs in a fresh
// process (this program started again with OneGetArgument), so that memory the allocator
// keeps from one turn does not count in the next one's peak.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "ChildProcess.h"
#include "CurlRatio.h"
#include "DownloadTicks.h"
#include "NginxBench.h"
#include "ResidentMemory.h"
#include "UObject/ScriptBuilder.h"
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
	constexpr uint64_t BodyBytes = 256ull << 20;
	constexpr int Turns = 3;
	constexpr double MiB = 1024.0 * 1024.0;
	constexpr double RatioTarget = 0.3;
	constexpr double PeakTarget = 4.0;
	constexpr double TickTargetSeconds = 0.005;
	constexpr const char* OneGetArgument = "--one-get";

	using FBuilder = FScriptFunctionBuilder;

	// The Blueprint: its handler of the completion event keeps the status it was given.
	struct FHandlerBlueprint
	{
		UObject* Instance = nullptr;
		FProperty* Status = nullptr;

		FHandlerBlueprint()
		{
			FScriptClassBuilder Class(CreatePackage(TEXT("/Game/Bench")), TEXT("BP_GetHandler"), UObject::StaticClass());
			Status = Class.AddMember<int32>(TEXT("Status"));
			UClass* Built = Class.Finish();
			constexpr EPropertyFlags ConstReference = CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm;
			FBuilder Handler(Built, TEXT("OnComplete"));
			Handler.AddParam<TArray<FString>>(TEXT("data"), ConstReference);
			Handler.AddParam<TArray<FString>>(TEXT("header"), ConstReference);
			FProperty* StatusCode = Handler.AddParam<int32>(TEXT("statusCode"));
			Handler.AddParam<TArray<uint8>>(TEXT("byteData"), ConstReference);
			Handler.AddParam<FString>(TEXT("requestID"));
			Handler.Let(FBuilder::Instance(Status), Handler.Var(StatusCode));
			Handler.Finish();
			Instance = NewObject<UObject>(nullptr, Built);
			Instance->AddToRoot();
			UWebCommunicationBPLibrary::getWebCommunicationTarget()->onhttpRequestCompleteDelegate.AddUniqueDynamic(Instance, FName(TEXT("OnComplete")));
		}

		int32& StatusValue() const { return *Status->ContainerPtrToValuePtr<int32>(Instance); }
	};

	// The fresh process's side: one GET, then "<seconds> <peak bytes> <longest tick>" on the
	// standard output. Exits with 0 only when the handler heard of a 200.
	int GetInThisProcess(const std::string& Url)
	{
		const FHandlerBlueprint Blueprint;
		TArray<FhttpRequest> Requests;
		FString RequestId;
		UWebCommunicationBPLibrary::CreateHttpRequestGET({}, FString::FromUtf8(Url), {}, FString(), Requests, RequestId);
		if (Requests.Num() != 1 || !ResetPeakResident())
		{
			return 1;
		}
		const UWebCommunicationRequestCompleteObject* Transfer = Requests[0].requestObject;
		UWebCommunicationBPLibrary* Executed = nullptr;
		FDownloadTicks Ticks;
		const auto Start = FBenchClock::now();
		UWebCommunicationBPLibrary::executeHttpRequests(Requests, Executed);
		const bool bEnded = TickDownload([&] { return Blueprint.StatusValue() != 0; }, [&] { return Transfer->GetActiveTransferCount() > 0; }, Ticks);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		if (!bEnded || Blueprint.StatusValue() != 200)
		{
			return 1;
		}
		std::printf("%.6f %llu %.6f\n", Elapsed, static_cast<unsigned long long>(PeakResidentBytes()), Ticks.LongestWhileReceiving);
		return 0;
	}

	struct FOurFigures
	{
		uint64_t PeakResident = 0;
		double LongestTick = 0.0;
	};

	double TimeOursInFreshProcess(const std::string& Work, const std::string& Url, FOurFigures& Figures)
	{
		const std::string Output = Work + "/figures.txt";
		if (!RunToEnd({std::filesystem::read_symlink("/proc/self/exe").string(), OneGetArgument, Url}, Output))
		{
			return -1.0;
		}
		double Elapsed = -1.0;
		uint64_t Peak = 0;
		double LongestTick = 0.0;
		std::ifstream Figured(Output);
		if (!(Figured >> Elapsed >> Peak >> LongestTick))
		{
			return -1.0;
		}
		Figures.PeakResident = std::max(Figures.PeakResident, Peak);
		Figures.LongestTick = std::max(Figures.LongestTick, LongestTick);
		return Elapsed;
	}

	int MeasureKind(const FLocalNginx& Nginx, const std::string& Work, EBenchContent Content)
	{
		const std::string Source = Work + "/www/body.bin";
		MakeContentFile(Source, BodyBytes, Content);
		const std::string Url = Nginx.Url("/body.bin");
		FOurFigures Figures;
		const FTurnTimes Get = BestOfAlternateTurns(Turns, [&] { return TimeOursInFreshProcess(Work, Url, Figures); },
			[&] { return TimeCurl({"-o", "/dev/null", Url}); });
		std::error_code Error;
		std::filesystem::remove(Source, Error);

		const std::string Label = std::string("in-memory GET of 256 MiB of ") + ContentName(Content) + " with a Blueprint handler";
		int Missed = PrintCurlRatio({.Label = Label.c_str(), .CurlCommand = "curl -o /dev/null", .Bytes = BodyBytes, .Target = RatioTarget}, Get) ? 0 : 1;
		const double PeakRatio = double(Figures.PeakResident) / double(BodyBytes);
		std::printf("  peak resident memory %.0f MiB, %.2f x the body (target <= %.1f): %s\n", double(Figures.PeakResident) / MiB, PeakRatio,
			PeakTarget, PeakRatio <= PeakTarget ? "ok" : "MISSED");
		std::printf("  longest tick while bytes arrived %.2f ms (target <= 5): %s\n", Figures.LongestTick * 1000.0,
			Figures.LongestTick <= TickTargetSeconds ? "ok" : "MISSED");
		std::fflush(stdout);
		Missed += PeakRatio <= PeakTarget ? 0 : 1;
		Missed += Figures.LongestTick <= TickTargetSeconds ? 0 : 1;
		return Missed;
	}
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	FGameThread::SetCurrentThreadAsGameThread();
	if (argc == 3 && std::string(argv[1]) == OneGetArgument)
	{
		return GetInThisProcess(argv[2]);
	}
	return MeasureBesideLocalNginx("webcom-get-bench", [](const FLocalNginx& Nginx, const std::string& Work) {
		int Missed = 0;
		for (const EBenchContent Content : {EBenchContent::Zeros, EBenchContent::CrlfText, EBenchContent::RandomBytes})
		{
			Missed += MeasureKind(Nginx, Work, Content);
		}
		return Missed;
	});
}
