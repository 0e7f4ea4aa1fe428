#pragma once

#include "JwtAlgorithm.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/** HMAC (RFC 2104) keyed with a shared secret; any secret, the empty one included, signs. */
class FHmacSigner
{
public:
	FHmacSigner(std::string InSecret, const FJwtAlgorithm& InAlgorithm);

	const char* GetName() const { return Algorithm.Name; }

	std::optional<std::string> Sign(std::string_view SigningInput) const;

private:
	std::string Secret;
	FJwtAlgorithm Algorithm;
};

/**
 * RSASSA-PKCS1-v1_5 with an RSA private key read from PEM text. A signer whose key did not load, or
 * whose key is not an RSA key, signs nothing.
 */
class FRsaSigner
{
public:
	/**
	 * Reads the private key; empty text gives a signer without a key. The pass phrase is always handed
	 * over (an empty one is the empty pass phrase), so OpenSSL never prompts for one.
	 */
	FRsaSigner(std::string_view PrivateKeyPem, const std::string& Passphrase, const FJwtAlgorithm& InAlgorithm);

	const char* GetName() const { return Algorithm.Name; }

	std::optional<std::string> Sign(std::string_view SigningInput) const;

private:
	struct FKeyDeleter
	{
		void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
	};

	std::unique_ptr<EVP_PKEY, FKeyDeleter> Key;
	FJwtAlgorithm Algorithm;
};
