#include "Dom/JsonExactInteger.h"

int32 FJsonExactInteger::ToChars(TCHAR* Out) const
{
	// Digits come out lowest first; build them at the end of a scratch buffer.
	TCHAR Digits[20];
	int32 First = UE_ARRAY_COUNT(Digits);
	uint64 Rest = Magnitude;
	do
	{
		Digits[--First] = TCHAR(u'0' + Rest % 10);
		Rest /= 10;
	} while (Rest != 0);

	int32 Count = 0;
	if (bNegative)
	{
		Out[Count++] = u'-';
	}
	const int32 DigitCount = int32(UE_ARRAY_COUNT(Digits)) - First;
	FMemory::Memcpy(Out + Count, Digits + First, SIZE_T(DigitCount) * sizeof(TCHAR));
	return Count + DigitCount;
}

FString FJsonExactInteger::ToString() const
{
	TCHAR Chars[21];
	return FString(ToChars(Chars), Chars);
}
