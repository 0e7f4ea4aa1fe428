#pragma once

#include "Containers/UnrealString.h"

#include <memory>

enum class ERegexPatternFlags : uint32
{
	None = 0,
	CaseInsensitive = 1 << 0,
};

// A compiled regular expression (ICU syntax). A pattern that does not compile is
// kept as an invalid pattern: matchers made from it find nothing. Copies share
// the compiled form, which is read-only, so matchers may be made on any thread.
class FRegexPattern
{
public:
	explicit FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags = ERegexPatternFlags::None);

	bool IsValid() const;

private:
	friend class FRegexMatcher;
	struct FImplementation;
	std::shared_ptr<const FImplementation> Implementation;
};

// Searches one input text for a pattern. Positions are indexes of UTF-16 code
// units into the input, as for every FString; INDEX_NONE (and the empty string)
// when there is no current match or the group took no part in it.
class FRegexMatcher
{
public:
	FRegexMatcher(const FRegexPattern& Pattern, const FString& Input);
	~FRegexMatcher();
	FRegexMatcher(FRegexMatcher&&) noexcept;
	FRegexMatcher& operator=(FRegexMatcher&&) noexcept;
	FRegexMatcher(const FRegexMatcher&) = delete;
	FRegexMatcher& operator=(const FRegexMatcher&) = delete;

	// Moves to the next match after the current one (the first match on the first
	// call); false when there is none. A search gets a budget of matching work that
	// grows with the input's length; one that runs out of it (runaway backtracking)
	// or out of backtracking memory ends as no match, and finds nothing more until
	// SetLimits starts the search over.
	bool FindNext();

	int32 GetMatchBeginning() const;
	int32 GetMatchEnding() const;
	// Group 0 is the whole match.
	int32 GetCaptureGroupBeginning(int32 Index) const;
	int32 GetCaptureGroupEnding(int32 Index) const;
	FString GetCaptureGroup(int32 Index) const;

	// Restricts the search to [BeginIndex, EndIndex) and starts it over; limits
	// outside the input are ignored.
	void SetLimits(int32 BeginIndex, int32 EndIndex);
	int32 GetBeginLimit() const;
	int32 GetEndLimit() const;

private:
	struct FImplementation;
	std::unique_ptr<FImplementation> Implementation;
};
