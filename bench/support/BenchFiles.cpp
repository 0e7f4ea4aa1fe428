/*
 * Makes the benchmarks' work directories and input files; content other than zeros goes through
 * one reused 1 MiB block, so memory use does not grow with file size.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

std::string MakeWorkDirectory(const std::string& Prefix, const std::string& Parent)
{
	const std::filesystem::path Base = Parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(Parent);
	// mkdtemp overwrites the six X's in place, so this must be a mutable string.
	std::string Template = (Base / (Prefix + "-XXXXXX")).string();
	if (!::mkdtemp(Template.data()))
	{
		std::fprintf(stderr, "cannot make a work directory\n");
		return std::string();
	}
	return Template;
}

void MakeSparseFile(const std::string& Path, uint64_t Bytes)
{
	// resize_file needs an existing file; opening it this way also empties an old one, so all
	// bytes read as zero.
	std::ofstream(Path, std::ios::binary).close();
	std::filesystem::resize_file(Path, Bytes);
}

const char* ContentName(EBenchContent Content)
{
	switch (Content)
	{
	case EBenchContent::Zeros: return "zero bytes";
	case EBenchContent::CrlfText: return "CRLF text";
	default: return "random bytes";
	}
}

void MakeContentFile(const std::string& Path, uint64_t Bytes, EBenchContent Content)
{
	if (Content == EBenchContent::Zeros)
	{
		MakeSparseFile(Path, Bytes);
		return;
	}
	std::ofstream File(Path, std::ios::binary);
	std::mt19937_64 Generator(20261230);
	std::string Block(1 << 20, '\0');
	for (uint64_t Written = 0; Written < Bytes; Written += Block.size())
	{
		for (size_t Index = 0; Index < Block.size(); Index += 8)
		{
			if (Content == EBenchContent::RandomBytes)
			{
				const uint64_t Random = Generator();
				std::memcpy(&Block[Index], &Random, 8);
			}
			else
			{
				for (size_t Offset = Index; Offset < Index + 8; ++Offset)
				{
					// Line breaks follow the position in the file, not in the block: 2^20 % 80 is
					// 16, so block offsets would break the 80-byte lines at block boundaries.
					const uint64_t InFile = Written + Offset;
					Block[Offset] = InFile % 80 == 78 ? '\r' : InFile % 80 == 79 ? '\n' : char('a' + InFile % 26);
				}
			}
		}
		// Cuts the last block: for 1.5 MiB the second write is 0.5 MiB.
		File.write(Block.data(), std::streamsize(std::min<uint64_t>(Block.size(), Bytes - Written)));
	}
}

std::vector<FBenchFileSystem> BenchFileSystems()
{
	std::vector<FBenchFileSystem> Systems{{"temporary directory", std::filesystem::temp_directory_path().string()}};
	std::error_code Error;
	// With an error code, a failed check gives false instead of throwing.
	if (std::filesystem::is_directory("/dev/shm", Error))
	{
		Systems.push_back({"tmpfs", "/dev/shm"});
	}
	return Systems;
}
