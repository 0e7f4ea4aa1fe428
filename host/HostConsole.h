#pragma once

#include "CoreMinimal.h"

// The game's console: what content prints, errors, and one progress line. On a
// terminal the progress line is redrawn in place and printed lines pass above it;
// otherwise every progress update is a plain line of its own.
class FHostConsole
{
public:
	static FHostConsole& Get();

	// Adds text to the line being printed; EndLine writes the line out.
	void Write(const FString& Text);
	void EndLine();
	void PrintLine(const FString& Line);
	void PrintError(const FString& Line);

	bool IsTerminal() const { return bTerminal; }
	void ShowProgress(const FString& Text);
	// Keeps the progress line shown last as it is and moves below it.
	void EndProgress();

private:
	FHostConsole();
	void ClearProgressLine();
	void RedrawProgressLine();

	bool bTerminal;
	FString PendingLine;
	FString ProgressLine;
};
