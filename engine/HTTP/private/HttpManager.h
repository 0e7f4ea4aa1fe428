#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "CurlTransport.h"

class FCurlHttpRequest;

// The game thread's side of every transfer: keeps started requests alive until their
// completion has run, and from the engine tick hands each one the news of its transfer,
// so that progress and completion handlers run on the game thread. No lock is held and
// no shared list is walked while a handler runs: handlers may start and cancel requests.
class FHttpManager
{
public:
	FHttpManager();
	~FHttpManager();
	FHttpManager(const FHttpManager&) = delete;
	FHttpManager& operator=(const FHttpManager&) = delete;

	uint64 MakeTransferId() { return ++LastTransferId; }
	void StartTransfer(const TSharedRef<FCurlHttpRequest>& Request, std::shared_ptr<FHttpTransfer> Transfer);
	void CancelTransfer(std::shared_ptr<FHttpTransfer> Transfer);
	// A request that could not start: it completes unconnected at the next tick.
	void QueueRefusedRequest(const TSharedRef<FCurlHttpRequest>& Request);

	void SetConnectionLimits(FConnectionLimits Limits) { Transport.SetConnectionLimits(Limits); }

	int32 GetNumActiveRequests() const { return ActiveRequests.Num() + RefusedRequests.Num(); }

private:
	bool Tick(float DeltaSeconds);

	FCurlTransport Transport;
	TMap<uint64, TSharedPtr<FCurlHttpRequest>> ActiveRequests;
	TArray<TSharedPtr<FCurlHttpRequest>> RefusedRequests;
	uint64 LastTransferId = 0;
	FTicker::FDelegateHandle TickerHandle;
	// Started requests count as work in flight until their completion has run.
	int32 WorkCounter = 0;
};
