// ResolveFilePath: directory type and path to the one absolute path files are given.
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "WebComFilePaths.h"
#include "WebComTestSupport.h"

class FilePathsTest : public FProjectDirTest
{
protected:
	static FString ExecutableDir() { return FPaths::ConvertRelativePathToFull(FPlatformProcess::BaseDir()); }
};

TEST_F(FilePathsTest, ProjectPathsStayBelowTheProjectDirectoryAndAbsoluteOnesAsGiven)
{
	const uint8 Project = uint8(EHTTPWebComFileUpload::E_gd);
	const uint8 Absolute = uint8(EHTTPWebComFileUpload::E_ad);
	struct FCase
	{
		uint8 DirectoryType;
		FString Path;
		FString Expected;
	};
	const FCase Cases[] = {
		{Project, TEXT(""), Path(TEXT(""))},
		{Project, TEXT("a/b.txt"), Path(TEXT("a/b.txt"))},
		// Looks absolute, still read below the project directory.
		{Project, TEXT("C:/Windows/x"), Path(TEXT("C:/Windows/x"))},
		{Project, TEXT("/etc/passwd"), Path(TEXT("etc/passwd"))},
		{Project, TEXT("a\\b/./c/../d.txt"), Path(TEXT("a/b/d.txt"))},
		// Any value but E_ad reads the path as a project path.
		{7, TEXT("f"), Path(TEXT("f"))},
		{Absolute, TEXT("/x//y/../z"), TEXT("/x/z")},
		{Absolute, TEXT("/tmp\\a\\.\\b"), TEXT("/tmp/a/b")},
		// A single backslash does not root a path.
		{Absolute, TEXT("\\a"), ExecutableDir() + TEXT("a")},
		{Absolute, TEXT(""), ExecutableDir()},
		{Absolute, TEXT("rel/x.bin"), ExecutableDir() + TEXT("rel/x.bin")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Resolved = ResolveFilePath(Case.DirectoryType, Case.Path);
		EXPECT_EQ(Resolved, Case.Expected) << int(Case.DirectoryType) << " '" << Case.Path.ToUtf8() << "' -> " << Resolved.ToUtf8();
		EXPECT_FALSE(Resolved.Contains(TEXT("\\")));
	}
	// Both directory enums resolve alike.
	EXPECT_EQ(ResolveFilePath(EFileFunctionsWebComDirectoryType::E_gd, TEXT("q")), ResolveFilePath(EHTTPWebComFileUpload::E_gd, TEXT("q")));
}

TEST_F(FilePathsTest, ProjectDirectoryIsJoinedAsItIs)
{
	// A relative project directory is read against the executable's directory.
	FPaths::SetProjectDir(TEXT("../proj/"));
	EXPECT_EQ(ResolveFilePath(0, TEXT("f.txt")), FPaths::ConvertRelativePathToFull(ExecutableDir() + TEXT("../proj/f.txt")));
	// No project directory: the path alone.
	FPaths::SetProjectDir(FString());
	EXPECT_EQ(ResolveFilePath(0, TEXT("/abs/f.txt")), TEXT("/abs/f.txt"));
	EXPECT_EQ(ResolveFilePath(0, TEXT("rel")), ExecutableDir() + TEXT("rel"));
}

TEST_F(FilePathsTest, HugeAndClimbingPathsResolveWithoutFault)
{
	const FString Deep = FString::ChrN(100000, TEXT('a'));
	EXPECT_EQ(ResolveFilePath(0, Deep), Path(Deep));
	// ".." above the root stays at the root.
	EXPECT_EQ(ResolveFilePath(1, TEXT("/../../x")), TEXT("/x"));
	const FString Climbing = ResolveFilePath(0, TEXT("../../../../../../../../../x"));
	EXPECT_TRUE(Climbing.EndsWith(TEXT("/x")));
}
