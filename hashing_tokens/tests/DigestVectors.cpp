/*
 * Supplies reference data to the digest and token tests. Read turns vector files into records,
 * Keccak256ByPycryptodome asks a Python child process for hashes, and RandomBytes makes repeatable
 * input from a seed. Missing packages show up as failed expectations inside these helpers, which
 * still return whatever they collected, so callers check for empty or short results.
 */
#include "DigestVectors.h"

#include "Digest/DigestHex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <cstring>
#include <unistd.h>

namespace
{
	const char* const VectorDirectory = "/usr/lib/python3/dist-packages/cryptography_vectors/";
	const char* const DebianPython = "/usr/bin/python3";

	// Trims spaces and a carriage return, so "MD = ab12\r" gives "ab12". A value made only of
	// spaces becomes empty.
	std::string ValueAfterEquals(const std::string& Line)
	{
		const std::size_t Equals = Line.find('=');
		std::string Value = Line.substr(Equals + 1);
		Value.erase(0, Value.find_first_not_of(' '));
		Value.erase(Value.find_last_not_of(" \r") + 1);
		return Value;
	}

	bool StartsWith(const std::string& Line, const char* Prefix)
	{
		// Starting rfind at position 0 tests the beginning of the line alone, without searching
		// the rest.
		return Line.rfind(Prefix, 0) == 0;
	}
}

std::string DigestVectors::FromHex(const std::string& Hex)
{
	std::string Bytes;
	// Takes two digits per byte, so "0aff" gives the bytes 0x0a and 0xff. Empty text gives no
	// bytes, and stoi throws on a pair that does not begin with a hex digit.
	for (std::size_t Index = 0; Index + 1 < Hex.size(); Index += 2)
	{
		Bytes.push_back(static_cast<char>(std::stoi(Hex.substr(Index, 2), nullptr, 16)));
	}
	return Bytes;
}

std::vector<DigestVectors::FVector> DigestVectors::Read(const std::string& RelativePath)
{
	const std::string Path = VectorDirectory + RelativePath;
	std::ifstream File(Path);
	EXPECT_TRUE(File.is_open()) << Path << " is missing: scripts/install-deps.sh installs python3-cryptography-vectors";

	std::vector<FVector> Vectors;
	FVector Current;
	// -1 stands for a record without a Len line, whose message is then decoded as written.
	long LengthInBits = -1;
	std::string Line;
	while (std::getline(File, Line))
	{
		if (StartsWith(Line, "Len ="))
		{
			LengthInBits = std::stol(ValueAfterEquals(Line));
		}
		else if (StartsWith(Line, "Key ="))
		{
			Current.Key = FromHex(ValueAfterEquals(Line));
		}
		else if (StartsWith(Line, "Msg ="))
		{
			// A zero-length message is written as one zero byte.
			Current.Message = LengthInBits == 0 ? std::string() : FromHex(ValueAfterEquals(Line));
		}
		else if (StartsWith(Line, "MD ="))
		{
			Current.Digest = ValueAfterEquals(Line);
			Vectors.push_back(Current);
			// MD closes a record, so everything is cleared here; otherwise a Key or Len could
			// carry over into the next one.
			Current = FVector();
			LengthInBits = -1;
		}
	}
	return Vectors;
}

std::vector<std::string> DigestVectors::Keccak256ByPycryptodome(const std::vector<std::string>& Messages)
{
	// The process id keeps test processes running at the same time from sharing a file.
	const std::filesystem::path Input = std::filesystem::temp_directory_path() / ("keccak-input-" + std::to_string(::getpid()));
	{
		// The inner scope closes the file, and so flushes it, before Python opens it. An empty
		// message becomes a blank line, which Python hashes as zero bytes.
		std::ofstream File(Input);
		for (const std::string& Message : Messages)
		{
			File << DigestHex::FromBytes(reinterpret_cast<const std::uint8_t*>(Message.data()), Message.size()) << "\n";
		}
	}
	const std::string Command = std::string(DebianPython)
		+ " -c \"import sys\nfrom Cryptodome.Hash import keccak\nfor line in open(sys.argv[1]):\n"
		  "    print(keccak.new(digest_bits=256, data=bytes.fromhex(line.strip())).hexdigest())\" "
		+ Input.string();

	std::vector<std::string> Digests;
	if (FILE* Pipe = ::popen(Command.c_str(), "r"))
	{
		char Line[256];
		while (std::fgets(Line, sizeof(Line), Pipe))
		{
			// fgets keeps the newline, and the -1 drops it. A line of 64 digits fits well within
			// the buffer.
			Digests.emplace_back(Line, std::strlen(Line) - 1);
		}
		::pclose(Pipe);
	}
	std::filesystem::remove(Input);
	EXPECT_EQ(Digests.size(), Messages.size()) << "pycryptodome failed: scripts/install-deps.sh installs python3-pycryptodome";
	return Digests;
}

std::string DigestVectors::RandomBytes(std::size_t Length, std::uint32_t Seed)
{
	std::mt19937 Generator(Seed);
	std::string Bytes(Length, '\0');
	for (char& Byte : Bytes)
	{
		Byte = static_cast<char>(Generator());
	}
	return Bytes;
}
