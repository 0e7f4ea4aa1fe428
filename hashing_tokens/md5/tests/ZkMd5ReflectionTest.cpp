/*
 * Calls the MD5 functions by name through reflection, as Blueprint would, instead of through C++.
 * The tests first check the class and its package, then each function's parameter names and flags,
 * and finally the values it returns or writes.
 */
#include "ReflectedCall.h"
#include "ZkMd5Lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
	class ZkMd5ReflectionTest : public testing::Test
	{
	protected:
		// Must run before Library(), which looks the class up by its path; once is enough for the
		// whole suite.
		static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }

		static UClass* Library() { return FindClassByName(TEXT("/Script/ZkMd5.ZkMd5Lib")); }
	};

	// The registration passes only the two Blueprint flags, so the other four have to be added by
	// the package builder.
	constexpr EFunctionFlags PureNodeFlags = FUNC_Native | FUNC_Final | FUNC_Static | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure;
}

TEST_F(ZkMd5ReflectionTest, LibraryIsAClassOfItsOwnPackage)
{
	ASSERT_NE(Library(), nullptr);
	EXPECT_EQ(Library(), UZkMd5Lib::StaticClass());
	EXPECT_EQ(Library()->GetSuperClass(), UZkMd5Lib::Super::StaticClass());
	EXPECT_EQ(Library()->GetOutermost()->GetName(), TEXT("/Script/ZkMd5"));
}

TEST_F(ZkMd5ReflectionTest, MD5EncryptWritesItsOutputParameter)
{
	FReflectedCall Call(Library(), TEXT("MD5Encrypt"));
	ASSERT_NE(Call.GetFunction(), nullptr);
	EXPECT_EQ(Call.ParameterNames(), (std::vector<FString>{TEXT("MD5"), TEXT("String")}));
	// FUNC_HasOutParms is expected because MD5 is a non-const reference.
	EXPECT_TRUE(Call.GetFunction()->HasAllFunctionFlags(PureNodeFlags | FUNC_HasOutParms));
	// Compared for equality, so an extra flag fails as well as a missing one.
	EXPECT_EQ(Call.Parameter(TEXT("MD5"))->PropertyFlags, CPF_Parm | CPF_OutParm);
	EXPECT_EQ(Call.Parameter(TEXT("String"))->PropertyFlags, CPF_Parm);

	Call.Set<FString>(TEXT("MD5"), TEXT("stale")).Set<FString>(TEXT("String"), TEXT("abc")).Invoke();
	EXPECT_EQ(Call.Get<FString>(TEXT("MD5")), TEXT("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(ZkMd5ReflectionTest, OnMD5OfFileReturnsTheDigestOrEmptyText)
{
	FReflectedCall Call(Library(), TEXT("OnMD5OfFile"));
	ASSERT_NE(Call.GetFunction(), nullptr);
	EXPECT_EQ(Call.ParameterNames(), (std::vector<FString>{TEXT("FilePath"), TEXT("ReturnValue")}));
	EXPECT_TRUE(Call.GetFunction()->HasAllFunctionFlags(PureNodeFlags));

	// The process id keeps runs that happen at the same time from sharing a file.
	const std::filesystem::path Path = std::filesystem::temp_directory_path() / ("zkmd5-reflection-" + std::to_string(::getpid()));
	std::ofstream(Path, std::ios::binary) << "abc";
	EXPECT_EQ(Call.Set<FString>(TEXT("FilePath"), FString(Path.c_str())).Invoke().ReturnValue<FString>(), TEXT("900150983cd24fb0d6963f7d28e17f72"));
	std::filesystem::remove(Path);
	// FilePath keeps its value from the call above; with the file now removed, the earlier digest
	// must give way to "".
	EXPECT_EQ(Call.Invoke().ReturnValue<FString>(), FString());
}
