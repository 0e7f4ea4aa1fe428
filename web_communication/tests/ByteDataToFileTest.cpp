// byteDataToFile and its worker: called by name as a Blueprint does and from C++; the
// files are read back with the standard library once the worker has got to a marker
// job queued after the jobs under test (jobs run in call order).
#include "Testing/GameThreadPump.h"
#include "WebComTestSupport.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	using EAction = EHTTPWebComFileBytesToFileActionType;

	// Makes the directory refuse changes to its entries, so no file in it can be deleted
	// while its files stay writable: without write permission for an ordinary user, with
	// the immutable attribute for the superuser. False when neither can be had here.
	bool SetEntriesLocked(const std::string& Directory, bool bLocked)
	{
		if (::geteuid() != 0)
		{
			return ::chmod(Directory.c_str(), bLocked ? 0555 : 0755) == 0;
		}
		const int Descriptor = ::open(Directory.c_str(), O_RDONLY | O_DIRECTORY);
		int Flags = 0;
		bool bDone = Descriptor >= 0 && ::ioctl(Descriptor, FS_IOC_GETFLAGS, &Flags) == 0;
		Flags = bLocked ? (Flags | FS_IMMUTABLE_FL) : (Flags & ~FS_IMMUTABLE_FL);
		bDone = bDone && ::ioctl(Descriptor, FS_IOC_SETFLAGS, &Flags) == 0;
		if (Descriptor >= 0)
		{
			::close(Descriptor);
		}
		return bDone;
	}

	class FByteDataToFileTest : public FProjectDirTest
	{
	protected:
		// Through the node's reflected entry, as a Blueprint calls it.
		void CallNode(EAction Action, const std::string& Bytes, const FString& RelativePath,
			EHTTPWebComFileUpload DirectoryType = EHTTPWebComFileUpload::E_gd)
		{
			FNodeCall(WebFunction(TEXT("byteDataToFile")))
				.Set(TEXT("fileAction"), Action)
				.Set(TEXT("byteData"), ArrayOf(Bytes))
				.Set(TEXT("DirectoryType"), DirectoryType)
				.Set(TEXT("filePath"), RelativePath)
				.Run();
		}

		// Queues a marker job and waits until the worker has written it: every job queued
		// before it has been handled by then.
		bool WaitForWorker()
		{
			const FString Marker = FString::Printf(TEXT("marker-%d"), MarkerCount++);
			UWebCommunicationBPLibrary::byteDataToFile(EAction::E_OVERWRITE, ArrayOf("x"), EHTTPWebComFileUpload::E_gd, Marker);
			return PumpUntil([&] { return ExistsNative(Marker); }, 10.0);
		}

		int MarkerCount = 0;
	};
}

TEST_F(FByteDataToFileTest, OverwriteReplacesAndNotOverwriteAppendsInCallOrder)
{
	WriteNative(TEXT("a.bin"), "older and longer contents");
	CallNode(EAction::E_OVERWRITE, "first", TEXT("a.bin"));
	CallNode(EAction::E_NOT_OVERWRITE, "+second", TEXT("a.bin"));
	CallNode(EAction::E_OVERWRITE, "one", TEXT("b.bin"));
	CallNode(EAction::E_OVERWRITE, "two", TEXT("b.bin"));
	// Many appends to one file come out in call order.
	std::string Expected;
	for (int Index = 0; Index < 200; ++Index)
	{
		const std::string Piece = std::to_string(Index) + ",";
		Expected += Piece;
		UWebCommunicationBPLibrary::byteDataToFile(EAction::E_NOT_OVERWRITE, ArrayOf(Piece), EHTTPWebComFileUpload::E_gd, TEXT("many.txt"));
	}
	ASSERT_TRUE(WaitForWorker());

	EXPECT_EQ(ReadNative(TEXT("a.bin")), "first+second");
	EXPECT_EQ(ReadNative(TEXT("b.bin")), "two");
	EXPECT_EQ(ReadNative(TEXT("many.txt")), Expected);
}

TEST_F(FByteDataToFileTest, JobsWithoutBytesOrPathOrAUsableFileAreDroppedAndLaterJobsStillRun)
{
	WriteNative(TEXT("kept.txt"), "kept");
	std::filesystem::create_directories(Native(TEXT("a directory")));
	CallNode(EAction::E_OVERWRITE, "", TEXT("kept.txt"));
	CallNode(EAction::E_OVERWRITE, "lost", TEXT(""));
	CallNode(EAction::E_OVERWRITE, "lost", TEXT("a directory"));
	CallNode(EAction::E_NOT_OVERWRITE, "written", TEXT("after.txt"));
	ASSERT_TRUE(WaitForWorker());

	EXPECT_EQ(ReadNative(TEXT("kept.txt")), "kept");
	EXPECT_TRUE(std::filesystem::is_directory(Native(TEXT("a directory"))));
	EXPECT_EQ(ReadNative(TEXT("after.txt")), "written");
}

TEST_F(FByteDataToFileTest, MissingDirectoriesAreCreatedForBothActions)
{
	CallNode(EAction::E_NOT_OVERWRITE, "appended", TEXT("new/deeper/a.bin"));
	CallNode(EAction::E_OVERWRITE, "replaced", TEXT("other/b.bin"));
	// An absolute path with E_ad.
	CallNode(EAction::E_OVERWRITE, "absolute", Path(TEXT("abs/c.bin")), EHTTPWebComFileUpload::E_ad);
	ASSERT_TRUE(WaitForWorker());

	EXPECT_EQ(ReadNative(TEXT("new/deeper/a.bin")), "appended");
	EXPECT_EQ(ReadNative(TEXT("other/b.bin")), "replaced");
	EXPECT_EQ(ReadNative(TEXT("abs/c.bin")), "absolute");
}

TEST_F(FByteDataToFileTest, OverwriteNeverAppendsWhereTheFileCannotBeDeleted)
{
	// Deleting the file fails while it can still be written: a delete-then-append would
	// add the new bytes to the old ones.
	WriteNative(TEXT("locked/a.bin"), "old contents");
	if (!SetEntriesLocked(Native(TEXT("locked")), true))
	{
		GTEST_SKIP() << "this file system cannot lock a directory's entries";
	}
	CallNode(EAction::E_OVERWRITE, "new", TEXT("locked/a.bin"));
	const bool bWorkerDone = WaitForWorker();
	SetEntriesLocked(Native(TEXT("locked")), false);
	ASSERT_TRUE(bWorkerDone);

	EXPECT_EQ(ReadNative(TEXT("locked/a.bin")), "new");
}

TEST_F(FByteDataToFileTest, ReadOnlyFilesAreLeftAlone)
{
	WriteNative(TEXT("ro.bin"), "protected");
	ASSERT_EQ(::chmod(Native(TEXT("ro.bin")).c_str(), 0444), 0);
	CallNode(EAction::E_OVERWRITE, "x", TEXT("ro.bin"));
	CallNode(EAction::E_NOT_OVERWRITE, "y", TEXT("ro.bin"));
	ASSERT_TRUE(WaitForWorker());

	EXPECT_EQ(ReadNative(TEXT("ro.bin")), "protected");
}
