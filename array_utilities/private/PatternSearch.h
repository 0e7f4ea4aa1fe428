#pragma once

#include "Internationalization/Regex.h"

namespace SortPlugin
{
	// A regular expression compiled once and asked about many texts: whether it
	// matches anywhere in a text (a partial match counts). Case matters; a pattern
	// that does not compile matches nothing.
	class FPatternSearch
	{
	public:
		explicit FPatternSearch(const FString& Pattern) : CompiledPattern(Pattern) {}

		bool FindsMatchIn(const FString& Text) const
		{
			FRegexMatcher Matcher(CompiledPattern, Text);
			return Matcher.FindNext();
		}

	private:
		FRegexPattern CompiledPattern;
	};
}
