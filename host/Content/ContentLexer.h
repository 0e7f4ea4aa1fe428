#pragma once

#include "CoreMinimal.h"

enum class EContentToken : uint8
{
	Name,    // Identifier, keyword
	Number,  // 42, -1.5, 1e3, 2.5s (a unit may follow the digits)
	String,  // "text" with backslash escapes, kept with its quotes
	Literal, // (A=1,B="x") or EEnum::Value: engine text passed on as written
	Symbol,  // ( ) , : = => -> . < > *
};

struct FContentToken
{
	EContentToken Kind = EContentToken::Name;
	FString Text;
	// Where the token starts in the line (0-based).
	int32 Column = 0;

	bool Is(EContentToken InKind, const TCHAR* InText) const { return Kind == InKind && Text.Equals(InText, ESearchCase::CaseSensitive); }
	bool IsSymbol(const TCHAR* Symbol) const { return Is(EContentToken::Symbol, Symbol); }
	// Keywords are matched without regard to case, as the engine's names are.
	bool IsKeyword(const TCHAR* Keyword) const { return Kind == EContentToken::Name && Text == Keyword; }
};

// One line of a content file split into tokens.
struct FContentLine
{
	TArray<FContentToken> Tokens;
	// The line without its comment: a "#" outside quotes starts one.
	FString Code;
};

// Literals nest at most this deep: (((1))) is three levels.
inline constexpr int32 MaxContentLiteralDepth = 32;

// False, with OutError saying why, for an unterminated string or parenthesis, an
// unknown escape, a literal nested too deep or a character that starts no token.
bool TokenizeContentLine(const FString& Text, FContentLine& OutLine, FString& OutError);
