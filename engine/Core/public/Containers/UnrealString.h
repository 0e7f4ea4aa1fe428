#pragma once

#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Templates/TypeHash.h"

#include <string>
#include <string_view>

namespace ESearchCase
{
	enum Type { CaseSensitive, IgnoreCase };
}

namespace ESearchDir
{
	enum Type { FromStart, FromEnd };
}

// The engine's string: UTF-16 code units with a terminating zero while non-empty.
// Equality, ordering and hashing ignore ASCII case, as in the engine; pass
// ESearchCase::CaseSensitive where case matters.
class FString
{
public:
	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* String);
	FString(int32 Count, const TCHAR* String);
	// 8-bit text: every byte widened to one character.
	explicit FString(const ANSICHAR* String);
	explicit FString(std::u16string_view String);
	FString& operator=(const TCHAR* String);

	static FString FromUtf8(std::string_view Utf8);
	static FString ChrN(int32 Count, TCHAR Char);

	// The characters; an empty string yields "" (never null).
	const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }
	TArray<TCHAR>& GetCharArray() { return Data; }
	const TArray<TCHAR>& GetCharArray() const { return Data; }

	int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	bool IsEmpty() const { return Data.Num() <= 1; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	TCHAR& operator[](int32 Index) { check(IsValidIndex(Index)); return Data.GetData()[Index]; }
	const TCHAR& operator[](int32 Index) const { check(IsValidIndex(Index)); return Data.GetData()[Index]; }
	void Empty(int32 Slack = 0) { Data.Empty(Slack); }
	void Reset(int32 Slack = 0) { Data.Reset(Slack); }
	void Reserve(int32 CharacterCount) { Data.Reserve(CharacterCount + 1); }

	FString& AppendChars(const TCHAR* Chars, int32 Count);
	FString& Append(const FString& Text) { return AppendChars(*Text, Text.Len()); }
	FString& Append(const TCHAR* Text) { return AppendChars(Text, FCString::Strlen(Text)); }
	FString& AppendChar(TCHAR Char) { return AppendChars(&Char, 1); }
	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	void AppendInt(int32 Number);

	friend FString operator+(const FString& A, const FString& B) { FString R(A); R += B; return R; }
	friend FString operator+(FString&& A, const FString& B) { A += B; return std::move(A); }
	friend FString operator+(const FString& A, const TCHAR* B) { FString R(A); R += B; return R; }
	friend FString operator+(FString&& A, const TCHAR* B) { A += B; return std::move(A); }
	friend FString operator+(const TCHAR* A, const FString& B) { FString R(A); R += B; return R; }

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = MAX_int32) const;

	// Index of the first (or, from the end, the last) occurrence; INDEX_NONE when absent.
	// StartPosition: from the start, the first index looked at; from the end, the
	// occurrence must begin before it.
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*Prefix, SearchCase); }
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*Suffix, SearchCase); }

	// Splits at the first (or last) occurrence of InS. When InS is absent, returns
	// false and leaves both outputs as they were.
	bool Split(const FString& InS, FString* LeftS, FString* RightS,
		ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	// Splits at every occurrence of Delim (matched case-sensitively); returns the number of pieces.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromStart(*Prefix, SearchCase); }
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromEnd(*Suffix, SearchCase); }

	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const { return TrimStart().TrimEnd(); }
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline() { *this = ToUpper(); }
	void ToLowerInline() { *this = ToLower(); }
	FString Reverse() const;

	// printf with the engine's conventions: %s takes a const TCHAR*, numbers as in C.
	static FString Printf(const TCHAR* Format, ...);
	static FString FromInt(int32 Number);
	static FString SanitizeFloat(double Number, int32 MinFractionalDigits = 1);
	static FString Join(const TArray<FString>& Parts, const TCHAR* Separator);

	// Optional sign, then digits with at most one decimal point.
	bool IsNumeric() const;

	// Inline: hashed containers of strings compare keys with it, and most pairs
	// already differ in length.
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return Len() == Other.Len() && Compare(Other, SearchCase) == 0;
	}
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B) == 0; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	// Conversions for code at the edge of the layer (files, sockets, libraries).
	std::string ToUtf8() const;
	std::u16string_view View() const { return std::u16string_view(**this, size_t(Len())); }

private:
	TArray<TCHAR> Data;
};

// Case-insensitive, matching operator==.
uint32 GetTypeHash(const FString& String);

// Lexicographic, case-sensitive: for std containers and sorting where case matters.
struct FStringCaseSensitiveLess
{
	bool operator()(const FString& A, const FString& B) const { return A.Compare(B, ESearchCase::CaseSensitive) < 0; }
};

static_assert(sizeof(FString) == sizeof(FScriptArray), "FString must keep FScriptArray's layout");
