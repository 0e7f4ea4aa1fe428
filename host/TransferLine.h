#pragma once

#include "CoreMinimal.h"

class FTransferMeter;

// The texts that show a transfer: a live line fitted to a terminal's width, a plain
// line for logs, and the summary a finished transfer leaves behind.
struct FTransferReadout
{
	enum class EDirection { Download, Upload };

	EDirection Direction = EDirection::Download;
	FString RequestID;
	int64 Bytes = 0;
	// Negative while not known.
	int64 Total = -1;
	int32 Percent = -1;
	double BytesPerSecond = -1.0;
	double SecondsLeft = -1.0;
	double ElapsedSeconds = 0.0;

	static FTransferReadout Read(EDirection Direction, const FString& RequestID, const FTransferMeter& Meter, double NowSeconds);
};

// "512 B", "1.50 KiB", "12.3 MiB", "205 GiB".
FString FormatByteCount(double Bytes);
// "0:07", "12:34", "1:02:03".
FString FormatClockTime(double Seconds);
// "[#####-----]" with Cells cells, filled by Percent (clamped to 0..100).
FString RenderProgressBar(int32 Percent, int32 Cells);

// At most Width columns: the request id, then as much as fits of percentage, bytes,
// speed, time left, the rest of a long id, the time taken and a bar, in that order
// of importance.
FString FitTransferLine(const FTransferReadout& Readout, int32 Width);
// Everything known, on one line of its own: "download id: 25%  0.25/1.00 MiB ...".
FString PlainTransferLine(const FTransferReadout& Readout);
// "download id: 1.00 MiB in 2.3 s (445.2 KiB/s), status 200"; with AverageBytesPerSecond
// negative the speed is left out, and a transfer that stopped short says how far it got.
FString TransferSummary(const FTransferReadout& Readout, double AverageBytesPerSecond, int32 StatusCode, bool bNoResponse);
