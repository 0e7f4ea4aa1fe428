/*
 * Keeps the content's switches in one static string, which the host sets and content reads and
 * searches word by word, and measures game time from a static start value.
 */
#include "HostSystemLibrary.h"

#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"

namespace
{
	// Taken during static initialisation, so the clock starts before main.
	const double GameStartSeconds = FPlatformTime::Seconds();

	FString& ContentSwitches()
	{
		static FString Switches;
		return Switches;
	}

	// The next blank-separated word of Text from Index on; quotes group blanks.
	FString NextWord(const FString& Text, int32& Index)
	{
		while (Index < Text.Len() && Text[Index] == u' ')
		{
			++Index;
		}
		FString Word;
		bool bQuoted = false;
		for (; Index < Text.Len() && (bQuoted || Text[Index] != u' '); ++Index)
		{
			// Quotes are dropped and may open mid-word: -path="a b" gives -path=a b.
			if (Text[Index] == u'"')
			{
				bQuoted = !bQuoted;
			}
			else
			{
				Word.AppendChar(Text[Index]);
			}
		}
		return Word;
	}
}

FString UHostSystemLibrary::GetCommandLine()
{
	return ContentSwitches();
}

bool UHostSystemLibrary::ParseParamValue(const FString& InString, const FString& InParam, FString& OutValue)
{
	OutValue.Empty();
	FString Wanted = InParam;
	Wanted.RemoveFromStart(TEXT("-"));
	if (Wanted.IsEmpty())
	{
		return false;
	}
	// The "=" makes the whole name count: "url" must not match "-urls=x".
	if (!Wanted.EndsWith(TEXT("=")))
	{
		Wanted += TEXT("=");
	}
	int32 Index = 0;
	while (Index < InString.Len())
	{
		FString Word = NextWord(InString, Index);
		Word.RemoveFromStart(TEXT("-"));
		// Strips the name, leaving the value: "path=a b" becomes "a b".
		if (Word.RemoveFromStart(Wanted))
		{
			OutValue = Word;
			return true;
		}
	}
	return false;
}

FString UHostSystemLibrary::GetProjectDirectory()
{
	return FPaths::ProjectDir();
}

float UHostSystemLibrary::GetGameTimeInSeconds()
{
	return float(FPlatformTime::Seconds() - GameStartSeconds);
}

void UHostSystemLibrary::SetCommandLine(const FString& Switches)
{
	ContentSwitches() = Switches;
}
