#include "HostConsole.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
	constexpr int32 DefaultColumns = 80;
	constexpr int32 DefaultRows = 24;

	// Set from the signal handler, so only a lock-free flag; the size is read again
	// on the next draw.
	std::atomic<bool> bTerminalResized{false};
	static_assert(std::atomic<bool>::is_always_lock_free);

	void OnTerminalResized(int)
	{
		bTerminalResized = true;
	}

	void WatchTerminalSize()
	{
		struct sigaction Action = {};
		Action.sa_handler = OnTerminalResized;
		// Calls that the signal interrupts go on, on the game thread and on the
		// transfer threads alike.
		Action.sa_flags = SA_RESTART;
		sigemptyset(&Action.sa_mask);
		sigaction(SIGWINCH, &Action, nullptr);
	}

	void Put(std::FILE* Stream, const FString& Text)
	{
		std::fputs(Text.ToUtf8().c_str(), Stream);
		// The progress line has no newline, so without a flush it could sit in the buffer.
		// Flushing also keeps stdout and stderr in the order written.
		std::fflush(Stream);
	}
}

FHostConsole& FHostConsole::Get()
{
	static FHostConsole Console;
	return Console;
}

FHostConsole::FHostConsole()
	: bReportTerminal(isatty(fileno(stderr)) != 0)
{
	if (bReportTerminal)
	{
		WatchTerminalSize();
		ReadTerminalSize();
	}
}

FHostConsole::~FHostConsole()
{
	// Lines of transfers that never finished say nothing true once the game is gone.
	ClearLiveLines();
}

void FHostConsole::Write(const FString& Text)
{
	PendingLine += Text;
}

void FHostConsole::EndLine()
{
	PrintLine(PendingLine);
	PendingLine.Empty();
}

void FHostConsole::PrintLine(const FString& Line)
{
	ClearLiveLines();
	Put(stdout, Line + TEXT("\n"));
	DrawLiveLines();
}

void FHostConsole::PrintError(const FString& Line)
{
	ClearLiveLines();
	Put(stderr, Line + TEXT("\n"));
	DrawLiveLines();
}

int32 FHostConsole::GetReportColumns()
{
	RefreshTerminalSize();
	return Columns;
}

void FHostConsole::ShowLiveLines(const TArray<FString>& Lines)
{
	RefreshTerminalSize();
	TArray<FString> Shown = Lines;
	// Lines that would scroll off the screen could not be reached to redraw them.
	while (Shown.Num() > 0 && Shown.Num() >= Rows)
	{
		Shown.Pop();
	}
	// Compared as they are spelt: the strings' own == ignores case.
	if (DrawnColumns == Columns && FString::Join(Shown, TEXT("\n")).Equals(FString::Join(LiveLines, TEXT("\n")), ESearchCase::CaseSensitive))
	{
		return;
	}
	ClearLiveLines();
	LiveLines = Shown;
	DrawnColumns = Columns;
	DrawLiveLines();
}

void FHostConsole::ClearLiveLines()
{
	if (!LiveLines.IsEmpty())
	{
		// The cursor stands below the live lines: up to the first of them, then erase
		// to the end of the screen.
		Put(stderr, FString::Printf(TEXT("\x1b[%dA\r\x1b[J"), LiveLines.Num()));
	}
}

void FHostConsole::DrawLiveLines()
{
	if (!LiveLines.IsEmpty())
	{
		Put(stderr, FString::Join(LiveLines, TEXT("\n")) + TEXT("\n"));
	}
}

void FHostConsole::RefreshTerminalSize()
{
	if (bTerminalResized.exchange(false))
	{
		ReadTerminalSize();
	}
}

void FHostConsole::ReadTerminalSize()
{
	winsize Size = {};
	const bool bKnown = ioctl(fileno(stderr), TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0;
	Columns = bKnown ? int32(Size.ws_col) : DefaultColumns;
	Rows = bKnown && Size.ws_row > 0 ? int32(Size.ws_row) : DefaultRows;
}
