#pragma once

#include "CoreMinimal.h"
#include "TransferLine.h"
#include "TransferMeter.h"

#include <vector>

// The running transfers of the game as the host shows them, by request id: every
// request of a transfer (the chunks of a ranged download) counts towards one meter.
// A transfer appears once it has moved a byte of body, so requests with nothing to
// show never get a line. The board only tells what to show; the caller shows it.
class FTransferBoard
{
public:
	using EDirection = FTransferReadout::EDirection;

	// Bytes done so far and the total, negative while not known.
	void OnProgress(EDirection Direction, const FString& RequestID, int64 Bytes, int64 Total, double NowSeconds);
	// The summaries of the shown transfers of RequestID, which are over.
	TArray<FString> OnComplete(const FString& RequestID, int32 StatusCode, bool bNoResponse, double NowSeconds);

	// One line per shown transfer, in the order they appeared, fitted to Width.
	TArray<FString> GetLiveLines(int32 Width, double NowSeconds) const;
	// Plain lines for the shown transfers that had none for IntervalSeconds (counted
	// from their appearance), each at most that often.
	TArray<FString> TakePlainLines(double IntervalSeconds, double NowSeconds);

private:
	struct FTransfer
	{
		EDirection Direction;
		FString RequestID;
		FTransferMeter Meter;
		bool bShown = false;
		double LastLineSeconds = 0.0;
	};

	std::vector<FTransfer> Transfers;
};
