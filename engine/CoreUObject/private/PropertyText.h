#pragma once

#include "CoreMinimal.h"

// Lexing shared by the properties' text import and export (the engine's text formats).
namespace PropertyText
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	// Backslash, line feed, carriage return, tab, single and double quote escaped.
	FString Escape(const FString& Text);
	FString Quote(const FString& Text);
	// Reads a double-quoted string with escapes; null when the text is not one.
	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out);
	// Reads a quoted string, or a bare token up to white space, ",", ")" or "=".
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out);
	// Reads up to the "," or ")" that ends the current element at this nesting
	// level (quotes and parentheses balanced); the text between is trimmed.
	const TCHAR* ReadElement(const TCHAR* Buffer, FString& Out);
	// Expects Char after optional white space; returns the text after it, or null.
	const TCHAR* Expect(const TCHAR* Buffer, TCHAR Char);
}
