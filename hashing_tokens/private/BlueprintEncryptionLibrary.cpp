/*
 * Implements digest nodes for text and for byte arrays. Each node builds a new digest object and
 * passes it to one of two templates: text is converted to UTF-8 first, while array bytes are
 * hashed as they are. Both widen the digest's narrow result to an FString, and nothing is kept
 * between calls.
 */
#include "BlueprintEncryptionLibrary.h"

#include "Digest/Crc32Digest.h"
#include "Digest/KeccakSponge.h"
#include "Digest/Md5Digest.h"
#include "Digest/Sha1Digest.h"
#include "Digest/Sha256Digest.h"
#include "TextBytes.h"

namespace
{
	// Shared by the Keccak and SHA-3 nodes; 256 bits make a 32-byte digest.
	constexpr std::int32_t SpongeDigestBits = 256;

	template <typename TDigest>
	FString HashText(const FString& Data, TDigest Digest)
	{
		return WidenAscii(Digest.HashString(ToUtf8String(Data)));
	}

	// The digest is passed by value, so each call works on an object of its own.
	template <typename TDigest>
	FString HashBinary(const TArray<uint8>& BinaryData, TDigest Digest)
	{
		// An empty array arrives as length 0, and its pointer must then not be read.
		return WidenAscii(Digest.HashBytes(BinaryData.GetData(), static_cast<uint64>(BinaryData.Num())));
	}
}

FString UBlueprintEncryptionLibrary::CRC32StringHash(FString Data)
{
	return HashText(Data, Crc32Digest());
}

FString UBlueprintEncryptionLibrary::KeccakStringHash(FString Data)
{
	// Not interchangeable with the SHA-3 node: the two pad the message differently, so the same
	// text gives different digests.
	return HashText(Data, KeccakDigest(SpongeDigestBits));
}

FString UBlueprintEncryptionLibrary::MD5StringHash(FString Data)
{
	return HashText(Data, Md5Digest());
}

FString UBlueprintEncryptionLibrary::MD5BinaryHash(const TArray<uint8>& BinaryData)
{
	return HashBinary(BinaryData, Md5Digest());
}

FString UBlueprintEncryptionLibrary::SHA1StringHash(FString Data)
{
	return HashText(Data, Sha1Digest());
}

FString UBlueprintEncryptionLibrary::SHA1BinaryHash(const TArray<uint8>& BinaryData)
{
	return HashBinary(BinaryData, Sha1Digest());
}

FString UBlueprintEncryptionLibrary::SHA256StringHash(FString Data)
{
	return HashText(Data, Sha256Digest());
}

FString UBlueprintEncryptionLibrary::SHA256BinaryHash(const TArray<uint8>& BinaryData)
{
	return HashBinary(BinaryData, Sha256Digest());
}

FString UBlueprintEncryptionLibrary::SHA3StringHash(FString Data)
{
	return HashText(Data, Sha3Digest(SpongeDigestBits));
}

FString UBlueprintEncryptionLibrary::SHA3BinaryHash(const TArray<uint8>& BinaryData)
{
	return HashBinary(BinaryData, Sha3Digest(SpongeDigestBits));
}
