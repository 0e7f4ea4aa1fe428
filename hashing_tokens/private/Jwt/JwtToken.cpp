/*
 * Encodes claims as a token part and reads the payload back out of a token; both directions go
 * through ClaimJson and Base64Url, in opposite order.
 */
#include "JwtToken.h"

#include "ClaimJson.h"

std::string FJwtBuilder::EncodePart(const picojson::object& Claims)
{
	return Base64Url::Encode(ClaimJson::Write(picojson::value(Claims)));
}

namespace
{
	std::optional<picojson::object> DecodePart(std::string_view Part)
	{
		const std::optional<std::string> Json = Base64Url::Decode(Part);
		if (!Json)
		{
			return std::nullopt;
		}
		return ClaimJson::ParseObject(*Json);
	}
}

std::optional<picojson::object> JwtDecoder::DecodePayload(std::string_view Token)
{
	const std::size_t FirstDot = Token.find('.');
	if (FirstDot == std::string_view::npos)
	{
		return std::nullopt;
	}
	const std::size_t SecondDot = Token.find('.', FirstDot + 1);
	if (SecondDot == std::string_view::npos)
	{
		return std::nullopt;
	}
	// The header must be readable although none of its members is used.
	if (!DecodePart(Token.substr(0, FirstDot)))
	{
		return std::nullopt;
	}
	// Text after the second dot is not looked at, further dots included. Two adjacent dots give an
	// empty part, which holds no object.
	return DecodePart(Token.substr(FirstDot + 1, SecondDot - FirstDot - 1));
}
