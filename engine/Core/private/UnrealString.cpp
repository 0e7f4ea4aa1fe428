/*
 * Implements the engine string on an array of UTF-16 units closed by a zero that Len does not
 * count. Text given as pointer and count goes through AppendChars, which restores the closing zero
 * and copes with a source inside the string's own buffer. Cutting, splitting and trimming rest on
 * Left, Right and Mid, which clamp their arguments, and the searches share MatchesAt. Encodings
 * are left to StringConv, while Printf parses the format itself and passes numbers to the C
 * library.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"

#include <cstdarg>
#include <cstdio>
#include <string>

FString::FString(const TCHAR* String)
{
	if (String && *String)
	{
		AppendChars(String, FCString::Strlen(String));
	}
}

// Copies exactly Count units without looking for a zero, so String must have that many to read.
FString::FString(int32 Count, const TCHAR* String)
{
	if (String && Count > 0)
	{
		AppendChars(String, Count);
	}
}

// Takes each byte as the code unit of the same value, so UTF-8 text belongs in FromUtf8 instead.
FString::FString(const ANSICHAR* String)
{
	if (String && *String)
	{
		*this = StringConv::AnsiToTChar(String, int32(std::char_traits<char>::length(String)));
	}
}

FString::FString(std::u16string_view String)
{
	AppendChars(String.data(), int32(String.size()));
}

FString& FString::operator=(const TCHAR* String)
{
	// Text from this string's own buffer, such as its tail, is copied out first; the reset in the
	// other branch would destroy it before it was read.
	if (String >= Data.GetData() && String < Data.GetData() + Data.Num())
	{
		*this = FString(String);
	}
	else
	{
		Data.Reset();
		Append(String ? String : TEXT(""));
	}
	return *this;
}

// Needs no closing zero in Utf8. Each byte that starts no valid sequence becomes "?".
FString FString::FromUtf8(std::string_view Utf8)
{
	return StringConv::Utf8ToTChar(Utf8.data(), int32(Utf8.size()));
}

FString FString::ChrN(int32 Count, TCHAR Char)
{
	FString Result;
	Result.Reserve(Count);
	for (int32 I = 0; I < Count; ++I)
	{
		Result.AppendChar(Char);
	}
	return Result;
}

FString& FString::AppendChars(const TCHAR* Chars, int32 Count)
{
	if (Count <= 0)
	{
		return *this;
	}
	// Growing the array may move the buffer and leave Chars dangling, so a source inside it is
	// copied to a temporary, which then takes the plain path.
	if (Chars >= Data.GetData() && Chars < Data.GetData() + Data.Num())
	{
		return AppendChars(*FString(Count, Chars), Count);
	}
	const int32 OldLen = Len();
	// Room for the old text, the new text and one closing zero; the old zero is overwritten by the
	// first new unit.
	Data.SetNumUninitialized(OldLen + Count + 1);
	FMemory::Memcpy(Data.GetData() + OldLen, Chars, SIZE_T(Count) * sizeof(TCHAR));
	Data[OldLen + Count] = 0;
	return *this;
}

void FString::AppendInt(int32 Number)
{
	Append(*FromInt(Number));
}

FString FString::FromInt(int32 Number)
{
	return Printf(TEXT("%d"), Number);
}

FString FString::Left(int32 Count) const
{
	return FString(Count < 0 ? 0 : Count < Len() ? Count : Len(), **this);
}

FString FString::LeftChop(int32 Count) const
{
	// Chopping more than the length gives Left a negative count, which it treats as 0, so the
	// result is empty.
	return Left(Len() - (Count < 0 ? 0 : Count));
}

FString FString::Right(int32 Count) const
{
	const int32 Length = Len();
	const int32 Take = Count < 0 ? 0 : Count < Length ? Count : Length;
	return FString(Take, **this + Length - Take);
}

FString FString::RightChop(int32 Count) const
{
	return Right(Len() - (Count < 0 ? 0 : Count));
}

// Clamps both ends to the text, so a negative Start uses up part of Count: Mid(-2, 5) runs from -2
// to 3 and returns the first three characters.
FString FString::Mid(int32 Start, int32 Count) const
{
	const int32 Length = Len();
	int64 Begin = Start;
	// Added in 64 bits, since Start plus a very large Count would overflow int32.
	int64 End = int64(Start) + int64(Count);
	Begin = Begin < 0 ? 0 : Begin > Length ? Length : Begin;
	End = End < Begin ? Begin : End > Length ? Length : End;
	return FString(int32(End - Begin), **this + Begin);
}

namespace
{
	// Callers make sure that SubLength units are left at Text before they ask.
	bool MatchesAt(const TCHAR* Text, const TCHAR* Sub, int32 SubLength, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive
			? FCString::Strncmp(Text, Sub, SIZE_T(SubLength)) == 0
			: FCString::Strnicmp(Text, Sub, SIZE_T(SubLength)) == 0;
	}
}

// Returns the index of the first match, or of the last one when searching from the end, and
// INDEX_NONE if there is none. An empty SubStr is found at 0 from the start but not at all from
// the end.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	const int32 SubLength = FCString::Strlen(SubStr);
	const int32 Length = Len();
	if (SubLength == 0 || SubLength > Length)
	{
		return SubLength == 0 && SearchDir == ESearchDir::FromStart ? 0 : INDEX_NONE;
	}
	const TCHAR* Text = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE || StartPosition < 0 ? 0 : StartPosition;
		for (int32 I = First; I + SubLength <= Length; ++I)
		{
			if (MatchesAt(Text + I, SubStr, SubLength, SearchCase))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	int32 Last = Length - SubLength;
	// Going backwards, StartPosition bounds the end of the match, not its beginning: with 10
	// characters, a SubStr of 2 and StartPosition 5, the search begins at 3, so the match covers 3
	// and 4 at the latest.
	if (StartPosition != INDEX_NONE && StartPosition - SubLength < Last)
	{
		Last = StartPosition - SubLength;
	}
	for (int32 I = Last; I >= 0; --I)
	{
		if (MatchesAt(Text + I, SubStr, SubLength, SearchCase))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

// Index doubles as the loop counter, so it is written even when nothing is found, and then ends as
// INDEX_NONE.
bool FString::FindChar(TCHAR Char, int32& Index) const
{
	for (Index = 0; Index < Len(); ++Index)
	{
		if (Data[Index] == Char)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	// For an empty string this starts at -1 and the loop does not run.
	for (Index = Len() - 1; Index >= 0; --Index)
	{
		if (Data[Index] == Char)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

// An empty Prefix does not count as a match; EndsWith treats an empty Suffix the same way.
bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLength = FCString::Strlen(Prefix);
	return PrefixLength > 0 && PrefixLength <= Len() && MatchesAt(**this, Prefix, PrefixLength, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLength = FCString::Strlen(Suffix);
	return SuffixLength > 0 && SuffixLength <= Len() && MatchesAt(**this + Len() - SuffixLength, Suffix, SuffixLength, SearchCase);
}

// Cuts at one occurrence of InS, which lands in neither half. When it returns false the outputs
// are untouched, and either may be null.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	if (InS.IsEmpty())
	{
		return false;
	}
	const int32 Position = Find(*InS, SearchCase, SearchDir);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	// Compute both halves before writing: an output may be this string itself.
	FString LeftPart = Left(Position);
	FString RightPart = Mid(Position + InS.Len());
	if (LeftS)
	{
		*LeftS = std::move(LeftPart);
	}
	if (RightS)
	{
		*RightS = std::move(RightPart);
	}
	return true;
}

// Cuts at each Delim, compared case-sensitively, and returns the number of pieces. "a,,b" cut at
// "," gives "a", "" and "b", or just "a" and "b" with bCullEmpty.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLength = FCString::Strlen(Delim);
	const TCHAR* Text = **this;
	const int32 Length = Len();
	// With nothing to cut at, the whole text is the single piece.
	if (DelimLength == 0)
	{
		if (Length > 0 || !bCullEmpty)
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	int32 PieceStart = 0;
	for (int32 I = 0; I + DelimLength <= Length;)
	{
		if (FCString::Strncmp(Text + I, Delim, SIZE_T(DelimLength)) == 0)
		{
			if (!bCullEmpty || I > PieceStart)
			{
				OutArray.Add(FString(I - PieceStart, Text + PieceStart));
			}
			I += DelimLength;
			PieceStart = I;
		}
		else
		{
			++I;
		}
	}
	// The rest after the last delimiter is a piece too, so "a," ends with an empty one unless
	// those are culled.
	if (!bCullEmpty || Length > PieceStart)
	{
		OutArray.Add(FString(Length - PieceStart, Text + PieceStart));
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	OutArray.Reset();
	const TCHAR* Text = **this;
	const int32 Length = Len();
	int32 PieceStart = 0;
	// Runs one step past the last character, so that the end of the text closes the final line
	// like a line break does.
	for (int32 I = 0; I <= Length; ++I)
	{
		const bool bAtEnd = I == Length;
		if (bAtEnd || Text[I] == u'\n' || Text[I] == u'\r')
		{
			if (!bCullEmpty || I > PieceStart)
			{
				OutArray.Add(FString(I - PieceStart, Text + PieceStart));
			}
			// Skips the second half of a "\r\n" pair, which would otherwise count as another,
			// empty line.
			if (!bAtEnd && Text[I] == u'\r' && I + 1 < Length && Text[I + 1] == u'\n')
			{
				++I;
			}
			PieceStart = I + 1;
		}
	}
	return OutArray.Num();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Builds the result in a second string and scans only the original text, so inserted text is not
// searched again and matches do not overlap: "aa" to "b" turns "aaa" into "ba".
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLength = FCString::Strlen(From);
	if (FromLength == 0 || IsEmpty())
	{
		return 0;
	}
	const FString Replacement(To);
	FString Result;
	int32 Count = 0;
	int32 Position = 0;
	const TCHAR* Text = **this;
	while (Position < Len())
	{
		if (Position + FromLength <= Len() && MatchesAt(Text + Position, From, FromLength, SearchCase))
		{
			Result += Replacement;
			Position += FromLength;
			++Count;
		}
		else
		{
			Result.AppendChar(Text[Position++]);
		}
	}
	// Without a match the string keeps its own buffer, and the copy is dropped.
	if (Count > 0)
	{
		*this = std::move(Result);
	}
	return Count;
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	*this = RightChop(FCString::Strlen(Prefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	*this = LeftChop(FCString::Strlen(Suffix));
	return true;
}

FString FString::TrimStart() const
{
	int32 First = 0;
	while (First < Len() && FChar::IsWhitespace(Data[First]))
	{
		++First;
	}
	return RightChop(First);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return Left(End);
}

// Maps unit by unit, so the length stays the same.
FString FString::ToUpper() const
{
	FString Result(*this);
	for (int32 I = 0; I < Result.Len(); ++I)
	{
		Result.Data[I] = FChar::ToUpper(Result.Data[I]);
	}
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	for (int32 I = 0; I < Result.Len(); ++I)
	{
		Result.Data[I] = FChar::ToLower(Result.Data[I]);
	}
	return Result;
}

FString FString::Reverse() const
{
	FString Result(*this);
	for (int32 I = 0, J = Len() - 1; I < J; ++I, --J)
	{
		std::swap(Result.Data[I], Result.Data[J]);
	}
	return Result;
}

FString FString::Printf(const TCHAR* Format, ...)
{
	// Each conversion is handed to the C library's snprintf with its flags, width,
	// precision and length; %s (a TCHAR string) and %c (a TCHAR) are ours.
	FString Result;
	va_list Args;
	va_start(Args, Format);
	for (const TCHAR* C = Format; *C;)
	{
		if (*C != u'%')
		{
			Result.AppendChar(*C++);
			continue;
		}
		// Remembered so that an unfinished or unknown conversion can be put out as it was written.
		const TCHAR* SpecStart = C++;
		if (*C == u'%')
		{
			Result.AppendChar(u'%');
			++C;
			continue;
		}
		std::string Spec = "%";
		int32 Width = 0;
		bool bLeftAlign = false;
		while (*C == u'-' || *C == u'+' || *C == u' ' || *C == u'#' || *C == u'0')
		{
			bLeftAlign |= *C == u'-';
			Spec += char(*C++);
		}
		if (*C == u'*')
		{
			Width = va_arg(Args, int);
			// The width is written into the spec as digits, so snprintf does not look for a
			// further argument of its own.
			Spec += std::to_string(Width);
			++C;
		}
		while (FChar::IsDigit(*C))
		{
			// Width is tracked beside the spec because %s is padded here, not by snprintf.
			Width = Width * 10 + (*C - u'0');
			Spec += char(*C++);
		}
		if (*C == u'.')
		{
			Spec += char(*C++);
			if (*C == u'*')
			{
				Spec += std::to_string(va_arg(Args, int));
				++C;
			}
			while (FChar::IsDigit(*C))
			{
				Spec += char(*C++);
			}
		}
		std::string Length;
		while (*C == u'h' || *C == u'l' || *C == u'z' || *C == u'j' || *C == u't' || *C == u'L')
		{
			Length += char(*C++);
		}
		const TCHAR Conversion = *C;
		// The format ended inside a conversion, as in "50%": the remainder is kept as text and
		// parsing stops.
		if (!Conversion)
		{
			Result.Append(SpecStart);
			break;
		}
		++C;
		// Wide enough for the largest double under a plain %f: 309 digits, a sign, a point and six
		// decimals. Output made longer by width or precision is cut at 511 characters.
		char Buffer[512];
		int Written = 0;
		const std::string Full = Spec + Length + char(Conversion);
		switch (Conversion)
		{
		case u's':
		{
			const TCHAR* Text = va_arg(Args, const TCHAR*);
			const FString Value(Text ? Text : TEXT("(null)"));
			// Padding counts UTF-16 units: "%5s" with "abc" puts two spaces in front, "%-5s" puts
			// them behind.
			const int32 Pad = Width > Value.Len() ? Width - Value.Len() : 0;
			if (!bLeftAlign)
			{
				Result += ChrN(Pad, u' ');
			}
			Result += Value;
			if (bLeftAlign)
			{
				Result += ChrN(Pad, u' ');
			}
			// Goes on with the format loop directly; the append after the switch is for
			// conversions that filled Buffer.
			continue;
		}
		case u'c':
			// A TCHAR passed through "..." is promoted to int, so it must be fetched as one.
			Result.AppendChar(TCHAR(va_arg(Args, int)));
			continue;
		case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
			// The type fetched must match the size of the argument passed, or the following
			// arguments would be misread. "h" and "hh" fall to the int case, since short types are
			// promoted.
			if (Length == "ll" || Length == "j")
			{
				Written = std::snprintf(Buffer, sizeof(Buffer), Full.c_str(), va_arg(Args, long long));
			}
			else if (Length == "l" || Length == "z" || Length == "t")
			{
				Written = std::snprintf(Buffer, sizeof(Buffer), Full.c_str(), va_arg(Args, long));
			}
			else
			{
				Written = std::snprintf(Buffer, sizeof(Buffer), Full.c_str(), va_arg(Args, int));
			}
			break;
		case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
			// A float arrives promoted to double, so the length letters are left out of the spec.
			Written = std::snprintf(Buffer, sizeof(Buffer), (Spec + char(Conversion)).c_str(), va_arg(Args, double));
			break;
		case u'p':
			Written = std::snprintf(Buffer, sizeof(Buffer), "%p", va_arg(Args, void*));
			break;
		default:
			// Unknown conversion: keep the text as written.
			Result.Append(FString(int32(C - SpecStart), SpecStart));
			continue;
		}
		if (Written > 0)
		{
			Result += FString(Buffer);
		}
	}
	va_end(Args);
	return Result;
}

// Prints six decimals, then drops trailing zeros down to MinFractionalDigits: 2.5 gives "2.5", and
// 2 gives "2.0" with a minimum of 1 but "2" with 0. A minimum above six adds no digits.
FString FString::SanitizeFloat(double Number, int32 MinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), Number);
	int32 Dot = INDEX_NONE;
	// Infinities and NaN print without a point and are returned as they are.
	if (!Result.FindChar(u'.', Dot))
	{
		return Result;
	}
	int32 End = Result.Len();
	while (End > Dot + 1 + MinFractionalDigits && Result[End - 1] == u'0')
	{
		--End;
	}
	// With all decimals gone, the bare point goes too.
	if (MinFractionalDigits == 0 && End == Dot + 1)
	{
		End = Dot;
	}
	return Result.Left(End);
}

FString FString::Join(const TArray<FString>& Parts, const TCHAR* Separator)
{
	FString Result;
	for (int32 I = 0; I < Parts.Num(); ++I)
	{
		if (I > 0)
		{
			Result += Separator;
		}
		Result += Parts[I];
	}
	return Result;
}

bool FString::IsNumeric() const
{
	return !IsEmpty() && FCString::IsNumeric(**this);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

// Passes the length, so zeros inside the text are converted like other characters. A lone
// surrogate becomes "?".
std::string FString::ToUtf8() const
{
	return StringConv::TCharToUtf8(**this, Len());
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the lower-cased characters, so that strings equal ignoring case hash alike.
	uint32 Hash = 2166136261u;
	for (int32 I = 0; I < String.Len(); ++I)
	{
		// Mixes in a whole UTF-16 unit per step rather than single bytes; the product wraps at 32
		// bits.
		Hash = (Hash ^ uint32(FChar::ToLower(String[I]))) * 16777619u;
	}
	return Hash;
}
