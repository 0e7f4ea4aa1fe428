#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "=" padding.
//
// Decoding drops every trailing "=", accepts unpadded text, and fails on a
// character outside the alphabet or when one character is left over a multiple
// of four. The output is sized to the decoded length before decoding starts, so
// after a failure it holds the bytes of the groups decoded before the fault and
// zeros behind them.
struct FBase64
{
	static FString Encode(const uint8* Source, uint32 Length);
	static FString Encode(const TArray<uint8>& Source) { return Encode(Source.GetData(), uint32(Source.Num())); }
	// Encodes one byte per character: the string's 8-bit (ANSI) form, in which
	// characters above 0xFF become "?".
	static FString Encode(const FString& Source);

	static bool Decode(const FString& Source, TArray<uint8>& OutDest);
	static bool DecodeToBytes(const FString& Source, TArray<uint8>& OutDest) { return Decode(Source, OutDest); }
	// Decodes to bytes and widens each to one character, up to the first zero byte.
	// OutDest is left as it was when decoding fails.
	static bool Decode(const FString& Source, FString& OutDest);

	// Bytes that Source decodes to (its length after the trailing "=" are dropped;
	// a one-character remainder adds nothing).
	static int32 GetDecodedDataSize(const FString& Source);
	static uint32 GetEncodedDataSize(uint32 NumBytes) { return ((NumBytes + 2) / 3) * 4; }
};
