/*
 * Checks the platform file layer against the real file system of a POSIX host. State is set up or
 * inspected with the native helpers, std::filesystem and stat, so the layer is not judged by its
 * own answers alone. Path builds the name handed to the layer and Native the one for the native
 * calls, both for the same file in the test's directory. The caller owns an opened handle, so the
 * tests put it in a unique_ptr and let that go before they read the contents back natively.
 */
#include "FileTestFixture.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace
{
	// FDateTime counts ticks of 100 ns from 0001-01-01. The Unix epoch lies 719,162 days later:
	// 719,162 * 86,400 s * 10,000,000 ticks.
	constexpr int64 UnixEpochTicks = 621355968000000000;

	// ExtraTicks is the part below a second: 8,900,000 ticks are 0.89 s.
	FDateTime FromUnixSeconds(int64 Seconds, int64 ExtraTicks = 0)
	{
		return FDateTime(UnixEpochTicks + Seconds * ETimespan::TicksPerSecond + ExtraTicks);
	}

	// The struct keyword is required because the function stat hides the type of the same name. If
	// the call fails, the test is marked as failed but goes on with a zeroed result.
	struct stat StatNative(const std::string& Path)
	{
		struct stat Info = {};
		EXPECT_EQ(::stat(Path.c_str(), &Info), 0) << Path;
		return Info;
	}
}

class PlatformFileTest : public FFileTest
{
};

TEST_F(PlatformFileTest, EveryQueryFailsWithItsValueWhereNoFileIs)
{
	// Needed by the "plain.txt/below" case, where the path leads through an existing file and not
	// just through a missing name.
	WriteNative(TEXT("plain.txt"), "x");
	const FString Cases[] = {
		Path(TEXT("missing.txt")),
		Path(TEXT("no/such/dir/file.txt")),
		Path(TEXT("plain.txt/below")), // a file where a directory is expected
		FString(),
		Path(FString(TEXT("lone\xD800surrogate"))),
	};
	for (const FString& Case : Cases)
	{
		SCOPED_TRACE(Case.ToUtf8());
		EXPECT_FALSE(PlatformFile().FileExists(*Case));
		EXPECT_FALSE(PlatformFile().DirectoryExists(*Case));
		// Not 0, which is the size of an existing empty file.
		EXPECT_EQ(PlatformFile().FileSize(*Case), -1);
		EXPECT_FALSE(PlatformFile().DeleteFile(*Case));
		EXPECT_FALSE(PlatformFile().IsReadOnly(*Case));
		EXPECT_FALSE(PlatformFile().SetReadOnly(*Case, true));
		// Zero ticks stand for "no time", so callers can tell a missing file from one with a real
		// date.
		EXPECT_EQ(PlatformFile().GetTimeStamp(*Case).GetTicks(), 0);
		EXPECT_EQ(PlatformFile().GetAccessTimeStamp(*Case).GetTicks(), 0);
		// Compared as FString on purpose: ToUtf8 turns a lone surrogate into "?", which would hide
		// a change to the name.
		EXPECT_TRUE(PlatformFile().GetFilenameOnDisk(*Case).Equals(Case, ESearchCase::CaseSensitive));
		// The unique_ptr frees the handle should the open succeed against expectation.
		EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenRead(*Case)), nullptr);
		// MoveFile and CopyFile take the destination first and the source second.
		EXPECT_FALSE(PlatformFile().MoveFile(*Path(TEXT("moved")), *Case));
		EXPECT_FALSE(PlatformFile().CopyFile(*Path(TEXT("copied")), *Case));
		PlatformFile().SetTimeStamp(*Case, FromUnixSeconds(1000));
		EXPECT_FALSE(PlatformFile().FileExists(*Case)); // setting a time creates nothing
	}
	EXPECT_FALSE(ExistsNative(TEXT("moved")));
	// A copy that created its target before opening the source would leave an empty file here.
	EXPECT_FALSE(ExistsNative(TEXT("copied")));
}

TEST_F(PlatformFileTest, DirectoryIsNoFile)
{
	std::filesystem::create_directory(Native(TEXT("dir")));
	const FString Directory = Path(TEXT("dir"));

	EXPECT_TRUE(PlatformFile().DirectoryExists(*Directory));
	EXPECT_FALSE(PlatformFile().FileExists(*Directory));
	// stat reports a size for directories as well, so the layer has to look at the file type
	// before it answers.
	EXPECT_EQ(PlatformFile().FileSize(*Directory), -1);
	EXPECT_FALSE(PlatformFile().DeleteFile(*Directory));
	// On Linux a plain open for reading succeeds on a directory, so this refusal also needs a
	// check of the type.
	EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenRead(*Directory)), nullptr);
	EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*Directory)), nullptr);
	EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*Directory, true)), nullptr);
	EXPECT_FALSE(PlatformFile().CopyFile(*Path(TEXT("copy")), *Directory));
	EXPECT_TRUE(ExistsNative(TEXT("dir")));
}

TEST_F(PlatformFileTest, FileIsNoDirectory)
{
	WriteNative(TEXT("file"), "abc");
	const FString File = Path(TEXT("file"));

	EXPECT_TRUE(PlatformFile().FileExists(*File));
	EXPECT_EQ(PlatformFile().FileSize(*File), 3);
	EXPECT_FALSE(PlatformFile().DirectoryExists(*File));
	// mkdir gives the same "exists" error for a file and a directory. Only an existing directory
	// counts as success, so the error code alone does not decide.
	EXPECT_FALSE(PlatformFile().CreateDirectory(*File));
	EXPECT_FALSE(PlatformFile().CreateDirectoryTree(*(File + TEXT("/below"))));
	// No directory of that name is left, so the removal counts as done; the file stays.
	EXPECT_TRUE(PlatformFile().DeleteDirectory(*File));
	EXPECT_EQ(ReadNative(TEXT("file")), "abc");
}

TEST_F(PlatformFileTest, CreateAndDeleteDirectoryWorkOneLevel)
{
	EXPECT_TRUE(PlatformFile().CreateDirectory(*Path(TEXT("one"))));
	EXPECT_TRUE(PlatformFile().CreateDirectory(*Path(TEXT("one")))); // already present
	EXPECT_FALSE(PlatformFile().CreateDirectory(*Path(TEXT("missing/two"))));
	// The failed call must not have made the parent; that is the job of CreateDirectoryTree.
	EXPECT_FALSE(ExistsNative(TEXT("missing")));

	WriteNative(TEXT("one/content"), "x");
	// A directory with content is refused, and the content is left alone.
	EXPECT_FALSE(PlatformFile().DeleteDirectory(*Path(TEXT("one"))));
	EXPECT_TRUE(ExistsNative(TEXT("one/content")));

	std::filesystem::remove(Native(TEXT("one/content")));
	EXPECT_TRUE(PlatformFile().DeleteDirectory(*Path(TEXT("one"))));
	EXPECT_FALSE(ExistsNative(TEXT("one")));
	EXPECT_TRUE(PlatformFile().DeleteDirectory(*Path(TEXT("one")))); // nothing left to remove
}

TEST_F(PlatformFileTest, DirectoryTreesAreMadeAndRemovedWhole)
{
	// A backslash separates like a slash, and doubled or trailing separators add no level, so this
	// makes a/b/c/d.
	EXPECT_TRUE(PlatformFile().CreateDirectoryTree(*Path(TEXT("a\\b//c/d/"))));
	EXPECT_TRUE(std::filesystem::is_directory(Native(TEXT("a/b/c/d"))));
	EXPECT_TRUE(PlatformFile().CreateDirectoryTree(*Path(TEXT("a/b"))));

	// Removal takes read-only files with it but never follows a link out of the tree.
	WriteNative(TEXT("outside/keep"), "kept");
	WriteNative(TEXT("a/b/file"), "x");
	// Replaces all permission bits, so the file is left without write permission. DeleteFile
	// refuses such a file, but the recursive removal must not stop at it.
	std::filesystem::permissions(Native(TEXT("a/b/file")), std::filesystem::perms::owner_read);
	// The first argument is the target, the second the link. Removal has to delete the link itself
	// and not walk into "outside".
	std::filesystem::create_directory_symlink(Native(TEXT("outside")), Native(TEXT("a/b/c/link")));

	EXPECT_TRUE(PlatformFile().DeleteDirectoryRecursively(*Path(TEXT("a"))));
	EXPECT_FALSE(ExistsNative(TEXT("a")));
	EXPECT_EQ(ReadNative(TEXT("outside/keep")), "kept");
	EXPECT_TRUE(PlatformFile().DeleteDirectoryRecursively(*Path(TEXT("a"))));
}

TEST_F(PlatformFileTest, MoveNeverReplaces)
{
	WriteNative(TEXT("from"), "from");
	WriteNative(TEXT("to"), "to");

	// The POSIX rename replaces an existing target without asking, so the layer must refuse by
	// itself. Both files have to keep their contents.
	EXPECT_FALSE(PlatformFile().MoveFile(*Path(TEXT("to")), *Path(TEXT("from"))));
	EXPECT_EQ(ReadNative(TEXT("from")), "from");
	EXPECT_EQ(ReadNative(TEXT("to")), "to");

	EXPECT_TRUE(PlatformFile().MoveFile(*Path(TEXT("fresh")), *Path(TEXT("from"))));
	EXPECT_EQ(ReadNative(TEXT("fresh")), "from");
	EXPECT_FALSE(ExistsNative(TEXT("from")));
}

TEST_F(PlatformFileTest, ReadOnlyFlagProtectsContentsAndExistence)
{
	WriteNative(TEXT("file"), "abc");
	const FString File = Path(TEXT("file"));
	EXPECT_FALSE(PlatformFile().IsReadOnly(*File));

	EXPECT_TRUE(PlatformFile().SetReadOnly(*File, true));
	EXPECT_TRUE(PlatformFile().IsReadOnly(*File));
	EXPECT_EQ(StatNative(Native(TEXT("file"))).st_mode & S_IWUSR, 0u);
	// Root may write whatever the mode bits say, so in a run as root this holds only if the layer
	// checks the flag itself.
	EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*File)), nullptr);
	EXPECT_EQ(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*File, true)), nullptr);
	// unlink asks for write permission on the directory, not on the file, so this refusal is a
	// rule of the layer and not of the system.
	EXPECT_FALSE(PlatformFile().DeleteFile(*File));
	// Shows that neither refused OpenWrite had already truncated the file.
	EXPECT_EQ(ReadNative(TEXT("file")), "abc");
	EXPECT_NE(std::unique_ptr<IFileHandle>(PlatformFile().OpenRead(*File)), nullptr);

	EXPECT_TRUE(PlatformFile().SetReadOnly(*File, false));
	EXPECT_FALSE(PlatformFile().IsReadOnly(*File));
	EXPECT_TRUE(PlatformFile().DeleteFile(*File));
	EXPECT_FALSE(ExistsNative(TEXT("file")));
}

TEST_F(PlatformFileTest, TimeStampsAreWholeUtcSeconds)
{
	WriteNative(TEXT("file"), "x");
	const FString File = Path(TEXT("file"));
	// Taken before the change, because the system call that sets the modification time sets the
	// access time too. SetTimeStamp has to hand the old one back.
	const int64 AccessBefore = int64(StatNative(Native(TEXT("file"))).st_atime);

	// 2021-03-04 05:06:07.890 UTC.
	PlatformFile().SetTimeStamp(*File, FromUnixSeconds(1614834367, 8'900'000));

	// The 0.89 s are cut off, not rounded; rounding would store 1614834368.
	EXPECT_EQ(int64(StatNative(Native(TEXT("file"))).st_mtime), 1614834367);
	// Read natively, to prove that the fraction was dropped when storing and not just when
	// reading.
	EXPECT_EQ(StatNative(Native(TEXT("file"))).st_mtim.tv_nsec, 0);
	EXPECT_EQ(PlatformFile().GetTimeStamp(*File).GetTicks(), FromUnixSeconds(1614834367).GetTicks());
	EXPECT_EQ(PlatformFile().GetTimeStamp(*File).ToString().ToUtf8(), "2021.03.04-05.06.07");
	EXPECT_EQ(int64(StatNative(Native(TEXT("file"))).st_atime), AccessBefore);
	EXPECT_EQ(PlatformFile().GetAccessTimeStamp(*File).GetTicks(), FromUnixSeconds(AccessBefore).GetTicks());
}

TEST_F(PlatformFileTest, FilenameOnDiskIsTheStoredFullPath)
{
	WriteNative(TEXT("dir/File.TXT"), "x");
	// canonical resolves links in the path of the test directory as well, and needs the file to
	// exist.
	const std::string Stored = std::filesystem::canonical(Native(TEXT("dir/File.TXT"))).string();

	// The detour goes into "dir", back up over the backslash and into "dir" again, so it names
	// dir/File.TXT. A missing file would get its name back unchanged.
	const FString OnDisk = PlatformFile().GetFilenameOnDisk(*Path(TEXT("dir/./..\\dir/File.TXT")));
	EXPECT_EQ(OnDisk.ToUtf8(), Stored);
}

TEST_F(PlatformFileTest, HandlesReadWriteSeekAndTruncate)
{
	const FString File = Path(TEXT("file"));
	{
		// The block ends the handle's life before ReadNative looks at the file.
		const std::unique_ptr<IFileHandle> Writer(PlatformFile().OpenWrite(*File));
		ASSERT_NE(Writer, nullptr);
		EXPECT_TRUE(Writer->Write(reinterpret_cast<const uint8*>("0123456789"), 10));
		EXPECT_EQ(Writer->Tell(), 10);
		// Writing two bytes at position 2 replaces "23" and moves nothing, so the size stays 10.
		EXPECT_TRUE(Writer->Seek(2));
		EXPECT_TRUE(Writer->Write(reinterpret_cast<const uint8*>("ab"), 2));
		EXPECT_TRUE(Writer->Flush(true));
		EXPECT_EQ(Writer->Size(), 10);
		// Positions before the start or behind the end are refused. lseek itself would accept the
		// one behind the end.
		EXPECT_FALSE(Writer->Seek(-1));
		EXPECT_FALSE(Writer->SeekFromEnd(1));
	}
	EXPECT_EQ(ReadNative(TEXT("file")), "01ab456789");

	{
		// The flags are append and allow read, in that order. Appending keeps the ten bytes and
		// starts at position 10.
		const std::unique_ptr<IFileHandle> Appender(PlatformFile().OpenWrite(*File, true, true));
		ASSERT_NE(Appender, nullptr);
		EXPECT_EQ(Appender->Tell(), 10);
		EXPECT_TRUE(Appender->Write(reinterpret_cast<const uint8*>("!"), 1));
		// Cuts "01ab456789!" from 11 bytes to "01ab".
		EXPECT_TRUE(Appender->Truncate(4));
		EXPECT_EQ(Appender->Size(), 4);
		// Allow-read handles read back what they hold.
		uint8 Read[4] = {};
		EXPECT_TRUE(Appender->Seek(0));
		EXPECT_TRUE(Appender->Read(Read, 4));
		EXPECT_EQ(std::string(reinterpret_cast<char*>(Read), 4), "01ab");
	}
	EXPECT_EQ(ReadNative(TEXT("file")), "01ab");

	{
		const std::unique_ptr<IFileHandle> Reader(PlatformFile().OpenRead(*File));
		ASSERT_NE(Reader, nullptr);
		uint8 Read[8] = {};
		// Offsets from the end are zero or negative: -2 in a file of 4 bytes is position 2.
		EXPECT_TRUE(Reader->SeekFromEnd(-2));
		EXPECT_TRUE(Reader->Read(Read, 2));
		EXPECT_EQ(std::string(reinterpret_cast<char*>(Read), 2), "ab");
		EXPECT_TRUE(Reader->Seek(0));
		EXPECT_FALSE(Reader->Read(Read, 8)); // only 4 bytes are there
		EXPECT_FALSE(Reader->Write(Read, 1));
	}

	// Without append the file is replaced.
	EXPECT_NE(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*File)), nullptr);
	EXPECT_EQ(ReadNative(TEXT("file")), "");
}

TEST_F(PlatformFileTest, SizesAndPositionsPassFourGigabytes)
{
	// Widened before the shift, which would overflow a 32-bit int. The value is 5,368,709,123; cut
	// to 32 bits it would be 1,073,741,827, so a narrow size or offset shows at once.
	constexpr int64 Large = (int64(5) << 30) + 3;
	WriteNative(TEXT("sparse"), "");
	// Growing the file this way writes no data, so it takes little space where the file system
	// supports holes.
	std::filesystem::resize_file(Native(TEXT("sparse")), uint64(Large));
	EXPECT_EQ(PlatformFile().FileSize(*Path(TEXT("sparse"))), Large);

	const std::unique_ptr<IFileHandle> Handle(PlatformFile().OpenWrite(*Path(TEXT("sparse")), true, true));
	ASSERT_NE(Handle, nullptr);
	EXPECT_EQ(Handle->Tell(), Large);
	EXPECT_TRUE(Handle->Seek(Large - 1));
	EXPECT_TRUE(Handle->Write(reinterpret_cast<const uint8*>("z"), 1));
	uint8 Last = 0;
	EXPECT_TRUE(Handle->SeekFromEnd(-1));
	EXPECT_TRUE(Handle->Read(&Last, 1));
	EXPECT_EQ(Last, 'z');
	// The low 32 bits of this size are all zero, so a narrowed value would empty the file.
	EXPECT_TRUE(Handle->Truncate(int64(1) << 32));
	EXPECT_EQ(Handle->Size(), int64(1) << 32);
}

TEST_F(PlatformFileTest, CopyCreatesOrReplacesButNeverEmptiesItsSource)
{
	// The extra 17 bytes make a copy in power-of-two chunks end with a partial one.
	std::string Big(3 * 1024 * 1024 + 17, '\0');
	for (size_t Index = 0; Index < Big.size(); ++Index)
	{
		// Index * 7 alone repeats every 256 bytes. The second term shifts the pattern by one after
		// each 1024, so a block put a few KiB off does not compare equal.
		Big[Index] = char(Index * 7 + Index / 1024);
	}
	WriteNative(TEXT("source"), Big);
	WriteNative(TEXT("old"), "old contents");

	EXPECT_TRUE(PlatformFile().CopyFile(*Path(TEXT("new")), *Path(TEXT("source"))));
	EXPECT_TRUE(PlatformFile().CopyFile(*Path(TEXT("old")), *Path(TEXT("source"))));
	EXPECT_EQ(ReadNative(TEXT("new")), Big);
	EXPECT_EQ(ReadNative(TEXT("old")), Big);

	// Copying makes no missing directories.
	EXPECT_FALSE(PlatformFile().CopyFile(*Path(TEXT("missing/dir/copy")), *Path(TEXT("source"))));
	// The same file under another spelling, which a comparison of the names would miss. Opening it
	// for writing would truncate the source before it was read.
	EXPECT_FALSE(PlatformFile().CopyFile(*Path(TEXT("./source")), *Path(TEXT("source"))));
	EXPECT_EQ(ReadNative(TEXT("source")), Big);

	WriteNative(TEXT("empty"), "");
	EXPECT_TRUE(PlatformFile().CopyFile(*Path(TEXT("empty copy")), *Path(TEXT("empty"))));
	EXPECT_TRUE(ExistsNative(TEXT("empty copy")));
}

TEST_F(PlatformFileTest, FindFilesFiltersByExtension)
{
	WriteNative(TEXT("a.txt"), "");
	WriteNative(TEXT("b.TXT"), "");
	WriteNative(TEXT("c.bin"), "");
	// Has a matching extension but is a directory, so neither search below may report it.
	std::filesystem::create_directory(Native(TEXT("d.txt")));

	TArray<FString> Found;
	PlatformFile().FindFiles(Found, *Path(TEXT("")), TEXT(".txt"));
	TArray<FString> Names;
	for (const FString& File : Found)
	{
		// Found holds full paths; cutting off the length of the directory prefix leaves the bare
		// name.
		Names.Add(File.RightChop(Path(TEXT("")).Len()));
	}
	// The order in which a directory is listed is not defined.
	std::sort(Names.begin(), Names.end());
	EXPECT_EQ(Names, (TArray<FString>{TEXT("a.txt"), TEXT("b.TXT")}));

	Found.Reset();
	// A null extension means no filter, which leaves the three files.
	PlatformFile().FindFiles(Found, *Path(TEXT("")), nullptr);
	EXPECT_EQ(Found.Num(), 3);
}

TEST_F(PlatformFileTest, InvalidUtf16NamesBecomeQuestionMarks)
{
	// A low surrogate without its high half cannot be encoded, so one "?" takes its place. Names
	// that differ only in such units therefore lead to the same file.
	const FString File = Path(FString(TEXT("bad\xDC00name")));
	EXPECT_NE(std::unique_ptr<IFileHandle>(PlatformFile().OpenWrite(*File)), nullptr);
	EXPECT_TRUE(ExistsNative(TEXT("bad?name")));
	EXPECT_TRUE(PlatformFile().FileExists(*File));
}

// A pipe where a file is expected must not block the caller (the game thread).
TEST_F(PlatformFileTest, PipesAreRefusedWithoutBlocking)
{
	const std::string Fifo = Native(TEXT("pipe"));
	// The owner may read and write, so missing permission cannot be the reason for the refusals
	// below.
	ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
	// An ordinary open for reading would wait here until some process opened the other end.
	EXPECT_EQ(PlatformFile().OpenRead(*Path(TEXT("pipe"))), nullptr);
	EXPECT_EQ(PlatformFile().OpenWrite(*Path(TEXT("pipe")), false, false), nullptr);
	// On Linux a pipe opened for both reading and writing opens at once, so here only a check of
	// the file type can refuse it.
	EXPECT_EQ(PlatformFile().OpenWrite(*Path(TEXT("pipe")), true, true), nullptr);
}
