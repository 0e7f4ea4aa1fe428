#pragma once

#include <string_view>

// What the layer refuses to put on the wire: a request line or header that would let a
// value end its line and start another.
namespace HttpRequestChecks
{
	// Verbs and header names: one or more token characters.
	bool IsToken(std::string_view Text);
	// No CR, LF or NUL.
	bool IsSafeHeaderValue(std::string_view Value);
	// Not empty, no control characters and no blanks.
	bool IsSafeUrl(std::string_view Url);
}
