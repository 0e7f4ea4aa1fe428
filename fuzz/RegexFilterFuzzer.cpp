// FilterMatch and FilterMatches with any pattern over any texts, and the engine's
// FRegexMatcher under them: every position it reports lies inside the text (and
// inside the limits set), and the two nodes agree with each other and with it.
#include "FuzzTarget.h"

#include "Internationalization/Regex.h"
#include "SortPluginBPLibrary.h"

namespace
{
	constexpr int32 MaxMatchesWalked = 32;
	constexpr int32 GroupsAsked = 4;

	// The pattern in UTF-8 (what people write), or as raw code units.
	FString ReadPattern(FFuzzInput& Input, bool bCodeUnits)
	{
		const std::string_view Bytes = Input.Chunk();
		return bCodeUnits ? FuzzText::FromCodeUnits(Bytes) : FuzzText::FromUtf8(Bytes);
	}

	void CheckPosition(int32 Position, int32 Begin, int32 End)
	{
		FUZZ_CHECK(Position == INDEX_NONE || (Position >= Begin && Position <= End));
	}

	// Walks the matches of one text, within limits when they are given; true when there was one.
	bool WalkMatches(const FRegexPattern& Pattern, const FString& Text, FFuzzInput& Input)
	{
		FRegexMatcher Matcher(Pattern, Text);
		int32 Begin = 0;
		int32 End = Text.Len();
		if (Input.Bool())
		{
			const int32 First = int32(Input.Below(uint32(Text.Len() + 2)));
			const int32 Last = int32(Input.Below(uint32(Text.Len() + 2)));
			Matcher.SetLimits(First, Last);
			if (Pattern.IsValid() && First <= Last && Last <= Text.Len())
			{
				Begin = First;
				End = Last;
			}
		}
		FUZZ_CHECK(Matcher.GetBeginLimit() == Begin);
		FUZZ_CHECK(Matcher.GetEndLimit() == End);

		bool bFoundAny = false;
		int32 PreviousEnd = Begin;
		for (int32 Step = 0; Step < MaxMatchesWalked && Matcher.FindNext(); ++Step)
		{
			bFoundAny = true;
			const int32 MatchBegin = Matcher.GetMatchBeginning();
			const int32 MatchEnd = Matcher.GetMatchEnding();
			FUZZ_CHECK(MatchBegin >= PreviousEnd && MatchBegin <= MatchEnd && MatchEnd <= End);
			PreviousEnd = MatchEnd;
			for (int32 Group = 0; Group < GroupsAsked; ++Group)
			{
				const int32 GroupBegin = Matcher.GetCaptureGroupBeginning(Group);
				const int32 GroupEnd = Matcher.GetCaptureGroupEnding(Group);
				CheckPosition(GroupBegin, Begin, End);
				CheckPosition(GroupEnd, Begin, End);
				const FString Captured = Matcher.GetCaptureGroup(Group);
				FUZZ_CHECK(GroupBegin == INDEX_NONE || GroupEnd == INDEX_NONE || Captured.Len() == GroupEnd - GroupBegin);
			}
		}
		FUZZ_CHECK(Pattern.IsValid() || !bFoundAny);
		return bFoundAny;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const uint8 Flags = Input.Byte();
	const FString Pattern = ReadPattern(Input, (Flags & 1) != 0);
	TArray<FString> Texts;
	for (uint8 Count = Input.Byte() % 8; Count > 0; --Count)
	{
		Texts.Add((Flags & 2) ? FuzzText::FromCodeUnits(Input.Chunk()) : FuzzText::FromUtf8(Input.Chunk()));
	}

	bool bFound = false;
	int32 Index = -2;
	const FString First = USortPluginBPLibrary::FilterMatch(Texts, Pattern, bFound, Index);
	TArray<int32> Indexes;
	const TArray<FString> Matches = USortPluginBPLibrary::FilterMatches(Texts, Pattern, bFound, Indexes);
	FUZZ_CHECK(bFound == !Matches.IsEmpty() && Matches.Num() == Indexes.Num());
	FUZZ_CHECK(Index == (Indexes.IsEmpty() ? INDEX_NONE : Indexes[0]));
	FUZZ_CHECK(First.Equals(Matches.IsEmpty() ? FString() : Matches[0], ESearchCase::CaseSensitive));

	// The nodes search case-sensitively, the whole text, for any match.
	const FRegexPattern Compiled(Pattern);
	int32 Matched = 0;
	for (int32 Position = 0; Position < Texts.Num(); ++Position)
	{
		FFuzzInput NoLimits("");
		if (WalkMatches(Compiled, Texts[Position], NoLimits))
		{
			FUZZ_CHECK(Matched < Indexes.Num() && Indexes[Matched] == Position);
			FUZZ_CHECK(Matches[Matched].Equals(Texts[Position], ESearchCase::CaseSensitive));
			++Matched;
		}
	}
	FUZZ_CHECK(Matched == Indexes.Num());

	// The same texts, ignoring case and within limits.
	const FRegexPattern IgnoringCase(Pattern, ERegexPatternFlags::CaseInsensitive);
	for (const FString& Text : Texts)
	{
		WalkMatches(IgnoringCase, Text, Input);
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	struct FCase
	{
		const char* Pattern;
		std::vector<const char*> Texts;
	};
	const std::vector<FCase> Cases = {
		{"^a.c$", {"abc", "aXc", "abcd"}},
		{"(\\d+)-(\\d+)?", {"12-34", "5-", "none"}},
		{"\\p{L}+\\s*\xE2\x82\xAC", {"caf\xC3\xA9 \xE2\x82\xAC", "x"}},
		{"(a|b)*?c{2,3}|[^x-z]", {"ababcc", "zzz", ""}},
		{"(?i)HELLO\\b", {"hello world", "HELLOx"}},
		{"[unclosed", {"[unclosed"}},
		{"(?<name>x)\\k<name>", {"xx", "x"}},
	};
	std::vector<std::string> Seeds;
	for (const FCase& Case : Cases)
	{
		FFuzzInputWriter Writer;
		Writer.Byte(0).Chunk(Case.Pattern).Byte(uint8(Case.Texts.size()));
		for (const char* Text : Case.Texts)
		{
			Writer.Chunk(Text);
		}
		// Limits for the case-insensitive walk of each text.
		for (size_t I = 0; I < Case.Texts.size(); ++I)
		{
			Writer.Bool(true).Below(1).Below(3);
		}
		Seeds.push_back(Writer.Get());
	}
	return Seeds;
}
