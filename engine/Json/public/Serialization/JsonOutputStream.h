#pragma once

#include "CoreMinimal.h"

class FJsonExactInteger;

// The text a JSON writer builds: characters appended at the end of pieces that
// grow to a megabyte each, put together once into the FString the writer hands
// over when it closes (a text of one piece is handed over without a copy).
// Growing one buffer instead would copy a large text many times over. It also
// knows how JSON spells strings and numbers.
class FJsonOutputStream
{
public:
	void AppendChar(TCHAR Char)
	{
		EnsureRoom(1);
		Chars[Used++] = Char;
	}
	void AppendChars(const TCHAR* Text, int32 Count)
	{
		EnsureRoom(Count);
		FMemory::Memcpy(Chars + Used, Text, SIZE_T(Count) * sizeof(TCHAR));
		Used += Count;
	}
	// CR LF and then Tabs tabs (none when Tabs is not positive).
	void AppendLineBreak(int32 Tabs);
	// The text between double quotes, with \b \t \n \f \r \" \\ for those characters,
	// \u and four lowercase hexadecimal digits for every other one below 32, and all
	// other characters (the slash and non-ASCII ones included) as they are.
	void AppendQuoted(const TCHAR* Text, int32 Count);
	// "%.17g", as the C library prints it (inf and nan included).
	void AppendDouble(double Value);
	void AppendInteger(const FJsonExactInteger& Value);

	// Replaces Out's content with the text written so far and empties the stream.
	void MoveTo(FString& Out);

private:
	void EnsureRoom(int32 Count)
	{
		if (Count > Capacity - Used)
		{
			Grow(Count);
		}
	}
	void Grow(int32 Needed);

	TArray<TArray<TCHAR>> FullPieces; // each Num() long
	int64 WrittenBefore = 0; // the characters in FullPieces
	TArray<TCHAR> Buffer; // the current piece: Num() is its capacity; Used of it is text.
	TCHAR* Chars = nullptr;
	int32 Used = 0;
	int32 Capacity = 0;
};
