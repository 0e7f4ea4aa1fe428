#include "TransferProgress.h"
#include "Content/ContentTypes.h"
#include "HostConsole.h"
#include "TransferBoard.h"

#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"

#include <cmath>

namespace
{
	// Often enough to look live, seldom enough to cost nothing on a slow terminal.
	constexpr float RedrawSeconds = 0.1f;
	// Without a terminal every line stays: a few per minute keep a log readable.
	constexpr double PlainLineSeconds = 3.0;
	constexpr double BytesPerMegabyte = 1048576.0;

	struct FEventBinding
	{
		const TCHAR* Event;
		const TCHAR* Handler;
	};

	// The names are resolved at run time, so renaming a handler means changing its string here
	// too.
	constexpr FEventBinding ProgressEvents[] = {
		{TEXT("onhttpFileDownloadDelegate"), TEXT("OnDownloadProgress")},
		{TEXT("onhttpFileUploadDelegate"), TEXT("OnUploadProgress")},
		{TEXT("onhttpRequestCompleteDelegate"), TEXT("OnRequestComplete")},
	};

	struct FTransferDisplay
	{
		EProgressDisplay Display = EProgressDisplay::Auto;
		bool bSummaries = true;
		FTransferBoard Board;

		void ShowRunning()
		{
			FHostConsole& Console = FHostConsole::Get();
			const double Now = FPlatformTime::Seconds();
			if (Display == EProgressDisplay::Bar)
			{
				// One column stays free: a line that fills the last one wraps early on
				// some terminals.
				Console.ShowLiveLines(Board.GetLiveLines(Console.GetReportColumns() - 1, Now));
			}
			else if (Display == EProgressDisplay::Lines)
			{
				for (const FString& Line : Board.TakePlainLines(PlainLineSeconds, Now))
				{
					Console.PrintError(Line);
				}
			}
		}
	};

	FTransferDisplay& GetDisplay()
	{
		static FTransferDisplay Display;
		return Display;
	}

	// The module reports sizes of 0 or less (not known yet) as one byte.
	int64 KnownTotal(double TotalBytes, int64 Bytes)
	{
		const int64 Total = std::llround(TotalBytes);
		return Total <= 1 || Total < Bytes ? -1 : Total;
	}

	// The communication target, through the node that Blueprints use to get it.
	UObject* FindCommunicationTarget()
	{
		UClass* Library = FindClassByName(TEXT("WebCommunicationBPLibrary"));
		UFunction* GetTarget = Library ? Library->FindFunctionByName(FName(TEXT("getWebCommunicationTarget"))) : nullptr;
		if (!GetTarget)
		{
			return nullptr;
		}
		FParmsBlock Parms(GetTarget);
		// The call runs on the class default object, so no instance of the library is needed.
		Library->GetDefaultObject()->ProcessEvent(GetTarget, Parms.GetData());
		UObject* Target = nullptr;
		Parms.GetParam(0, &Target);
		return Target;
	}
}

void UTransferProgressListener::OnDownloadProgress(float size, float megaBytesReceived, float, float, FString requestID)
{
	const int64 Bytes = std::llround(double(megaBytesReceived) * BytesPerMegabyte);
	GetDisplay().Board.OnProgress(FTransferBoard::EDirection::Download, requestID, Bytes, KnownTotal(double(size) * BytesPerMegabyte, Bytes),
		FPlatformTime::Seconds());
}

void UTransferProgressListener::OnUploadProgress(float size, int32 bytesSent, float, FString requestID)
{
	// The upload event counts in bytes, not megabytes.
	GetDisplay().Board.OnProgress(FTransferBoard::EDirection::Upload, requestID, bytesSent, KnownTotal(double(size), bytesSent), FPlatformTime::Seconds());
}

void UTransferProgressListener::OnRequestComplete(const TArray<FString>& data, const TArray<FString>&, int32 statusCode, const TArray<uint8>&, FString requestID)
{
	FTransferDisplay& Display = GetDisplay();
	// The module's own word for a transfer that failed or was cancelled.
	const bool bNoResponse = statusCode == 500 && data.Num() == 1 && data[0].Equals(TEXT("No Response"), ESearchCase::CaseSensitive);
	const TArray<FString> Summaries = Display.Board.OnComplete(requestID, statusCode, bNoResponse, FPlatformTime::Seconds());
	// The finished line goes first, so that the summary takes its place.
	Display.ShowRunning();
	if (Display.bSummaries)
	{
		for (const FString& Summary : Summaries)
		{
			FHostConsole::Get().PrintError(Summary);
		}
	}
}

void SetTransferProgressDisplay(EProgressDisplay Display, bool bSummaries)
{
	FTransferDisplay& Shown = GetDisplay();
	Shown.Display = Display != EProgressDisplay::Auto ? Display : FHostConsole::Get().IsReportTerminal() ? EProgressDisplay::Bar : EProgressDisplay::Lines;
	Shown.bSummaries = bSummaries;
}

bool WatchTransferProgress()
{
	UObject* Target = FindCommunicationTarget();
	if (!Target)
	{
		return false;
	}
	if (GetDisplay().Display == EProgressDisplay::Auto)
	{
		SetTransferProgressDisplay(EProgressDisplay::Auto, true);
	}
	UTransferProgressListener* Listener = NewObject<UTransferProgressListener>();
	Listener->AddToRoot();
	for (const FEventBinding& Binding : ProgressEvents)
	{
		if (FMulticastDelegateProperty* Event = FindBlueprintEvent(Target->GetClass(), FName(Binding.Event)))
		{
			FScriptDelegate Handler;
			Handler.BindUFunction(Listener, FName(Binding.Handler));
			Event->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Target)->AddUnique(Handler);
		}
	}
	// Redrawn on a clock of its own, so that a stalled transfer shows its speed falling;
	// a service ticker, as it fires nothing content could wait for.
	FTicker::GetCoreTicker().AddServiceTicker(FTickerDelegate::CreateLambda([](float)
	{
		GetDisplay().ShowRunning();
		return true;
	}), RedrawSeconds);
	return true;
}
