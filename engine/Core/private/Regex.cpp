#include "Internationalization/Regex.h"

#include <unicode/regex.h>

static_assert(sizeof(UChar) == sizeof(TCHAR), "ICU works on the same UTF-16 code units as FString");

namespace
{
	// Matching work allowed for one search, in ICU's steps (about ten thousand engine
	// operations each). Any pattern ICU runs in linear time needs a few hundred steps
	// per million code units at most; runaway backtracking, or a pattern such as
	// "(a|)*?b" that ICU would loop on for ever, ends at the limit as no match
	// instead of stalling the thread. The base allows about a fifth of a second.
	constexpr int32 MatchStepsBase = 1000;
	constexpr int32 CodeUnitsPerExtraStep = 256;

	int32 MatchStepLimit(int32 InputLength)
	{
		return MatchStepsBase + InputLength / CodeUnitsPerExtraStep;
	}
}

struct FRegexPattern::FImplementation
{
	// Null when the source did not compile.
	std::unique_ptr<icu::RegexPattern> Compiled;
};

FRegexPattern::FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags)
{
	const icu::UnicodeString Source(false, *SourceString, SourceString.Len());
	const uint32_t IcuFlags = (uint32(Flags) & uint32(ERegexPatternFlags::CaseInsensitive)) ? UREGEX_CASE_INSENSITIVE : 0;
	UParseError ParseError{};
	UErrorCode Status = U_ZERO_ERROR;
	auto Result = std::make_shared<FImplementation>();
	Result->Compiled.reset(icu::RegexPattern::compile(Source, IcuFlags, ParseError, Status));
	if (U_FAILURE(Status))
	{
		Result->Compiled.reset();
	}
	Implementation = std::move(Result);
}

bool FRegexPattern::IsValid() const
{
	return Implementation && Implementation->Compiled;
}

struct FRegexMatcher::FImplementation
{
	FImplementation(const FRegexPattern& InPattern, const FString& InInput)
		: Pattern(InPattern.Implementation)
		, Input(InInput)
		// The view aliases the matcher's own copy of the text, which never changes.
		, InputView(true, *Input, Input.Len())
	{
		if (Pattern && Pattern->Compiled)
		{
			UErrorCode Status = U_ZERO_ERROR;
			Matcher.reset(Pattern->Compiled->matcher(InputView, Status));
			if (Matcher)
			{
				Matcher->setTimeLimit(MatchStepLimit(Input.Len()), Status);
			}
			if (U_FAILURE(Status))
			{
				Matcher.reset();
			}
		}
	}

	// Declared in this order so the matcher goes before the text and the pattern it refers to.
	std::shared_ptr<const FRegexPattern::FImplementation> Pattern;
	FString Input;
	icu::UnicodeString InputView;
	std::unique_ptr<icu::RegexMatcher> Matcher;
	bool bHasMatch = false;
	// A search that failed (out of time or of backtracking memory) finds nothing more
	// until the search starts over.
	bool bSearchFailed = false;

	// A position the ICU matcher reports, or INDEX_NONE when it reports an error
	// (no current match, no such group) or the group did not take part.
	template <typename QueryType>
	int32 Position(QueryType Query) const
	{
		if (!Matcher || !bHasMatch)
		{
			return INDEX_NONE;
		}
		UErrorCode Status = U_ZERO_ERROR;
		const int32 Result = Query(*Matcher, Status);
		return U_SUCCESS(Status) && Result >= 0 ? Result : INDEX_NONE;
	}
};

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& Input)
	: Implementation(std::make_unique<FImplementation>(Pattern, Input))
{
}

FRegexMatcher::~FRegexMatcher() = default;
FRegexMatcher::FRegexMatcher(FRegexMatcher&&) noexcept = default;
FRegexMatcher& FRegexMatcher::operator=(FRegexMatcher&&) noexcept = default;

bool FRegexMatcher::FindNext()
{
	FImplementation& Impl = *Implementation;
	if (!Impl.Matcher || Impl.bSearchFailed)
	{
		return false;
	}
	UErrorCode Status = U_ZERO_ERROR;
	const bool bFound = Impl.Matcher->find(Status);
	Impl.bSearchFailed = U_FAILURE(Status);
	Impl.bHasMatch = bFound && !Impl.bSearchFailed;
	return Impl.bHasMatch;
}

int32 FRegexMatcher::GetMatchBeginning() const
{
	return GetCaptureGroupBeginning(0);
}

int32 FRegexMatcher::GetMatchEnding() const
{
	return GetCaptureGroupEnding(0);
}

int32 FRegexMatcher::GetCaptureGroupBeginning(int32 Index) const
{
	return Implementation->Position([Index](const icu::RegexMatcher& Matcher, UErrorCode& Status) { return Matcher.start(Index, Status); });
}

int32 FRegexMatcher::GetCaptureGroupEnding(int32 Index) const
{
	return Implementation->Position([Index](const icu::RegexMatcher& Matcher, UErrorCode& Status) { return Matcher.end(Index, Status); });
}

FString FRegexMatcher::GetCaptureGroup(int32 Index) const
{
	const int32 Beginning = GetCaptureGroupBeginning(Index);
	const int32 Ending = GetCaptureGroupEnding(Index);
	return Beginning == INDEX_NONE || Ending == INDEX_NONE ? FString() : Implementation->Input.Mid(Beginning, Ending - Beginning);
}

void FRegexMatcher::SetLimits(int32 BeginIndex, int32 EndIndex)
{
	FImplementation& Impl = *Implementation;
	if (Impl.Matcher && BeginIndex >= 0 && BeginIndex <= EndIndex && EndIndex <= Impl.Input.Len())
	{
		UErrorCode Status = U_ZERO_ERROR;
		Impl.Matcher->region(BeginIndex, EndIndex, Status);
		Impl.bHasMatch = false;
		Impl.bSearchFailed = false;
	}
}

int32 FRegexMatcher::GetBeginLimit() const
{
	const FImplementation& Impl = *Implementation;
	return Impl.Matcher ? Impl.Matcher->regionStart() : 0;
}

int32 FRegexMatcher::GetEndLimit() const
{
	const FImplementation& Impl = *Implementation;
	return Impl.Matcher ? Impl.Matcher->regionEnd() : Impl.Input.Len();
}
