#include "WebCommunicationModule.h"

#include "ByteToFileThread.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Modules/ModuleManager.h"
#include "RunningRequests.h"
#include "TruncateUploadedFileThread.h"

namespace
{
	// A cancelled transfer ends within a tick or two; this only bounds a transport that
	// no longer answers.
	constexpr double CancelledUploadsWaitSeconds = 5.0;

	// A streamed upload still running at shutdown is cancelled, and the HTTP layer is
	// ticked until its completion has run: then no transfer reads the file any more and
	// its restore is queued. Only the HTTP layer is ticked: game-thread tasks (Blueprint
	// events) do not run once the game has ended.
	void FinishStreamedUploads()
	{
		if (CancelRunningRequests(ERequestScope::StreamedUploads).IsEmpty())
		{
			return;
		}
		const double Deadline = FPlatformTime::Seconds() + CancelledUploadsWaitSeconds;
		double LastTick = FPlatformTime::Seconds();
		while (HasRunningRequests(ERequestScope::StreamedUploads) && FPlatformTime::Seconds() < Deadline)
		{
			FPlatformProcess::Sleep(0.001f);
			const double Now = FPlatformTime::Seconds();
			FTicker::GetCoreTicker().Tick(float(Now - LastTick));
			LastTick = Now;
		}
	}
}

void FWebCommunicationModule::StartupModule()
{
	FModuleManager::Get().LoadModule(TEXT("HTTP"));
}

void FWebCommunicationModule::ShutdownModule()
{
	FinishStreamedUploads();
	// Byte jobs are written in order; restores run at once, since no transfer of their
	// files is left. Both threads have ended when this returns, before the process's
	// statics (the project directory that paths resolve against) go.
	FByteToFileThread::Shutdown();
	FWebComTruncateUploadedFileThread::Shutdown();
}

TArray<FCancelledTransfer> FWebCommunicationModule::CancelRunningRequests()
{
	return ::CancelRunningRequests(ERequestScope::Everything);
}

bool FWebCommunicationModule::HasRunningRequests()
{
	return ::HasRunningRequests(ERequestScope::Everything);
}

IMPLEMENT_MODULE(FWebCommunicationModule, WebCommunication)
