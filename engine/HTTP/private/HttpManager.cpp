#include "HttpManager.h"

#include "CurlHttpRequest.h"
#include "Misc/WorkInFlight.h"

FHttpManager::FHttpManager()
{
	TickerHandle = FTicker::GetCoreTicker().AddServiceTicker(FTickerDelegate::CreateRaw(this, &FHttpManager::Tick));
	WorkCounter = WorkInFlight::AddCounter([this] { return GetNumActiveRequests(); });
}

FHttpManager::~FHttpManager()
{
	WorkInFlight::RemoveCounter(WorkCounter);
	FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
}

void FHttpManager::StartTransfer(const TSharedRef<FCurlHttpRequest>& Request, std::shared_ptr<FHttpTransfer> Transfer)
{
	ActiveRequests.Add(Transfer->GetId(), Request);
	Transport.Start(std::move(Transfer));
}

void FHttpManager::CancelTransfer(std::shared_ptr<FHttpTransfer> Transfer)
{
	Transport.Cancel(std::move(Transfer));
}

void FHttpManager::QueueRefusedRequest(const TSharedRef<FCurlHttpRequest>& Request)
{
	RefusedRequests.Add(Request);
}

bool FHttpManager::Tick(float)
{
	// Requests refused while this tick runs wait for the next one: a refusal never
	// completes inside the call that caused it.
	TArray<TSharedPtr<FCurlHttpRequest>> Refused = std::move(RefusedRequests);
	RefusedRequests.Reset();
	for (const TSharedPtr<FCurlHttpRequest>& Request : Refused)
	{
		Request->CompleteRefused();
	}

	for (const std::shared_ptr<FHttpTransfer>& Transfer : Transport.TakeChangedTransfers())
	{
		const TSharedPtr<FCurlHttpRequest> Request = ActiveRequests.FindRef(Transfer->GetId());
		if (!Request)
		{
			continue;
		}
		FTransferUpdate Update = Transfer->TakeUpdate();
		if (Update.bFinished)
		{
			ActiveRequests.Remove(Transfer->GetId());
		}
		// The local reference keeps the request alive while its handlers run.
		Request->ApplyTransferUpdate(std::move(Update));
	}
	return true;
}
