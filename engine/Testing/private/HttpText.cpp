/*
 * Compares, trims and parses pieces of HTTP text as views, without allocating and without regard
 * to the locale.
 */
#include "HttpText.h"

#include <algorithm>
#include <limits>

namespace HttpText
{
	bool EqualsIgnoreCase(std::string_view A, std::string_view B)
	{
		const auto Lower = [](char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; };
		return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
	}

	std::string_view TrimBlanks(std::string_view Text)
	{
		const auto IsBlank = [](char C) { return C == ' ' || C == '\t'; };
		while (!Text.empty() && IsBlank(Text.front()))
		{
			Text.remove_prefix(1);
		}
		while (!Text.empty() && IsBlank(Text.back()))
		{
			Text.remove_suffix(1);
		}
		return Text;
	}

	std::optional<uint64_t> ParseDecimal(std::string_view Text)
	{
		if (Text.empty())
		{
			return std::nullopt;
		}
		uint64_t Value = 0;
		for (char C : Text)
		{
			// Checks before multiplying, since unsigned overflow wraps silently. With
			// 1844674407370955161 read so far, a further 5 gives exactly the largest uint64_t,
			// while a 6 is refused.
			if (C < '0' || C > '9' || Value > (std::numeric_limits<uint64_t>::max() - uint64_t(C - '0')) / 10)
			{
				return std::nullopt;
			}
			Value = Value * 10 + uint64_t(C - '0');
		}
		return Value;
	}
}
