#include "TransferLine.h"
#include "TransferMeter.h"

#include <algorithm>

namespace
{
	constexpr int32 ShortestBar = 8;
	constexpr int32 LongestBar = 40;
	// Enough of a request id to tell transfers apart when the line is short of room.
	constexpr int32 ShortestLabel = 12;

	struct FByteUnit
	{
		double Size;
		const TCHAR* Name;
	};

	FByteUnit UnitFor(double Bytes)
	{
		constexpr double KiB = 1024.0;
		if (Bytes < KiB)
		{
			return {1.0, TEXT("B")};
		}
		if (Bytes < KiB * KiB)
		{
			return {KiB, TEXT("KiB")};
		}
		if (Bytes < KiB * KiB * KiB)
		{
			return {KiB * KiB, TEXT("MiB")};
		}
		return {KiB * KiB * KiB, TEXT("GiB")};
	}

	// Three significant digits or so: enough to follow, few enough to read at a glance.
	// Decimals are chosen by Scale, so that two counts of one total line up.
	FString FormatIn(const FByteUnit& Unit, double Bytes, double Scale)
	{
		const double Scaled = Scale / Unit.Size;
		const int32 Decimals = Unit.Size == 1.0 || Scaled >= 100.0 ? 0 : Scaled >= 10.0 ? 1 : 2;
		return FString::Printf(TEXT("%.*f"), Decimals, Bytes / Unit.Size);
	}

	// "0.25/1.00 MiB" with a total, "0.25 MiB" without; Separator between the two.
	FString FormatBytesOfTotal(int64 Bytes, int64 Total, const TCHAR* Separator)
	{
		if (Total < 0)
		{
			return FormatByteCount(double(Bytes));
		}
		const double Largest = double(std::max(Bytes, Total));
		const FByteUnit Unit = UnitFor(Largest);
		return FormatIn(Unit, double(Bytes), Largest) + Separator + FormatIn(Unit, double(Total), Largest) + TEXT(" ") + Unit.Name;
	}

	FString FormatSpan(double Seconds)
	{
		return Seconds < 60.0 ? FString::Printf(TEXT("%.1f s"), Seconds) : FormatClockTime(Seconds);
	}

	FString LineLabel(const FTransferReadout& Readout)
	{
		return Readout.Direction == FTransferReadout::EDirection::Upload ? TEXT("upload ") + Readout.RequestID : Readout.RequestID;
	}

	FString SentenceLabel(const FTransferReadout& Readout)
	{
		return (Readout.Direction == FTransferReadout::EDirection::Upload ? TEXT("upload ") : TEXT("download ")) + Readout.RequestID;
	}

	FString PercentText(const FTransferReadout& Readout)
	{
		return Readout.Percent >= 0 ? FString::Printf(TEXT("%3d%%"), Readout.Percent) : FString();
	}

	FString SpeedText(const FTransferReadout& Readout)
	{
		return Readout.BytesPerSecond >= 0.0 ? FormatByteCount(Readout.BytesPerSecond) + TEXT("/s") : FString();
	}

	FString LeftText(const FTransferReadout& Readout)
	{
		return Readout.SecondsLeft >= 0.0 ? TEXT("left ") + FormatClockTime(Readout.SecondsLeft) : FString();
	}

	FString ElapsedText(const FTransferReadout& Readout)
	{
		return TEXT("elapsed ") + FormatClockTime(Readout.ElapsedSeconds);
	}

	FString ShortenTo(const FString& Text, int32 Width)
	{
		if (Text.Len() <= Width)
		{
			return Text;
		}
		return Width <= 0 ? FString() : Text.Left(Width - 1) + TEXT("~");
	}
}

FTransferReadout FTransferReadout::Read(EDirection Direction, const FString& RequestID, const FTransferMeter& Meter, double NowSeconds)
{
	FTransferReadout Readout;
	Readout.Direction = Direction;
	Readout.RequestID = RequestID;
	Readout.Bytes = Meter.GetBytes();
	Readout.Total = Meter.GetTotal();
	Readout.Percent = Meter.GetPercent();
	Readout.BytesPerSecond = Meter.GetBytesPerSecond(NowSeconds);
	Readout.SecondsLeft = Meter.GetSecondsLeft(NowSeconds);
	Readout.ElapsedSeconds = Meter.GetElapsedSeconds(NowSeconds);
	return Readout;
}

FString FormatByteCount(double Bytes)
{
	const FByteUnit Unit = UnitFor(Bytes);
	return FormatIn(Unit, Bytes, Bytes) + TEXT(" ") + Unit.Name;
}

FString FormatClockTime(double Seconds)
{
	const int64 Whole = Seconds > 0.0 ? int64(Seconds) : 0;
	const int64 Hours = Whole / 3600;
	const int64 Minutes = Whole / 60 % 60;
	const int64 Rest = Whole % 60;
	return Hours > 0 ? FString::Printf(TEXT("%lld:%02lld:%02lld"), static_cast<long long>(Hours), static_cast<long long>(Minutes), static_cast<long long>(Rest))
		: FString::Printf(TEXT("%lld:%02lld"), static_cast<long long>(Minutes), static_cast<long long>(Rest));
}

FString RenderProgressBar(int32 Percent, int32 Cells)
{
	const int32 Clamped = std::clamp(Percent, 0, 100);
	const int32 Filled = (Clamped * Cells + 50) / 100;
	return TEXT("[") + FString::ChrN(Filled, u'#') + FString::ChrN(Cells - Filled, u'-') + TEXT("]");
}

FString FitTransferLine(const FTransferReadout& Readout, int32 Width)
{
	enum EField { Percent, Bar, Bytes, Speed, Left, Elapsed, FieldCount };
	FString Texts[FieldCount] = {PercentText(Readout), FString(), FormatBytesOfTotal(Readout.Bytes, Readout.Total, TEXT("/")), SpeedText(Readout),
		LeftText(Readout), ElapsedText(Readout)};
	if (Readout.Percent >= 0)
	{
		Texts[Bar] = RenderProgressBar(Readout.Percent, ShortestBar);
	}
	const FString Label = LineLabel(Readout);
	int32 LabelWidth = std::min(Label.Len(), ShortestLabel);
	int32 Room = Width - LabelWidth;
	bool Shown[FieldCount] = {};
	// The figures first, the whole id next, then what only adds to them; the first
	// that does not fit ends the line, so that what shows is always the most telling.
	const auto AddFields = [&](std::initializer_list<EField> Fields)
	{
		for (const EField Field : Fields)
		{
			// Each field takes a blank before it.
			const int32 Needed = 1 + Texts[Field].Len();
			if (Texts[Field].IsEmpty())
			{
				continue;
			}
			if (Needed > Room)
			{
				return false;
			}
			Shown[Field] = true;
			Room -= Needed;
		}
		return true;
	};
	const bool bFiguresFit = AddFields({Percent, Bytes, Speed, Left});
	const int32 LabelGrowth = std::clamp(Label.Len() - LabelWidth, 0, std::max(0, Room));
	LabelWidth += LabelGrowth;
	Room -= LabelGrowth;
	if (bFiguresFit)
	{
		AddFields({Elapsed, Bar});
	}
	if (Shown[Bar])
	{
		Texts[Bar] = RenderProgressBar(Readout.Percent, std::min(LongestBar, ShortestBar + Room));
	}
	FString Line = ShortenTo(Label, LabelWidth);
	for (int32 Field = 0; Field < FieldCount; ++Field)
	{
		if (Shown[Field])
		{
			Line += TEXT(" ") + Texts[Field];
		}
	}
	return ShortenTo(Line, Width);
}

FString PlainTransferLine(const FTransferReadout& Readout)
{
	TArray<FString> Parts;
	for (const FString& Part : {PercentText(Readout).TrimStart(), FormatBytesOfTotal(Readout.Bytes, Readout.Total, TEXT("/")), SpeedText(Readout), LeftText(Readout),
			 ElapsedText(Readout)})
	{
		if (!Part.IsEmpty())
		{
			Parts.Add(Part);
		}
	}
	return SentenceLabel(Readout) + TEXT(": ") + FString::Join(Parts, TEXT(", "));
}

FString TransferSummary(const FTransferReadout& Readout, double AverageBytesPerSecond, int32 StatusCode, bool bNoResponse)
{
	const bool bShort = Readout.Total >= 0 && Readout.Bytes < Readout.Total;
	FString Line = SentenceLabel(Readout) + TEXT(": ");
	Line += bShort ? FormatBytesOfTotal(Readout.Bytes, Readout.Total, TEXT(" of ")) : FormatByteCount(double(Readout.Bytes));
	Line += TEXT(" in ") + FormatSpan(Readout.ElapsedSeconds);
	if (AverageBytesPerSecond >= 0.0)
	{
		Line += TEXT(" (") + FormatByteCount(AverageBytesPerSecond) + TEXT("/s)");
	}
	Line += FString::Printf(TEXT(", status %d"), StatusCode);
	if (bNoResponse)
	{
		Line += TEXT(", no response");
	}
	return Line;
}
