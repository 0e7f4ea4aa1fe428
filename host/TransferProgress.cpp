/*
 * Turns the transfer events of the web communication target into one progress line on the console.
 * WatchTransferProgress finds the target by reflection and binds a listener's handlers by name.
 * The two progress handlers format their numbers and hand them to Show, which puts a bar in front
 * on a terminal and remembers the request it drew. OnRequestComplete ends the line only for that
 * remembered request.
 */
#include "TransferProgress.h"
#include "Content/ContentTypes.h"
#include "HostConsole.h"

namespace
{
	constexpr int32 BarWidth = 24;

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

void UTransferProgressListener::OnDownloadProgress(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID)
{
	Show(FString::Printf(TEXT("download %s: %5.1f%%  %.2f of %.2f MB  %.1f Mbit/s"), *requestID, double(percentDownload), double(megaBytesReceived),
		double(size), double(megaBit)), percentDownload, requestID);
}

void UTransferProgressListener::OnUploadProgress(float size, int32 bytesSent, float percentUpload, FString requestID)
{
	Show(FString::Printf(TEXT("upload %s: %5.1f%%  %d of %.0f bytes"), *requestID, double(percentUpload), bytesSent, double(size)), percentUpload, requestID);
}

void UTransferProgressListener::OnRequestComplete(const TArray<FString>&, const TArray<FString>&, int32, const TArray<uint8>&, FString requestID)
{
	// When another request completes, the line stays open for the transfer it shows.
	if (!ShownRequestID.IsEmpty() && requestID == ShownRequestID)
	{
		FHostConsole::Get().EndProgress();
		ShownRequestID.Empty();
	}
}

void UTransferProgressListener::Show(const FString& Text, float Percent, const FString& RequestID)
{
	FHostConsole& Console = FHostConsole::Get();
	Console.ShowProgress(Console.IsTerminal() ? RenderProgressBar(Percent, BarWidth) + TEXT(" ") + Text : Text);
	ShownRequestID = RequestID;
}

bool WatchTransferProgress()
{
	UObject* Target = FindCommunicationTarget();
	if (!Target)
	{
		return false;
	}
	UTransferProgressListener* Listener = NewObject<UTransferProgressListener>();
	// Script delegates refer to their object weakly, so the root set is what keeps the listener
	// from being garbage collected.
	Listener->AddToRoot();
	for (const FEventBinding& Binding : ProgressEvents)
	{
		// An event that the target's class lacks is skipped, and the result is still true.
		if (FMulticastDelegateProperty* Event = FindBlueprintEvent(Target->GetClass(), FName(Binding.Event)))
		{
			FScriptDelegate Handler;
			Handler.BindUFunction(Listener, FName(Binding.Handler));
			Event->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Target)->AddUnique(Handler);
		}
	}
	return true;
}

FString RenderProgressBar(float Percent, int32 Width)
{
	// NaN, which a transfer of unknown size can report, shows as empty.
	const float Clamped = !(Percent > 0.0f) ? 0.0f : Percent > 100.0f ? 100.0f : Percent;
	// Adding 0.5 rounds to the nearest cell: of 24 cells, 3% is 0.72 and fills one, while 2% is
	// 0.48 and fills none.
	const int32 Filled = int32(Clamped / 100.0f * float(Width) + 0.5f);
	return TEXT("[") + FString::ChrN(Filled, u'#') + FString::ChrN(Width - Filled, u'-') + TEXT("]");
}
