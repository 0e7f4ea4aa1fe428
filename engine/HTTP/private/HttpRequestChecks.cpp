/*
 * Tests text byte by byte, without state, before it goes into a request.
 */
#include "HttpRequestChecks.h"

#include <algorithm>

namespace HttpRequestChecks
{
	bool IsToken(std::string_view Text)
	{
		constexpr std::string_view Punctuation = "!#$%&'*+-.^_`|~";
		return !Text.empty() && std::all_of(Text.begin(), Text.end(), [&](char C) {
			return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || Punctuation.find(C) != std::string_view::npos;
		});
	}

	bool IsSafeHeaderValue(std::string_view Value)
	{
		// Without the length 3 the set would end before the NUL.
		return Value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
	}

	bool IsSafeUrl(std::string_view Url)
	{
		return !Url.empty() && std::none_of(Url.begin(), Url.end(), [](char C) {
			// The cast keeps UTF-8 bytes from counting as negative, and so as control characters,
			// where char is signed.
			return static_cast<unsigned char>(C) <= ' ' || C == 0x7f;
		});
	}
}
