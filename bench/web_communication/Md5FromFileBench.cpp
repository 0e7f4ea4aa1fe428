// Throughput of getMD5FromFile beside md5sum on the same file, measured in the same
// run: the node streams the file in 1 KiB pieces through the engine's file reader,
// md5sum reads it its own way. Both run in turns on a file already in the page cache,
// and the best turn of each counts, so that other load on the machine touches both alike.
//
//   WebComMd5Bench [file [size in MiB]]   (default: a 1024 MiB file under /tmp, removed afterwards)
#include "BenchTiming.h"
#include "FileFunctionsWebCom.h"

#include <algorithm>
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

	// Seconds getMD5FromFile took; its digest (or "(failed)") into OutDigest.
	double TimeOurs(const std::string& Path, std::string& OutDigest)
	{
		bool bSuccess = false;
		FString Md5;
		const auto Start = FBenchClock::now();
		UFileFunctionsWebCom::getMD5FromFile(EFileFunctionsWebComDirectoryType::E_ad, FString::FromUtf8(Path), bSuccess, Md5);
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		OutDigest = bSuccess ? Md5.ToUtf8() : std::string("(failed)");
		return Elapsed;
	}

	// Seconds md5sum took; its digest (or "(md5sum failed)") into OutDigest.
	double TimeMd5sum(const std::string& Path, std::string& OutDigest)
	{
		const std::string Command = "md5sum '" + Path + "'";
		const auto Start = FBenchClock::now();
		FILE* Pipe = ::popen(Command.c_str(), "r");
		char Line[256] = {};
		const bool bRead = Pipe && std::fgets(Line, sizeof(Line), Pipe);
		if (Pipe)
		{
			::pclose(Pipe);
		}
		const double Elapsed = Seconds(FBenchClock::now() - Start);
		OutDigest = bRead ? std::string(Line, 32) : std::string("(md5sum failed)");
		return Elapsed;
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

	std::string OurDigest, AnchorDigest;
	TimeMd5sum(Path, AnchorDigest); // brings the file into the page cache for both
	const FTurnTimes Times = BestOfAlternateTurns(Turns, [&] { return TimeOurs(Path, OurDigest); },
		[&] { return TimeMd5sum(Path, AnchorDigest); });
	const double Ours = Bytes / Times.Ours;
	const double Anchor = Bytes / Times.Anchor;
	if (bOwnFile)
	{
		std::filesystem::remove(Path);
	}

	std::printf("getMD5FromFile of %.0f MiB: %.1f MiB/s, md5sum %.1f MiB/s, ratio %.2f (target at least 0.90)\n", Bytes / double(MiB),
		Ours / double(MiB), Anchor / double(MiB), Ours / Anchor);
	std::printf("digests %s: %s %s\n", OurDigest == AnchorDigest ? "agree" : "DIFFER", OurDigest.c_str(), AnchorDigest.c_str());
	return OurDigest == AnchorDigest ? 0 : 1;
}
