/*
 * Gives a fuzz target its start-up hook, its seed writer and the conversions between raw bytes and
 * engine text. The hook completes reflection before any input runs, then looks for the seed flag;
 * when it is present, the seeds from the target's FuzzSeeds are written and the process exits
 * without fuzzing. The conversions to bytes mirror those from bytes, so a seed built with one is
 * read back by the other.
 */
#include "FuzzTarget.h"

#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <fstream>

namespace
{
	constexpr std::string_view WriteSeedsFlag = "-write_seeds=";

	// Writes the target's seeds as seed-000, seed-001, ... into Directory.
	int WriteSeeds(const std::filesystem::path& Directory)
	{
		// Taking an error code keeps a failure from throwing; a directory that could not be made
		// shows up as a failed write below.
		std::error_code Error;
		std::filesystem::create_directories(Directory, Error);
		const std::vector<std::string> Seeds = FuzzSeeds();
		for (size_t Index = 0; Index < Seeds.size(); ++Index)
		{
			// Room for "seed-", ten digits and the terminator; snprintf would cut a longer name
			// rather than overrun.
			char Name[16];
			std::snprintf(Name, sizeof(Name), "seed-%03zu", Index);
			std::ofstream File(Directory / Name, std::ios::binary | std::ios::trunc);
			File.write(Seeds[Index].data(), std::streamsize(Seeds[Index].size()));
			if (!File)
			{
				std::fprintf(stderr, "cannot write %s\n", (Directory / Name).c_str());
				return 1;
			}
		}
		std::printf("%zu seeds in %s\n", Seeds.size(), Directory.c_str());
		return 0;
	}
}

// libFuzzer calls this once before its own flags are read: the engine starts up
// as it does for the game (reflection completed), and -write_seeds is handled.
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	ProcessNewlyLoadedUObjects();
	for (int Index = 1; Index < *Argc; ++Index)
	{
		const std::string_view Argument = (*Argv)[Index];
		if (Argument.starts_with(WriteSeedsFlag))
		{
			// The exit status is 1 when a seed could not be written, so a calling script can tell.
			std::exit(WriteSeeds(std::filesystem::path(Argument.substr(WriteSeedsFlag.size()))));
		}
	}
	return 0;
}

namespace FuzzText
{
	FString FromCodeUnits(std::string_view Bytes)
	{
		std::u16string Units(Bytes.size() / 2, u'\0');
		for (size_t Index = 0; Index < Units.size(); ++Index)
		{
			// The uint8 casts prevent sign extension, which would set the high bits for bytes from
			// 0x80 up. Bytes AC 20 give 0x20AC.
			Units[Index] = char16_t(uint8(Bytes[2 * Index]) | uint8(Bytes[2 * Index + 1]) << 8);
		}
		return FString(std::u16string_view(Units));
	}

	std::string ToCodeUnits(const FString& Text)
	{
		std::string Bytes;
		for (const TCHAR Unit : Text.View())
		{
			Bytes += char(Unit & 0xFF);
			Bytes += char(Unit >> 8);
		}
		return Bytes;
	}

	FString FromTaggedBytes(std::string_view Bytes)
	{
		// Without this, substr(1) would throw on an empty input.
		if (Bytes.empty())
		{
			return FString();
		}
		const std::string_view Rest = Bytes.substr(1);
		return (Bytes[0] & 1) ? FromCodeUnits(Rest) : FromUtf8(Rest);
	}

	std::string TagAsUtf8(std::string_view Utf8)
	{
		// Built by count, because a "\0" literal would convert to an empty string and lose the
		// tag.
		return std::string(1, '\0') + std::string(Utf8);
	}

	std::string TagAsCodeUnits(const FString& Text)
	{
		return std::string(1, '\1') + ToCodeUnits(Text);
	}
}
