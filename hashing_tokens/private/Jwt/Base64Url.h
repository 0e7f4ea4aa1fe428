#pragma once

#include <optional>
#include <string>
#include <string_view>

/** RFC 4648 section 5 (URL- and file-name-safe alphabet) without "=" padding or line breaks. */
namespace Base64Url
{
	std::string Encode(std::string_view Bytes);

	/**
	 * The bytes of unpadded base64url text, or nothing when the text holds a character outside the
	 * alphabet or has a length that leaves 1 when divided by 4. The unused low bits of a final
	 * partial group are ignored.
	 */
	std::optional<std::string> Decode(std::string_view Text);
}
