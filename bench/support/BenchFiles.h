#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh directory under Parent (the system's temporary directory when empty), named
// Prefix and a unique suffix; empty (with a message on the standard error) when none can be made.
std::string MakeWorkDirectory(const std::string& Prefix, const std::string& Parent = std::string());

// A sparse file of Bytes: the disk stays out of a transfer's reading, for both sides alike.
void MakeSparseFile(const std::string& Path, uint64_t Bytes);

// What a benchmark's file holds: each kind takes another road through a body's handling.
enum class EBenchContent
{
	// Zero bytes, no line break (a sparse file).
	Zeros,
	// Lines of 78 ASCII characters ending in CR LF.
	CrlfText,
	// Bytes from a pseudo-random generator: mostly not UTF-8, CR LF pairs by chance.
	RandomBytes,
};
const char* ContentName(EBenchContent Content);
void MakeContentFile(const std::string& Path, uint64_t Bytes, EBenchContent Content);

// Where both sides of a benchmark write their files: the file system of the temporary
// directory, and memory (tmpfs) where the machine has one.
struct FBenchFileSystem
{
	const char* Name;
	std::string Parent;
};
std::vector<FBenchFileSystem> BenchFileSystems();
