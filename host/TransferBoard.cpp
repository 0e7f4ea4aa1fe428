#include "TransferBoard.h"

#include <algorithm>

void FTransferBoard::OnProgress(EDirection Direction, const FString& RequestID, int64 Bytes, int64 Total, double NowSeconds)
{
	auto Found = std::find_if(Transfers.begin(), Transfers.end(), [&](const FTransfer& Transfer)
	{
		return Transfer.Direction == Direction && Transfer.RequestID.Equals(RequestID, ESearchCase::CaseSensitive);
	});
	if (Found == Transfers.end())
	{
		Found = Transfers.insert(Transfers.end(), FTransfer{Direction, RequestID, FTransferMeter(NowSeconds)});
	}
	Found->Meter.Update(NowSeconds, Bytes, Total);
	if (!Found->bShown && Bytes > 0)
	{
		Found->bShown = true;
		Found->LastLineSeconds = NowSeconds;
	}
}

TArray<FString> FTransferBoard::OnComplete(const FString& RequestID, int32 StatusCode, bool bNoResponse, double NowSeconds)
{
	TArray<FString> Summaries;
	std::erase_if(Transfers, [&](const FTransfer& Transfer)
	{
		if (!Transfer.RequestID.Equals(RequestID, ESearchCase::CaseSensitive))
		{
			return false;
		}
		if (Transfer.bShown)
		{
			Summaries.Add(TransferSummary(FTransferReadout::Read(Transfer.Direction, Transfer.RequestID, Transfer.Meter, NowSeconds),
				Transfer.Meter.GetAverageBytesPerSecond(), StatusCode, bNoResponse));
		}
		return true;
	});
	return Summaries;
}

TArray<FString> FTransferBoard::GetLiveLines(int32 Width, double NowSeconds) const
{
	TArray<FString> Lines;
	for (const FTransfer& Transfer : Transfers)
	{
		if (Transfer.bShown)
		{
			Lines.Add(FitTransferLine(FTransferReadout::Read(Transfer.Direction, Transfer.RequestID, Transfer.Meter, NowSeconds), Width));
		}
	}
	return Lines;
}

TArray<FString> FTransferBoard::TakePlainLines(double IntervalSeconds, double NowSeconds)
{
	TArray<FString> Lines;
	for (FTransfer& Transfer : Transfers)
	{
		if (Transfer.bShown && NowSeconds - Transfer.LastLineSeconds >= IntervalSeconds)
		{
			Lines.Add(PlainTransferLine(FTransferReadout::Read(Transfer.Direction, Transfer.RequestID, Transfer.Meter, NowSeconds)));
			Transfer.LastLineSeconds = NowSeconds;
		}
	}
	return Lines;
}
