/*
 * Checks the file manager's archives and file operations against a real directory. The helpers
 * open a reader or writer and move bytes through Serialize, while the fixture prepares files and
 * inspects the results separately. An archive's lifetime matters here: what was written is
 * inspected only after Close or after the owning pointer is gone. A refused open shows up as a
 * null archive, whereas a failed read or write is recorded in the archive and reported by IsError
 * and Close.
 */
#include "FileTestFixture.h"

#include "HAL/FileManager.h"

#include <memory>
#include <unistd.h>

namespace
{
	// The manager hands out a raw pointer that the caller must delete. The unique_ptr does that
	// and still lets a test compare a refused open with null.
	std::unique_ptr<FArchive> Reader(const FString& Filename, uint32 Flags = FILEREAD_None)
	{
		return std::unique_ptr<FArchive>(IFileManager::Get().CreateFileReader(*Filename, Flags));
	}

	std::unique_ptr<FArchive> Writer(const FString& Filename, uint32 Flags = FILEWRITE_None)
	{
		return std::unique_ptr<FArchive>(IFileManager::Get().CreateFileWriter(*Filename, Flags));
	}

	// Bytes is taken by value because Serialize gets a mutable pointer, the same one it fills when
	// loading.
	void Write(FArchive& Archive, std::string Bytes)
	{
		Archive.Serialize(Bytes.data(), int64(Bytes.size()));
	}

	std::string Read(FArchive& Archive, int64 Length)
	{
		// The filler makes bytes that Serialize did not touch stand out from real data and from
		// zeros.
		std::string Bytes(size_t(Length), '#');
		Archive.Serialize(Bytes.data(), Length);
		return Bytes;
	}
}

class FileManagerTest : public FFileTest
{
};

TEST_F(FileManagerTest, FlagValuesAreTheEngines)
{
	// These are single bits meant to be combined. 0x04 occurs among both the read and the write
	// flags with different names, so the two sets must not be mixed.
	EXPECT_EQ(FILEWRITE_NoFail, 0x01);
	EXPECT_EQ(FILEWRITE_NoReplaceExisting, 0x02);
	EXPECT_EQ(FILEWRITE_EvenIfReadOnly, 0x04);
	EXPECT_EQ(FILEWRITE_Append, 0x08);
	EXPECT_EQ(FILEWRITE_AllowRead, 0x10);
	EXPECT_EQ(FILEREAD_AllowWrite, 0x04);
}

TEST_F(FileManagerTest, WritersCreateMissingParentsWithAndWithoutAppend)
{
	for (const uint32 Flags : {uint32(FILEWRITE_None), uint32(FILEWRITE_Append)})
	{
		// The flag value goes into the name, giving chain0 and chain8, so the second round cannot
		// reuse directories made by the first.
		const FString Relative = FString::Printf(TEXT("chain%u/of/dirs/file"), Flags);
		const std::unique_ptr<FArchive> Archive = Writer(Path(Relative), Flags);
		ASSERT_NE(Archive, nullptr) << Flags;
		EXPECT_TRUE(Archive->IsSaving());
		EXPECT_FALSE(Archive->IsLoading());
		Write(*Archive, "data");
		EXPECT_TRUE(Archive->Close());
		EXPECT_EQ(ReadNative(Relative), "data");
	}
}

TEST_F(FileManagerTest, AppendKeepsTheFileAndPlainWriteReplacesIt)
{
	WriteNative(TEXT("file"), "start");
	{
		// The inner block destroys the archive, and so finishes the file, before the contents are
		// compared.
		const std::unique_ptr<FArchive> Appender = Writer(Path(TEXT("file")), FILEWRITE_Append);
		ASSERT_NE(Appender, nullptr);
		EXPECT_EQ(Appender->TotalSize(), 5);
		// Moving to the end explicitly keeps the test independent of where an appending archive
		// starts; 5 old bytes and 5 new ones then put the position at 10.
		Appender->Seek(Appender->TotalSize());
		Write(*Appender, "+more");
		EXPECT_EQ(Appender->Tell(), 10);
	}
	EXPECT_EQ(ReadNative(TEXT("file")), "start+more");

	// Appending nothing creates a missing file empty and leaves an existing one alone.
	EXPECT_NE(Writer(Path(TEXT("file")), FILEWRITE_Append), nullptr);
	EXPECT_NE(Writer(Path(TEXT("fresh")), FILEWRITE_Append), nullptr);
	EXPECT_EQ(ReadNative(TEXT("file")), "start+more");
	EXPECT_TRUE(ExistsNative(TEXT("fresh")));

	// Opening without the append flag is enough to empty the file, even though nothing is written.
	EXPECT_NE(Writer(Path(TEXT("file"))), nullptr);
	EXPECT_EQ(ReadNative(TEXT("file")), "");
}

TEST_F(FileManagerTest, WriterFlagsGuardExistingAndReadOnlyFiles)
{
	WriteNative(TEXT("file"), "keep");
	EXPECT_EQ(Writer(Path(TEXT("file")), FILEWRITE_NoReplaceExisting), nullptr);

	PlatformFile().SetReadOnly(*Path(TEXT("file")), true);
	EXPECT_EQ(Writer(Path(TEXT("file"))), nullptr);
	// The refusal has to come before any truncation, or the old contents would be lost although no
	// archive was returned.
	EXPECT_EQ(ReadNative(TEXT("file")), "keep");

	const std::unique_ptr<FArchive> Forced = Writer(Path(TEXT("file")), FILEWRITE_EvenIfReadOnly);
	ASSERT_NE(Forced, nullptr);
	Write(*Forced, "new");
	EXPECT_TRUE(Forced->Close());
	EXPECT_EQ(ReadNative(TEXT("file")), "new");
}

TEST_F(FileManagerTest, ArchivesAreNullWhereNoFileCanBe)
{
	WriteNative(TEXT("file"), "x");
	std::filesystem::create_directory(Native(TEXT("dir")));

	EXPECT_EQ(Reader(Path(TEXT("missing"))), nullptr);
	EXPECT_EQ(Reader(Path(TEXT("dir"))), nullptr);
	EXPECT_EQ(Reader(FString()), nullptr);
	EXPECT_EQ(Writer(Path(TEXT("dir"))), nullptr);
	// The parent here is a regular file, so creating missing directories cannot help, and that
	// file must survive the attempt.
	EXPECT_EQ(Writer(Path(TEXT("file/below"))), nullptr);
	EXPECT_EQ(Writer(FString()), nullptr);
	EXPECT_EQ(ReadNative(TEXT("file")), "x");
}

TEST_F(FileManagerTest, CloseReportsAnErrorRecordedWhileWriting)
{
	if (::access("/dev/full", W_OK) != 0)
	{
		GTEST_SKIP() << "/dev/full is needed to make writes fail";
	}
	const std::unique_ptr<FArchive> Archive = Writer(TEXT("/dev/full"));
	ASSERT_NE(Archive, nullptr);
	EXPECT_FALSE(Archive->IsError());
	Write(*Archive, "no space");
	// The error is expected right after a write of 8 bytes, so a writer that held small writes
	// back until Close would fail here.
	EXPECT_TRUE(Archive->IsError());
	EXPECT_FALSE(Archive->Close());
}

TEST_F(FileManagerTest, ReaderReadsAnywhereAndRecordsReadingPastTheEnd)
{
	// The size is 204,805 bytes, and the letters repeat every 23 bytes. 23 shares no factor with a
	// power of two, so data taken from a block off by 1024 or 65536 bytes would not match.
	std::string Contents(200 * 1024 + 5, '\0');
	for (size_t Index = 0; Index < Contents.size(); ++Index)
	{
		Contents[Index] = char('a' + Index % 23);
	}
	WriteNative(TEXT("file"), Contents);

	const std::unique_ptr<FArchive> Archive = Reader(Path(TEXT("file")));
	ASSERT_NE(Archive, nullptr);
	EXPECT_TRUE(Archive->IsLoading());
	EXPECT_EQ(Archive->TotalSize(), int64(Contents.size()));

	// Small reads, reads that straddle the read-ahead, large direct reads, and seeks back.
	struct FPiece { int64 Position; int64 Length; };
	// The last piece ends exactly at the end of the file, which the AtEnd check after the loop
	// relies on.
	const FPiece Pieces[] = {{0, 1024}, {1024, 1}, {65530, 20}, {3, 150000}, {10, 5}, {int64(Contents.size()) - 5, 5}};
	for (const FPiece& Piece : Pieces)
	{
		Archive->Seek(Piece.Position);
		EXPECT_EQ(Read(*Archive, Piece.Length), Contents.substr(size_t(Piece.Position), size_t(Piece.Length))) << Piece.Position;
		EXPECT_EQ(Archive->Tell(), Piece.Position + Piece.Length);
	}
	EXPECT_TRUE(Archive->AtEnd());
	EXPECT_FALSE(Archive->IsError());

	Archive->Seek(int64(Contents.size()) - 2);
	// Two of the four bytes exist, yet all four come back as zero: a read that does not fit
	// delivers no partial data.
	EXPECT_EQ(Read(*Archive, 4), std::string(4, '\0'));
	EXPECT_TRUE(Archive->IsError());
	EXPECT_FALSE(Archive->Close());
}

TEST_F(FileManagerTest, FileOperations)
{
	WriteNative(TEXT("file"), "abc");
	IFileManager& Manager = IFileManager::Get();

	EXPECT_EQ(Manager.FileSize(*Path(TEXT("file"))), 3);
	EXPECT_EQ(Manager.FileSize(*Path(TEXT("missing"))), -1);
	// A missing file has the minimum date as its time stamp, not an error of its own.
	EXPECT_EQ(Manager.GetTimeStamp(*Path(TEXT("missing"))).GetTicks(), 0);

	EXPECT_TRUE(Manager.MakeDirectory(*Path(TEXT("tree/of/dirs")), true));
	// Without the second argument only the last directory is made, so a missing parent is a
	// failure.
	EXPECT_FALSE(Manager.MakeDirectory(*Path(TEXT("other/dirs"))));
	EXPECT_TRUE(Manager.DirectoryExists(*Path(TEXT("tree/of"))));

	// Move makes the destination's directory and replaces by default.
	WriteNative(TEXT("target"), "old");
	// The destination comes first and the source second; the final false forbids replacing.
	EXPECT_FALSE(Manager.Move(*Path(TEXT("target")), *Path(TEXT("file")), false));
	EXPECT_TRUE(Manager.Move(*Path(TEXT("target")), *Path(TEXT("file"))));
	EXPECT_EQ(ReadNative(TEXT("target")), "abc");
	EXPECT_TRUE(Manager.Move(*Path(TEXT("new/dir/moved")), *Path(TEXT("target"))));
	EXPECT_EQ(ReadNative(TEXT("new/dir/moved")), "abc");

	// Delete honours the read-only flag unless told otherwise.
	PlatformFile().SetReadOnly(*Path(TEXT("new/dir/moved")), true);
	EXPECT_FALSE(Manager.Delete(*Path(TEXT("new/dir/moved"))));
	EXPECT_TRUE(Manager.Delete(*Path(TEXT("new/dir/moved")), false, true));
	EXPECT_FALSE(ExistsNative(TEXT("new/dir/moved")));
	// Deleting a missing file counts as success unless the second argument demands that it exist.
	EXPECT_TRUE(Manager.Delete(*Path(TEXT("missing"))));
	EXPECT_FALSE(Manager.Delete(*Path(TEXT("missing")), true));

	// The tree still has directories inside, so it goes only when the third argument asks for the
	// whole tree.
	EXPECT_FALSE(Manager.DeleteDirectory(*Path(TEXT("tree"))));
	EXPECT_FALSE(Manager.DeleteDirectory(*Path(TEXT("absent")), true));
	EXPECT_TRUE(Manager.DeleteDirectory(*Path(TEXT("tree")), true, true));
	EXPECT_FALSE(ExistsNative(TEXT("tree")));
}
