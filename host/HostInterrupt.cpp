#include "HostInterrupt.h"

#include "EngineLoop.h"
#include "HostConsole.h"
#include "WebCommunicationModule.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace
{
	constexpr int ExitInterruptedAtOnce = 130;
	// Long enough for cancelled transfers to end and write what they keep; short enough
	// that an interrupted run still ends promptly.
	constexpr double CompletionWaitSeconds = 5.0;

	// Set from a signal handler, so only a lock-free flag.
	std::atomic<bool> bInterrupted{false};
	static_assert(std::atomic<bool>::is_always_lock_free);

	void OnInterrupt(int)
	{
		if (bInterrupted.exchange(true))
		{
			// The second one: the player wants out now, whatever is left undone.
			::_exit(ExitInterruptedAtOnce);
		}
	}

	void Report(const FString& Line)
	{
		FHostConsole::Get().PrintError(TEXT("GameHost: ") + Line);
	}

	FString DescribeKept(const FCancelledTransfer& Transfer)
	{
		const FString Request = Transfer.Verb + TEXT(" ") + Transfer.Url;
		if (Transfer.DownloadFile.IsEmpty())
		{
			return FString::Printf(TEXT("cancelled %s"), *Request);
		}
		const int64 Size = IFileManager::Get().FileSize(*Transfer.DownloadFile);
		if (Size <= 0)
		{
			return FString::Printf(TEXT("cancelled %s: nothing had arrived"), *Request);
		}
		return FString::Printf(TEXT("cancelled %s: kept %lld bytes in %s (E_RESUME continues it)"), *Request, (long long)Size, *Transfer.DownloadFile);
	}
}

namespace HostInterrupt
{
	void Install()
	{
		std::signal(SIGINT, OnInterrupt);
		std::signal(SIGTERM, OnInterrupt);
	}

	bool WasInterrupted()
	{
		return bInterrupted;
	}

	void SettleRunningRequests(FEngineLoop& EngineLoop)
	{
		if (!FWebCommunicationModule::HasRunningRequests())
		{
			Report(TEXT("interrupted"));
			return;
		}
		Report(TEXT("interrupted: cancelling the running requests (interrupt again to quit at once)"));
		TArray<FCancelledTransfer> Cancelled;
		const double Deadline = FPlatformTime::Seconds() + CompletionWaitSeconds;
		// Event handlers of the content still run while the completions arrive; a request
		// one of them starts is cancelled in turn.
		while (FWebCommunicationModule::HasRunningRequests() && FPlatformTime::Seconds() < Deadline)
		{
			Cancelled.Append(FWebCommunicationModule::CancelRunningRequests());
			EngineLoop.Tick();
		}
		// The completions queued their events (a cancelled request's failure event) for
		// the next tick: content handlers bound to them hear of the cancel.
		EngineLoop.Tick();
		for (const FCancelledTransfer& Transfer : Cancelled)
		{
			Report(DescribeKept(Transfer));
		}
		if (FWebCommunicationModule::HasRunningRequests())
		{
			Report(FString::Printf(TEXT("requests still running after %.0f s are left unfinished"), CompletionWaitSeconds));
		}
	}
}
