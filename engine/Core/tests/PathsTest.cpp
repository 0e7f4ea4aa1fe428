/*
 * Pins down how FPaths resolves, collapses, splits and joins paths, mostly by running tables of
 * inputs and expected outputs through it. The string tests need no files, but the test of the
 * default base reads /proc/self/exe and so depends on Linux, and the existence test works on real
 * files through the FFileTest fixture. The project directory outlives a single test, so the test
 * that sets it holds a guard. Results are compared as UTF-8 std::strings, which makes letter case
 * count and keeps failure messages readable.
 */
#include "FileTestFixture.h"

#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

namespace
{
	// Puts the project directory back for the tests that follow.
	class FProjectDirGuard
	{
	public:
		// Must be constructed before the first SetProjectDir of a test; made later, it would save
		// the test's own value.
		FProjectDirGuard() : Saved(FPaths::ProjectDir()) {}
		// Also runs when a failed ASSERT leaves the test early. SetProjectDir adds no second slash
		// to a value that has one and leaves an empty value empty, so the round trip changes
		// nothing.
		~FProjectDirGuard() { FPaths::SetProjectDir(Saved); }

	private:
		FString Saved;
	};
}

TEST(PathsTest, ConvertRelativePathToFullRootsCollapsesAndNormalises)
{
	struct FCase
	{
		// Used only when Path is not rooted. The joining slash is supplied if it is missing:
		// "/base" and "f" give "/base/f".
		const TCHAR* Base;
		const TCHAR* Path;
		const char* Full;
	};
	// A climb traced: "/a/b/c/" with "../../f" joins to "/a/b/c/../../f", the two ".." remove c
	// and b, and "/a/f" is left. A trailing slash survives the collapse, so "/a/b/../" gives "/a/"
	// while "/a/b/.." gives "/a".
	const FCase Cases[] = {
		{TEXT("/base/"), TEXT(""), "/base/"},
		{TEXT("/base/"), TEXT("a/b.txt"), "/base/a/b.txt"},
		{TEXT("/base"), TEXT("f"), "/base/f"},
		{TEXT("/base/"), TEXT("x/"), "/base/x/"},
		{TEXT("/base/"), TEXT("a//b"), "/base/a/b"},
		// Rooted paths stay where they are.
		{TEXT("/base/"), TEXT("/abs/x"), "/abs/x"},
		{TEXT("/base/"), TEXT("\\\\server\\share\\f"), "//server/share/f"},
		{TEXT("/base/"), TEXT("C:\\dir\\f"), "C:/dir/f"},
		{TEXT("/base/"), TEXT("c:rel"), "c:rel"},
		// One backslash is no root.
		{TEXT("/base/"), TEXT("\\single"), "/base/single"},
		// "." and ".." collapse; the root is its own parent.
		{TEXT("/base/"), TEXT("a/./b/../c\\..\\d"), "/base/a/d"},
		{TEXT("/base/"), TEXT("/a/b/.."), "/a"},
		{TEXT("/base/"), TEXT("/a/b/../"), "/a/"},
		{TEXT("/a/b/c/"), TEXT("../../f"), "/a/f"},
		{TEXT("/base/"), TEXT("../../../up"), "/up"},
		{TEXT("/base/"), TEXT("/a/../.."), "/"},
		{TEXT("/base/"), TEXT("C:/x/../.."), "C:/"},
		{TEXT("/base/"), TEXT("//server/.."), "//"},
		// A project directory joined with a drive-like path stays below the project.
		{TEXT("/base/"), TEXT("/project/C:/data"), "/project/C:/data"},
		{TEXT(""), TEXT(""), "/"},
		{TEXT(""), TEXT("a/.."), "/"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(Case.Base, Case.Path).ToUtf8(), Case.Full)
			<< FString(Case.Base).ToUtf8() << " + " << FString(Case.Path).ToUtf8();
	}
}

TEST(PathsTest, RelativePathsStartAtTheExecutablesDirectory)
{
	// The kernel's link to the running binary, so the expected directory does not come from the
	// code under test.
	const std::string Executable = std::filesystem::read_symlink("/proc/self/exe").string();
	// The + 1 keeps the last slash: "/x/bin/test" becomes "/x/bin/".
	const std::string Directory = Executable.substr(0, Executable.rfind('/') + 1);

	EXPECT_EQ(FString(FPlatformProcess::BaseDir()).ToUtf8(), Directory);
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("")).ToUtf8(), Directory);
	// The collapse is purely textual, so no directory named "sub" has to exist.
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("sub/../file")).ToUtf8(), Directory + "file");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/elsewhere")).ToUtf8(), "/elsewhere");
}

TEST(PathsTest, ProjectDirEndsWithASlashAndCanBeSet)
{
	const FProjectDirGuard Guard;
	EXPECT_TRUE(FPaths::ProjectDir().EndsWith(TEXT("/")));

	FPaths::SetProjectDir(TEXT("/tmp/project"));
	EXPECT_EQ(FPaths::ProjectDir().ToUtf8(), "/tmp/project/");
	FPaths::SetProjectDir(TEXT("C:\\Games\\Project\\"));
	EXPECT_EQ(FPaths::ProjectDir().ToUtf8(), "C:/Games/Project/");
	// Empty stays empty: a slash added here would turn it into the root of the file system.
	FPaths::SetProjectDir(TEXT(""));
	EXPECT_EQ(FPaths::ProjectDir().ToUtf8(), "");
}

TEST(PathsTest, CollapseRelativeDirectoriesRefusesToClimbAboveTheStart)
{
	struct FCase
	{
		const TCHAR* Path;
		// False when a ".." has no directory in front of it to remove. The string then keeps its
		// original text, even where a part could have been collapsed: "a/../../b" does not become
		// "../b".
		bool bCollapsed;
		const char* Result;
	};
	const FCase Cases[] = {
		{TEXT("a/b/../c"), true, "a/c"},
		{TEXT("./a/./b/"), true, "a/b/"},
		{TEXT("a/.."), true, ""},
		{TEXT("/a/.."), true, "/"},
		{TEXT("../a"), false, "../a"},
		{TEXT("a/../../b"), false, "a/../../b"},
		{TEXT("/.."), false, "/.."},
	};
	for (const FCase& Case : Cases)
	{
		// CollapseRelativeDirectories edits its argument in place, so each case needs a modifiable
		// copy.
		FString Path(Case.Path);
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapsed) << Case.Result;
		EXPECT_EQ(Path.ToUtf8(), Case.Result);
	}
}

TEST(PathsTest, FilenamePartsSplitAtEitherSeparator)
{
	struct FCase
	{
		const TCHAR* Path;
		// All before the last separator of either kind, with the separators left as they were
		// written.
		const char* Directory;
		const char* Clean;
		// Loses the last extension only: "file.tar.gz" gives "file.tar". In ".hidden" the dot
		// comes first, so nothing remains.
		const char* Base;
		const char* BaseKeepingPath;
		// Looked for after the last separator only, which is why the dot in "/dir.d/noext" gives
		// no extension.
		const char* Extension;
		// With the dot included, "trailing." gives "." although its extension is empty.
		const char* DottedExtension;
	};
	const FCase Cases[] = {
		{TEXT("/a/b/file.tar.gz"), "/a/b", "file.tar.gz", "file.tar", "/a/b/file.tar", "gz", ".gz"},
		{TEXT("C:\\dir\\name.txt"), "C:\\dir", "name.txt", "name", "C:\\dir\\name", "txt", ".txt"},
		{TEXT("a/b\\c.x"), "a/b", "c.x", "c", "a/b\\c", "x", ".x"},
		{TEXT("noext"), "", "noext", "noext", "noext", "", ""},
		{TEXT("/dir.d/noext"), "/dir.d", "noext", "noext", "/dir.d/noext", "", ""},
		{TEXT("dir/"), "dir", "", "", "dir/", "", ""},
		{TEXT(".hidden"), "", ".hidden", "", "", "hidden", ".hidden"},
		{TEXT("trailing."), "", "trailing.", "trailing", "trailing", "", "."},
		{TEXT(""), "", "", "", "", "", ""},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path(Case.Path);
		SCOPED_TRACE(Path.ToUtf8());
		EXPECT_EQ(FPaths::GetPath(Path).ToUtf8(), Case.Directory);
		EXPECT_EQ(FPaths::GetCleanFilename(Path).ToUtf8(), Case.Clean);
		EXPECT_EQ(FPaths::GetBaseFilename(Path).ToUtf8(), Case.Base);
		EXPECT_EQ(FPaths::GetBaseFilename(Path, false).ToUtf8(), Case.BaseKeepingPath);
		EXPECT_EQ(FPaths::GetExtension(Path).ToUtf8(), Case.Extension);
		EXPECT_EQ(FPaths::GetExtension(Path, true).ToUtf8(), Case.DottedExtension);
	}
}

TEST(PathsTest, CombineAddsOneSlashBetweenParts)
{
	EXPECT_EQ(FPaths::Combine(TEXT("a"), TEXT("b")).ToUtf8(), "a/b");
	EXPECT_EQ(FPaths::Combine(TEXT("a/"), TEXT("b")).ToUtf8(), "a/b");
	// A leading slash does not make the second part a rooted path that replaces the first, as it
	// would in ConvertRelativePathToFull.
	EXPECT_EQ(FPaths::Combine(TEXT("a"), TEXT("/b")).ToUtf8(), "a/b");
	EXPECT_EQ(FPaths::Combine(TEXT(""), TEXT("b")).ToUtf8(), "b");
	// An empty part is skipped together with its slash, so there is no "a//c".
	EXPECT_EQ(FPaths::Combine(TEXT("a"), TEXT(""), FString(TEXT("c")), TEXT("d.txt")).ToUtf8(), "a/c/d.txt");
}

// Adds nothing to the fixture; the type gives these tests a suite name of their own.
class PathsFileTest : public FFileTest
{
};

TEST_F(PathsFileTest, ExistenceTellsFilesFromDirectories)
{
	// No directory is made beforehand: the helper creates "dir" too, and the checks below rely on
	// that.
	WriteNative(TEXT("dir/file"), "x");
	EXPECT_TRUE(FPaths::FileExists(Path(TEXT("dir/file"))));
	EXPECT_FALSE(FPaths::FileExists(Path(TEXT("dir"))));
	EXPECT_FALSE(FPaths::FileExists(Path(TEXT("missing"))));
	EXPECT_TRUE(FPaths::DirectoryExists(Path(TEXT("dir"))));
	EXPECT_FALSE(FPaths::DirectoryExists(Path(TEXT("dir/file"))));
	// An empty path is not taken for the current directory.
	EXPECT_FALSE(FPaths::DirectoryExists(FString()));
}
