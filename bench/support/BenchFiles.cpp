/*
 * Prepares on disk what a benchmark needs before it transfers anything.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string MakeWorkDirectory(const std::string& Prefix)
{
	std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
	// mkdtemp replaces the six X's in place, so Template afterwards holds the real path.
	if (!::mkdtemp(Template.data()))
	{
		std::fprintf(stderr, "cannot make a work directory\n");
		return std::string();
	}
	return Template;
}

void MakeSparseFile(const std::string& Path, uint64_t Bytes)
{
	// resize_file needs an existing file, and growing an empty one leaves only a hole.
	std::ofstream(Path, std::ios::binary).close();
	std::filesystem::resize_file(Path, Bytes);
}
