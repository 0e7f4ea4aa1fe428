#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Header names and values as bytes, in order; the transport's form of a header map.
using FHttpHeaderList = std::vector<std::pair<std::string, std::string>>;

namespace HttpHeaderText
{
	bool EqualsIgnoreCase(std::string_view A, std::string_view B);
	// The value of the first header named Name (ignoring case); null when absent.
	const std::string* Find(const FHttpHeaderList& Headers, std::string_view Name);
	// A "Content-Length" value as a count no larger than Cap: 0 when missing or not all digits.
	long long ParseContentLength(const std::string* Value, long long Cap);
}
