#pragma once

#include "Base64Url.h"
#include "PicoJson.h"

#include <optional>
#include <string>
#include <string_view>

/**
 * Builds a JSON Web Token in the JWS compact serialization (RFC 7519, RFC 7515): two claim tables,
 * written as compact JSON, base64url-encoded and signed by a signer (FHmacSigner, FRsaSigner).
 */
class FJwtBuilder
{
public:
	/** Setting a name that is present replaces its value. */
	void SetHeaderClaim(const std::string& Name, picojson::value Value) { HeaderClaims[Name] = std::move(Value); }
	void SetPayloadClaim(const std::string& Name, picojson::value Value) { PayloadClaims[Name] = std::move(Value); }

	/**
	 * header.payload.signature; the header holds "alg" with the signer's name and then every header
	 * claim set. Nothing when the signer cannot sign: a token without its signature is no token.
	 */
	template <typename TSigner>
	std::optional<std::string> Sign(const TSigner& Signer) const
	{
		picojson::object Header{{"alg", picojson::value(Signer.GetName())}};
		for (const auto& [Name, Value] : HeaderClaims)
		{
			Header.insert_or_assign(Name, Value);
		}
		std::string Token = EncodePart(Header) + "." + EncodePart(PayloadClaims);
		const std::optional<std::string> Signature = Signer.Sign(Token);
		if (!Signature)
		{
			return std::nullopt;
		}
		return Token + "." + Base64Url::Encode(*Signature);
	}

private:
	static std::string EncodePart(const picojson::object& Claims);

	picojson::object HeaderClaims;
	picojson::object PayloadClaims;
};

namespace JwtDecoder
{
	/**
	 * The payload claims of a compact token. The signature is neither decoded nor checked and no claim is
	 * judged, so the result must not be trusted. Nothing when the token has fewer than two dots, when its
	 * header or payload part is not unpadded base64url, or does not hold a JSON object.
	 */
	std::optional<picojson::object> DecodePayload(std::string_view Token);
}
