/*
 * Turns bytes into URL-safe text and back. Encode writes three bytes as four characters and a tail
 * of one or two bytes as two or three. Decode looks each character up in a table built at compile
 * time from the same alphabet and gathers six bits at a time until a byte is full.
 */
#include "Base64Url.h"

#include <array>
#include <cstdint>

namespace
{
	constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

	constexpr std::uint8_t NotInAlphabet = 0xFF;

	constexpr std::array<std::uint8_t, 256> MakeDecodeTable()
	{
		std::array<std::uint8_t, 256> Table{};
		Table.fill(NotInAlphabet);
		for (std::uint8_t Index = 0; Index < 64; ++Index)
		{
			Table[static_cast<unsigned char>(Alphabet[Index])] = Index;
		}
		return Table;
	}

	constexpr std::array<std::uint8_t, 256> DecodeTable = MakeDecodeTable();
}

std::string Base64Url::Encode(std::string_view Bytes)
{
	std::string Text;
	// Rounds 4n/3 up: one byte needs 2 characters, two need 3, three need 4.
	Text.reserve((Bytes.size() * 4 + 2) / 3);
	std::size_t Index = 0;
	for (; Index + 3 <= Bytes.size(); Index += 3)
	{
		const std::uint32_t Group = static_cast<std::uint8_t>(Bytes[Index]) << 16 | static_cast<std::uint8_t>(Bytes[Index + 1]) << 8
			| static_cast<std::uint8_t>(Bytes[Index + 2]);
		Text += Alphabet[Group >> 18];
		Text += Alphabet[(Group >> 12) & 63];
		Text += Alphabet[(Group >> 6) & 63];
		Text += Alphabet[Group & 63];
	}
	const std::size_t Left = Bytes.size() - Index;
	if (Left > 0)
	{
		const std::uint32_t Group = static_cast<std::uint8_t>(Bytes[Index]) << 16
			| (Left == 2 ? static_cast<std::uint8_t>(Bytes[Index + 1]) << 8 : 0);
		Text += Alphabet[Group >> 18];
		Text += Alphabet[(Group >> 12) & 63];
		if (Left == 2)
		{
			Text += Alphabet[(Group >> 6) & 63];
		}
	}
	return Text;
}

std::optional<std::string> Base64Url::Decode(std::string_view Text)
{
	// A lone last character carries six bits, too few for a byte.
	if (Text.size() % 4 == 1)
	{
		return std::nullopt;
	}
	std::string Bytes;
	Bytes.reserve(Text.size() * 3 / 4);
	std::uint32_t Bits = 0;
	int BitCount = 0;
	for (const char Character : Text)
	{
		const std::uint8_t Value = DecodeTable[static_cast<unsigned char>(Character)];
		if (Value == NotInAlphabet)
		{
			return std::nullopt;
		}
		// At most 12 bits are pending here; older bits that shift out at the top have already been
		// written.
		Bits = (Bits << 6) | Value;
		BitCount += 6;
		if (BitCount >= 8)
		{
			BitCount -= 8;
			Bytes += static_cast<char>((Bits >> BitCount) & 0xFF);
		}
	}
	return Bytes;
}
