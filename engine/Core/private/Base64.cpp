/*
 * Encodes bytes as base64 text with "=" padding and decodes such text back. The text overloads
 * wrap the byte ones: encoding narrows the string first, decoding widens the bytes afterwards.
 * Decoding drops trailing "=" before anything else, so padded and unpadded text give the same
 * bytes, and GetDecodedDataSize sizes text by the same helpers as Decode. The decoding table is
 * derived from the encoding alphabet at compile time, which keeps both directions in step.
 */
#include "Misc/Base64.h"
#include "Containers/StringConv.h"

#include <array>

namespace
{
	constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	constexpr uint8 NotInAlphabet = 0xFF;

	constexpr std::array<uint8, 128> MakeDecodingTable()
	{
		std::array<uint8, 128> Table{};
		Table.fill(NotInAlphabet);
		for (uint8 Value = 0; Value < 64; ++Value)
		{
			Table[size_t(Alphabet[Value])] = Value;
		}
		return Table;
	}
	constexpr std::array<uint8, 128> DecodingTable = MakeDecodingTable();

	// The six bits of one character, or NotInAlphabet.
	uint8 SextetOf(TCHAR Char)
	{
		// Characters from 128 up have no entry, so the bound is tested before the index.
		return Char < DecodingTable.size() ? DecodingTable[Char] : NotInAlphabet;
	}

	// Characters that carry data: the text without its trailing "=".
	int32 UnpaddedLength(const FString& Source)
	{
		int32 Length = Source.Len();
		while (Length > 0 && Source[Length - 1] == u'=')
		{
			--Length;
		}
		return Length;
	}

	// Seven characters give 3 + 2 = 5 bytes. A remainder of one counts as no byte here, and Decode
	// refuses it.
	int32 DecodedSizeOf(int32 UnpaddedChars)
	{
		static constexpr int32 BytesOfRemainder[] = {0, 0, 1, 2};
		return UnpaddedChars / 4 * 3 + BytesOfRemainder[UnpaddedChars % 4];
	}
}

FString FBase64::Encode(const uint8* Source, uint32 Length)
{
	FString Result;
	if (Length == 0)
	{
		return Result;
	}
	const uint32 EncodedLength = GetEncodedDataSize(Length);
	TArray<TCHAR>& Chars = Result.GetCharArray();
	// The array is uninitialized and has one place more for the terminator, so GetEncodedDataSize
	// must match the four characters written below per started group of three bytes.
	Chars.SetNumUninitialized(int32(EncodedLength) + 1);
	TCHAR* Out = Chars.GetData();
	uint32 In = 0;
	for (; In + 3 <= Length; In += 3)
	{
		const uint32 Group = uint32(Source[In]) << 16 | uint32(Source[In + 1]) << 8 | Source[In + 2];
		*Out++ = TCHAR(Alphabet[Group >> 18]);
		*Out++ = TCHAR(Alphabet[(Group >> 12) & 0x3F]);
		*Out++ = TCHAR(Alphabet[(Group >> 6) & 0x3F]);
		*Out++ = TCHAR(Alphabet[Group & 0x3F]);
	}
	// Missing bytes count as zero bits: "M" (0x4D) becomes "TQ==", "Ma" becomes "TWE=".
	if (In < Length)
	{
		const bool bTwoBytes = In + 1 < Length;
		const uint32 Group = uint32(Source[In]) << 16 | (bTwoBytes ? uint32(Source[In + 1]) << 8 : 0);
		*Out++ = TCHAR(Alphabet[Group >> 18]);
		*Out++ = TCHAR(Alphabet[(Group >> 12) & 0x3F]);
		*Out++ = bTwoBytes ? TCHAR(Alphabet[(Group >> 6) & 0x3F]) : u'=';
		*Out++ = u'=';
	}
	*Out = 0;
	return Result;
}

FString FBase64::Encode(const FString& Source)
{
	const FTCHARToANSI Bytes(*Source);
	return Encode(reinterpret_cast<const uint8*>(Bytes.Get()), uint32(Bytes.Length()));
}

int32 FBase64::GetDecodedDataSize(const FString& Source)
{
	return DecodedSizeOf(UnpaddedLength(Source));
}

// On failure OutDest keeps its full size, with zeros from the refused group on; only the return
// value tells.
bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest)
{
	const int32 Length = UnpaddedLength(Source);
	OutDest.Reset();
	OutDest.AddZeroed(DecodedSizeOf(Length));
	const TCHAR* In = *Source;
	uint8* Out = OutDest.GetData();
	// Four characters at a time, the last group holding the 2 or 3 that remain;
	// a group is written only when all its characters are in the alphabet.
	for (int32 Start = 0; Start < Length; Start += 4)
	{
		const int32 GroupChars = Length - Start < 4 ? Length - Start : 4;
		if (GroupChars == 1)
		{
			return false;
		}
		uint32 Group = 0;
		for (int32 I = 0; I < 4; ++I)
		{
			const uint8 Sextet = I < GroupChars ? SextetOf(In[Start + I]) : 0;
			if (Sextet == NotInAlphabet)
			{
				return false;
			}
			Group = Group << 6 | Sextet;
		}
		for (int32 Byte = 0; Byte < GroupChars - 1; ++Byte)
		{
			*Out++ = uint8(Group >> (16 - 8 * Byte));
		}
	}
	return true;
}

bool FBase64::Decode(const FString& Source, FString& OutDest)
{
	TArray<uint8> Bytes;
	if (!Decode(Source, Bytes))
	{
		return false;
	}
	// The text ends at the first zero byte, or at the end of the array, which has no terminator of
	// its own.
	int32 Length = 0;
	while (Length < Bytes.Num() && Bytes[Length] != 0)
	{
		++Length;
	}
	OutDest = StringConv::AnsiToTChar(reinterpret_cast<const char*>(Bytes.GetData()), Length);
	return true;
}
