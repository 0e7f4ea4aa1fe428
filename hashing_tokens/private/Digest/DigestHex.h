#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace DigestHex
{
	/** Lowercase hexadecimal text of a byte range, two digits per byte, high nibble first. */
	inline std::string FromBytes(const std::uint8_t* Bytes, std::size_t Count)
	{
		static constexpr char Digits[] = "0123456789abcdef";
		std::string Text(Count * 2, '0');
		for (std::size_t Index = 0; Index < Count; ++Index)
		{
			Text[2 * Index] = Digits[Bytes[Index] >> 4];
			Text[2 * Index + 1] = Digits[Bytes[Index] & 0x0F];
		}
		return Text;
	}
}
