/*
 * Writes every piece of text at once and remembers the progress line, so that it can be wiped
 * before other output and drawn again below it. ProgressLine is filled only on a terminal;
 * elsewhere it stays empty, and clearing and redrawing do nothing.
 */
#include "HostConsole.h"

#include <cstdio>
#include <unistd.h>

namespace
{
	void Put(std::FILE* Stream, const FString& Text)
	{
		std::fputs(Text.ToUtf8().c_str(), Stream);
		// The progress line has no newline, so without a flush it could sit in the buffer.
		// Flushing also keeps stdout and stderr in the order written.
		std::fflush(Stream);
	}

	// Back to the start of the line, then erase to its end.
	constexpr const TCHAR* ClearLine = TEXT("\r\x1b[K");
}

FHostConsole& FHostConsole::Get()
{
	static FHostConsole Console;
	return Console;
}

FHostConsole::FHostConsole()
	: bTerminal(isatty(fileno(stdout)) != 0)
{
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
	ClearProgressLine();
	Put(stdout, Line + TEXT("\n"));
	RedrawProgressLine();
}

void FHostConsole::PrintError(const FString& Line)
{
	// The progress line is on stdout, but on a terminal an error would be printed into the middle
	// of it, so it is cleared here too.
	ClearProgressLine();
	Put(stderr, Line + TEXT("\n"));
	RedrawProgressLine();
}

void FHostConsole::ShowProgress(const FString& Text)
{
	if (!bTerminal)
	{
		Put(stdout, Text + TEXT("\n"));
		return;
	}
	ProgressLine = Text;
	Put(stdout, ClearLine + ProgressLine);
}

void FHostConsole::EndProgress()
{
	if (!ProgressLine.IsEmpty())
	{
		Put(stdout, TEXT("\n"));
		// Forgetting the text stops later output from drawing the finished line again.
		ProgressLine.Empty();
	}
}

void FHostConsole::ClearProgressLine()
{
	if (!ProgressLine.IsEmpty())
	{
		Put(stdout, ClearLine);
	}
}

void FHostConsole::RedrawProgressLine()
{
	if (!ProgressLine.IsEmpty())
	{
		Put(stdout, ProgressLine);
	}
}
