#pragma once

#include "CoreMinimal.h"

// The game's console. What content prints goes to standard output, line by line;
// errors and the host's own reports (transfers) go to standard error. On a terminal,
// standard error can also hold live lines below everything else: they are redrawn in
// place, and every other line passes above them.
class FHostConsole
{
public:
	static FHostConsole& Get();

	// Adds text to the line being printed; EndLine writes the line out.
	void Write(const FString& Text);
	void EndLine();
	void PrintLine(const FString& Line);
	// Errors, and the host's own lines about the run (such as a finished transfer).
	void PrintError(const FString& Line);

	// Whether standard error is a terminal, the place for live lines.
	bool IsReportTerminal() const { return bReportTerminal; }
	// The width of that terminal in columns, read again after it has changed size;
	// 80 when it cannot be told.
	int32 GetReportColumns();
	// Replaces the live lines (none removes them). They are drawn only when they
	// differ from those shown, or when the terminal has changed size since.
	void ShowLiveLines(const TArray<FString>& Lines);

private:
	FHostConsole();
	~FHostConsole();
	void ClearLiveLines();
	void DrawLiveLines();
	void RefreshTerminalSize();
	void ReadTerminalSize();

	bool bReportTerminal;
	int32 Columns = 80;
	int32 Rows = 24;
	// The width the live lines were drawn for.
	int32 DrawnColumns = 0;
	FString PendingLine;
	TArray<FString> LiveLines;
};
