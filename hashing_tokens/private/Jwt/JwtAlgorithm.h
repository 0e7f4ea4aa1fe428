#pragma once

#include <openssl/evp.h>

/** A token signature algorithm: the name the header carries and the digest it signs with. */
struct FJwtAlgorithm
{
	const char* Name;
	const EVP_MD* (*Digest)();
};

namespace JwtAlgorithms
{
	inline constexpr FJwtAlgorithm HS256{"HS256", &EVP_sha256};
	inline constexpr FJwtAlgorithm HS384{"HS384", &EVP_sha384};
	inline constexpr FJwtAlgorithm HS512{"HS512", &EVP_sha512};
	inline constexpr FJwtAlgorithm RS256{"RS256", &EVP_sha256};
	inline constexpr FJwtAlgorithm RS384{"RS384", &EVP_sha384};
	inline constexpr FJwtAlgorithm RS512{"RS512", &EVP_sha512};
}
