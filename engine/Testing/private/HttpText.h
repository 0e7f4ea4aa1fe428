#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Small text helpers for the loopback servers' HTTP parsing.
namespace HttpText
{
	bool EqualsIgnoreCase(std::string_view A, std::string_view B);
	// Without leading and trailing blanks and tabs.
	std::string_view TrimBlanks(std::string_view Text);
	// Digits only, no sign, no overflow; empty otherwise.
	std::optional<uint64_t> ParseDecimal(std::string_view Text);
}
