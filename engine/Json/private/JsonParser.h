#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

// Builds values from JSON text in one pass (the rules are listed with TJsonReader).
// The parser descends once per nesting level, at most JsonMaxNestingDepth times.
// Elements and fields are gathered on scratch stacks shared by all levels and moved
// into their array or object once its size is known, so each container is allocated
// once at its final size. Each value comes with its control block in one heap
// block (MakeShared) rather than from an FJsonValueArena: when large documents are
// read one after another, the heap hands out again the blocks of the tree freed
// before, which measured faster than an arena's fresh blocks.
class FJsonParser
{
public:
	FJsonParser(const TCHAR* InBegin, int32 Length) : Begin(InBegin), Cursor(InBegin), End(InBegin + Length) {}

	// The single value of the text; null when the text is not exactly one value.
	TSharedPtr<FJsonValue> ParseDocument();
	// Why and where parsing failed, for the reader's error message.
	FString DescribeError() const;

private:
	TSharedPtr<FJsonValue> ParseValue(int32 Depth);
	TSharedPtr<FJsonValue> ParseObject(int32 Depth);
	TSharedPtr<FJsonValue> ParseArray(int32 Depth);
	TSharedPtr<FJsonValue> ParseNumber();
	bool ConsumeWord(const TCHAR* Word, int32 Length);
	bool ParseString(FString& OutString);
	bool ParseEscapedString(const TCHAR* ContentStart, FString& OutString);
	bool ParseUnicodeEscape(TCHAR& OutCodeUnit);

	void SkipWhitespace()
	{
		while (Cursor < End && (*Cursor == u' ' || *Cursor == u'\n' || *Cursor == u'\r' || *Cursor == u'\t'))
		{
			++Cursor;
		}
	}
	// What a failing step returns: false, or a null value.
	struct FFailure
	{
		operator bool() const { return false; }
		operator TSharedPtr<FJsonValue>() const { return nullptr; }
	};
	// Records the first failure only: later ones are consequences of it.
	FFailure Fail(const TCHAR* Reason, const TCHAR* Where);

	const TCHAR* const Begin;
	const TCHAR* Cursor;
	const TCHAR* const End;

	TArray<TSharedPtr<FJsonValue>> PendingValues;
	TArray<FString> PendingNames;
	FString EscapedText;

	const TCHAR* ErrorReason = nullptr;
	const TCHAR* ErrorPosition = nullptr;
};
