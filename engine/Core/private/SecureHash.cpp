/*
 * Streams bytes into an MD5 digest through an OpenSSL context that the object owns. Construction
 * starts a hash, Update feeds it, and Final writes 16 bytes and starts afresh, so one object can
 * hash several messages in turn.
 */
#include "Misc/SecureHash.h"

#include <openssl/evp.h>

void FMD5::FContextDeleter::operator()(evp_md_ctx_st* Context) const
{
	EVP_MD_CTX_free(Context);
}

FMD5::FMD5()
	: Context(EVP_MD_CTX_new())
{
	Init();
}

FMD5::~FMD5() = default;
FMD5::FMD5(FMD5&&) noexcept = default;
FMD5& FMD5::operator=(FMD5&&) noexcept = default;

void FMD5::Init()
{
	if (Context)
	{
		EVP_DigestInit_ex(Context.get(), EVP_md5(), nullptr);
	}
}

void FMD5::Update(const uint8* Input, uint64 InputLength)
{
	if (Context && InputLength > 0)
	{
		EVP_DigestUpdate(Context.get(), Input, size_t(InputLength));
	}
}

void FMD5::Final(uint8* Digest)
{
	unsigned int Length = 0;
	if (!Context || EVP_DigestFinal_ex(Context.get(), Digest, &Length) != 1)
	{
		// Only when OpenSSL could not give a context: a zero digest, never garbage.
		for (int32 I = 0; I < 16; ++I)
		{
			Digest[I] = 0;
		}
	}
	// The finished context takes no more input until it is initialised again.
	Init();
}
