#include "JwtSigners.h"

#include <openssl/err.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>

#include <climits>
#include <cstring>

namespace
{
	/** Hands OpenSSL the caller's pass phrase; one that does not fit its buffer fails the read. */
	int CopyPassphrase(char* Buffer, int BufferSize, int /*bForWriting*/, void* UserData)
	{
		const std::string& Passphrase = *static_cast<const std::string*>(UserData);
		if (Passphrase.size() > static_cast<std::size_t>(BufferSize))
		{
			return -1;
		}
		std::memcpy(Buffer, Passphrase.data(), Passphrase.size());
		return static_cast<int>(Passphrase.size());
	}

	/**
	 * A failed read or signing leaves entries on this thread's OpenSSL error queue, where other users of
	 * OpenSSL on the thread (TLS in the HTTP module) would find them; they are dropped here.
	 */
	struct FOpenSslErrorScope
	{
		~FOpenSslErrorScope() { ERR_clear_error(); }
	};

	struct FBioDeleter
	{
		void operator()(BIO* Bio) const { BIO_free_all(Bio); }
	};

	struct FDigestContextDeleter
	{
		void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
	};
}

FHmacSigner::FHmacSigner(std::string InSecret, const FJwtAlgorithm& InAlgorithm)
	: Secret(std::move(InSecret))
	, Algorithm(InAlgorithm)
{
}

std::optional<std::string> FHmacSigner::Sign(std::string_view SigningInput) const
{
	if (Secret.size() > static_cast<std::size_t>(INT_MAX))
	{
		return std::nullopt;
	}
	FOpenSslErrorScope ErrorScope;
	unsigned char Mac[EVP_MAX_MD_SIZE];
	unsigned int MacLength = 0;
	if (!HMAC(Algorithm.Digest(), Secret.data(), static_cast<int>(Secret.size()),
			reinterpret_cast<const unsigned char*>(SigningInput.data()), SigningInput.size(), Mac, &MacLength))
	{
		return std::nullopt;
	}
	return std::string(reinterpret_cast<const char*>(Mac), MacLength);
}

FRsaSigner::FRsaSigner(std::string_view PrivateKeyPem, const std::string& Passphrase, const FJwtAlgorithm& InAlgorithm)
	: Algorithm(InAlgorithm)
{
	if (PrivateKeyPem.empty() || PrivateKeyPem.size() > static_cast<std::size_t>(INT_MAX))
	{
		return;
	}
	FOpenSslErrorScope ErrorScope;
	const std::unique_ptr<BIO, FBioDeleter> Bio(BIO_new_mem_buf(PrivateKeyPem.data(), static_cast<int>(PrivateKeyPem.size())));
	if (!Bio)
	{
		return;
	}
	Key.reset(PEM_read_bio_PrivateKey(Bio.get(), nullptr, &CopyPassphrase, const_cast<std::string*>(&Passphrase)));
}

std::optional<std::string> FRsaSigner::Sign(std::string_view SigningInput) const
{
	// The header names an RSA algorithm, so no other kind of key may sign under it.
	if (!Key || !EVP_PKEY_is_a(Key.get(), "RSA"))
	{
		return std::nullopt;
	}
	FOpenSslErrorScope ErrorScope;
	const std::unique_ptr<EVP_MD_CTX, FDigestContextDeleter> Context(EVP_MD_CTX_new());
	std::size_t SignatureLength = 0;
	const auto* Input = reinterpret_cast<const unsigned char*>(SigningInput.data());
	if (!Context || EVP_DigestSignInit(Context.get(), nullptr, Algorithm.Digest(), nullptr, Key.get()) != 1
		|| EVP_DigestSign(Context.get(), nullptr, &SignatureLength, Input, SigningInput.size()) != 1)
	{
		return std::nullopt;
	}
	std::string Signature(SignatureLength, '\0');
	if (EVP_DigestSign(Context.get(), reinterpret_cast<unsigned char*>(Signature.data()), &SignatureLength, Input,
			SigningInput.size()) != 1
		|| SignatureLength == 0)
	{
		return std::nullopt;
	}
	Signature.resize(SignatureLength);
	return Signature;
}
