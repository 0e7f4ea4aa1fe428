// Throughput of getMD5FromFile beside md5sum on the same file, measured in the same
// run: the node streams the file in 1 KiB pieces through the engine's file reader,
// md5sum reads it its own way. Both run in turns on a file already in the page cache,
// and the best turn of each counts, so that other load on the machine touches both alike.
//
//   WebComMd5Bench [file [size in MiB]]   (default: a 1024 MiB file under /tmp, removed afterwards)
#include "FileFunctionsWebCom.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
	constexpr int Turns = 3;

	using FClock = std::chrono::steady_clock;

	void WriteRandomFile(const std::string& Path, std::uint64_t Bytes)
	{
		std::ofstream Out(Path, std::ios::binary);
		std::vector<char> Block(8 << 20);
		std::mt19937_64 Random(42);
		for (char& Byte : Block)
		{
			Byte = char(Random());
		}
		for (std::uint64_t Written = 0; Written < Bytes; Written += Block.size())
		{
			Out.write(Block.data(), std::streamsize(std::min<std::uint64_t>(Block.size(), Bytes - Written)));
		}
	}

	double Seconds(FClock::time_point Start)
	{
		return std::chrono::duration<double>(FClock::now() - Start).count();
	}

	std::string OursOnce(const std::string& Path, double& OutSeconds)
	{
		bool bSuccess = false;
		FString Md5;
		const auto Start = FClock::now();
		UFileFunctionsWebCom::getMD5FromFile(EFileFunctionsWebComDirectoryType::E_ad, FString::FromUtf8(Path), bSuccess, Md5);
		OutSeconds = Seconds(Start);
		return bSuccess ? Md5.ToUtf8() : std::string("(failed)");
	}

	std::string Md5sumOnce(const std::string& Path, double& OutSeconds)
	{
		const std::string Command = "md5sum '" + Path + "'";
		const auto Start = FClock::now();
		FILE* Pipe = ::popen(Command.c_str(), "r");
		char Line[256] = {};
		const bool bRead = Pipe && std::fgets(Line, sizeof(Line), Pipe);
		if (Pipe)
		{
			::pclose(Pipe);
		}
		OutSeconds = Seconds(Start);
		return bRead ? std::string(Line, 32) : std::string("(md5sum failed)");
	}
}

int main(int argc, char** argv)
{
	const std::uint64_t MiB = 1 << 20;
	const std::uint64_t Size = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024) * MiB;
	const bool bOwnFile = argc < 2;
	const std::string Path = bOwnFile ? (std::filesystem::temp_directory_path() / "WebComMd5Bench.bin").string() : argv[1];
	if (bOwnFile)
	{
		WriteRandomFile(Path, Size);
	}
	const double Bytes = double(std::filesystem::file_size(Path));

	double Ours = 0.0, Anchor = 0.0;
	std::string OurDigest, AnchorDigest;
	double Seconds = 0.0;
	Md5sumOnce(Path, Seconds); // brings the file into the page cache for both
	for (int Turn = 0; Turn < Turns; ++Turn)
	{
		OurDigest = OursOnce(Path, Seconds);
		Ours = std::max(Ours, Bytes / Seconds);
		AnchorDigest = Md5sumOnce(Path, Seconds);
		Anchor = std::max(Anchor, Bytes / Seconds);
	}
	if (bOwnFile)
	{
		std::filesystem::remove(Path);
	}

	std::printf("getMD5FromFile of %.0f MiB: %.1f MiB/s, md5sum %.1f MiB/s, ratio %.2f (target at least 0.90)\n", Bytes / double(MiB),
		Ours / double(MiB), Anchor / double(MiB), Ours / Anchor);
	std::printf("digests %s: %s %s\n", OurDigest == AnchorDigest ? "agree" : "DIFFER", OurDigest.c_str(), AnchorDigest.c_str());
	return OurDigest == AnchorDigest ? 0 : 1;
}
