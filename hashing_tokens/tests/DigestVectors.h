#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Test vectors that were written by others: the NIST CAVP and RFC files of the
// python3-cryptography-vectors package, and Keccak-256 from python3-pycryptodome.
namespace DigestVectors
{
	struct FVector
	{
		std::string Message; // raw bytes
		std::string Digest;  // lowercase hex
		std::string Key;     // raw bytes; HMAC files only
	};

	/** Reads a CAVP-style file (Len/Key/Msg/MD records) below the package's vector directory. */
	std::vector<FVector> Read(const std::string& RelativePath);

	/** Keccak-256 of each message, computed by pycryptodome in a child process. */
	std::vector<std::string> Keccak256ByPycryptodome(const std::vector<std::string>& Messages);

	std::string FromHex(const std::string& Hex);

	std::string RandomBytes(std::size_t Length, std::uint32_t Seed);
}
