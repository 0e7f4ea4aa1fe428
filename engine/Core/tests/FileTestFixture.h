#pragma once

#include "CoreMinimal.h"
#include "HAL/PlatformFilemanager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each test gets a fresh directory under /tmp, removed with all it holds afterwards.
// Files are prepared and inspected with the standard library, so the engine's file
// layer is never its own witness.
class FFileTest : public ::testing::Test
{
protected:
	FFileTest()
	{
		char Template[] = "/tmp/CoreFileTest.XXXXXX";
		const char* Created = ::mkdtemp(Template);
		EXPECT_NE(Created, nullptr);
		Root = Created ? Created : "/tmp";
	}

	~FFileTest() override
	{
		// Read-only leftovers must not keep the tree alive.
		std::error_code Error;
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
		{
			std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_write,
				std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, Error);
		}
		std::filesystem::remove_all(Root, Error);
	}

	// The full path of Relative inside the test's directory.
	FString Path(const FString& Relative) const { return FString::FromUtf8(Root.string()) + TEXT("/") + Relative; }
	std::string Native(const FString& Relative) const { return (Root / Relative.ToUtf8()).string(); }

	void WriteNative(const FString& Relative, const std::string& Bytes) const
	{
		std::filesystem::create_directories(std::filesystem::path(Native(Relative)).parent_path());
		std::ofstream(Native(Relative), std::ios::binary) << Bytes;
	}
	std::string ReadNative(const FString& Relative) const
	{
		std::ifstream Stream(Native(Relative), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}
	bool ExistsNative(const FString& Relative) const { return std::filesystem::exists(std::filesystem::symlink_status(Native(Relative))); }

	static IPlatformFile& PlatformFile() { return FPlatformFileManager::Get().GetPlatformFile(); }

	std::filesystem::path Root;
};

inline std::string BytesOf(const TArray<uint8>& Bytes)
{
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
}

inline TArray<uint8> ArrayOf(const std::string& Bytes)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
}
