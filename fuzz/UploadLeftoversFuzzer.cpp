// searchUploadLeftovers and repairFileAfterUpload over any file tail: a file of any
// size (filler bytes) ending in the input's bytes. A leftover found names a size of at
// least 1; a repair that reports success cut the file back to exactly that size and
// kept every byte before it; one that reports failure left the file untouched.
#include "FuzzTarget.h"

#include "UploadBoundary.h"
#include "WebCommunicationBPLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{
	// A directory of the run's own, removed when the process ends.
	const std::filesystem::path& WorkDirectory()
	{
		static const std::filesystem::path Directory = [] {
			std::filesystem::path Made = std::filesystem::temp_directory_path() / ("upload-leftovers-fuzz-" + std::to_string(::getpid()));
			std::filesystem::create_directories(Made);
			std::atexit([] { std::filesystem::remove_all(WorkDirectory()); });
			return Made;
		}();
		return Directory;
	}

	std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	void WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
	{
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		File.write(Bytes.data(), std::streamsize(Bytes.size()));
		FUZZ_CHECK(File.good());
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const size_t FillerBytes = Input.Integer<uint16>();
	const std::string Contents = std::string(FillerBytes, 'x') + std::string(Input.Rest());
	const std::filesystem::path Path = WorkDirectory() / "upload.bin";
	WriteFile(Path, Contents);
	const FString FilePath = FString::FromUtf8(Path.string());

	bool bFound = false;
	int64 OriginalFileSize = -1;
	UWebCommunicationBPLibrary::searchUploadLeftovers(EHTTPWebComFileUpload::E_ad, FilePath, bFound, OriginalFileSize);
	FUZZ_CHECK(!bFound || OriginalFileSize >= 1);

	const bool bRepaired = UWebCommunicationBPLibrary::repairFileAfterUpload(EHTTPWebComFileUpload::E_ad, FilePath);
	const std::string After = ReadFile(Path);
	if (bRepaired)
	{
		FUZZ_CHECK(bFound && int64(After.size()) == OriginalFileSize);
		FUZZ_CHECK(Contents.compare(0, After.size(), After) == 0);
	}
	else
	{
		FUZZ_CHECK(After == Contents);
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	std::vector<std::string> Seeds;
	// Files as a streamed multipart upload leaves them (body, then the closing boundary
	// naming the body's size), and tails that only resemble that.
	for (const uint16 Body : {uint16(1), uint16(9), uint16(56), uint16(4096)})
	{
		const std::string Tail = ClosingBoundary(MakeUploadBoundary(Body)).ToUtf8();
		Seeds.push_back(FFuzzInputWriter().Integer(Body).Rest(Tail).Get());
		Seeds.push_back(FFuzzInputWriter().Integer(uint16(Body + 1)).Rest(Tail).Get());
	}
	const std::string Prefix = DelimiterLine(UploadBoundaryPrefix).ToUtf8();
	for (const std::string& Tail : {Prefix + "-5--\r\n", Prefix + "0--", Prefix + "99999999999999999999--  \t\r\n", Prefix + std::string("12--\0\0\0", 7),
			 Prefix + "+3--\r\n", "------" + Prefix + "7--"})
	{
		Seeds.push_back(FFuzzInputWriter().Integer(uint16(12)).Rest(Tail).Get());
	}
	return Seeds;
}
