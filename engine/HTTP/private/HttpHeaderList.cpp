/*
 * Compares header names and reads values out of a header list, treating only ASCII letters as
 * case-insensitive, whatever the locale.
 */
#include "HttpHeaderList.h"

#include <algorithm>

namespace HttpHeaderText
{
	bool EqualsIgnoreCase(std::string_view A, std::string_view B)
	{
		const auto Lower = [](char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; };
		return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
	}

	const std::string* Find(const FHttpHeaderList& Headers, std::string_view Name)
	{
		const auto Found = std::find_if(Headers.begin(), Headers.end(), [Name](const auto& Header) { return EqualsIgnoreCase(Header.first, Name); });
		return Found != Headers.end() ? &Found->second : nullptr;
	}

	long long ParseContentLength(const std::string* Value, long long Cap)
	{
		if (!Value)
		{
			return 0;
		}
		long long Length = 0;
		for (char C : *Value)
		{
			if (C < '0' || C > '9')
			{
				return 0;
			}
			// Capping at each digit keeps a long number from overflowing, provided Cap * 10 + 9
			// fits: with a Cap of 2147483647, "99999999999" stays at 2147483647.
			Length = std::min<long long>(Length * 10 + (C - '0'), Cap);
		}
		return Length;
	}
}
