/*
 * Hashes bytes fed in pieces through OpenSSL's EVP interface: Update may run many times, then
 * FinishHex ends the digest once.
 */
#include "Testing/StreamingSha256.h"

#include <openssl/evp.h>

FStreamingSha256::FStreamingSha256()
	: Context(EVP_MD_CTX_new())
{
	EVP_DigestInit_ex(Context, EVP_sha256(), nullptr);
}

FStreamingSha256::~FStreamingSha256()
{
	EVP_MD_CTX_free(Context);
}

void FStreamingSha256::Update(std::string_view Bytes)
{
	EVP_DigestUpdate(Context, Bytes.data(), Bytes.size());
}

std::string FStreamingSha256::FinishHex()
{
	unsigned char Digest[EVP_MAX_MD_SIZE];
	unsigned int Length = 0;
	EVP_DigestFinal_ex(Context, Digest, &Length);
	static constexpr char Digits[] = "0123456789abcdef";
	std::string Hex;
	for (unsigned int Index = 0; Index < Length; ++Index)
	{
		// High four bits first: byte 0x3A gives "3a", and the 32 digest bytes give 64 characters.
		Hex += Digits[Digest[Index] >> 4];
		Hex += Digits[Digest[Index] & 15];
	}
	return Hex;
}
