#pragma once

#include "PicoJson.h"

#include <optional>
#include <string>
#include <string_view>

/** JSON text of the token's header and payload, in picojson's compact form. */
namespace ClaimJson
{
	/** Nesting deeper than this (arrays and objects) makes a text unreadable instead of exhausting the stack. */
	constexpr std::size_t MaxDepth = 512;

	/**
	 * The first JSON value of Text when it is an object: leading whitespace is skipped and anything after
	 * the value is ignored. Nothing for a syntax error, a value of another kind, or nesting beyond MaxDepth.
	 * A name given twice keeps its last value. A number beyond the range of a double is kept as infinity.
	 */
	std::optional<picojson::object> ParseObject(std::string_view Text);

	/** Compact text: no whitespace outside strings, members ordered by name in unsigned byte order. */
	std::string Write(const picojson::value& Value);
}
