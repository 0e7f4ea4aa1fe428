// Downloads into a file: what reaches the file, what the event carries, resumes, files
// that are already complete, sizes beyond 32 bits, and answers that must not be written.
#include "WebComHttpTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace
{
	using EResume = EHTTPWebComFileDownloadResumeType;

	constexpr uint64_t GiB = 1ull << 30;
}

class DownloadToFileTest : public FWebComHttpTest
{
protected:
	// The single complete event of one download run to its end.
	const FCompleteCall& Download(const std::string& Path, EResume Action, const TCHAR* File = TEXT("dl.bin"))
	{
		Execute(CreateDownload(Url(Path), Action, File));
		EXPECT_TRUE(WaitUntilFinished());
		return OnlyComplete();
	}

	// A sparse file of Size bytes: no disk is spent on what it holds before its end.
	void MakeSparseFile(const FString& Relative, uint64_t Size) const
	{
		WriteNative(Relative, "");
		std::filesystem::resize_file(Native(Relative), Size);
	}

	std::string ReadNativeTail(const FString& Relative, uint64_t Offset, size_t Count) const
	{
		std::string Bytes(Count, '\0');
		const int File = ::open(Native(Relative).c_str(), O_RDONLY | O_CLOEXEC);
		const ssize_t Read = File >= 0 ? ::pread(File, Bytes.data(), Count, off_t(Offset)) : -1;
		if (File >= 0)
		{
			::close(File);
		}
		Bytes.resize(Read > 0 ? size_t(Read) : 0);
		return Bytes;
	}
};

TEST_F(DownloadToFileTest, TheBodyGoesToTheFileAndTheEventKeepsItsTextLines)
{
	Server.SetPage("/text", 200, "line one\r\nline two\r\n", {{"X-Served", "yes"}});
	WriteNative(TEXT("dl.bin"), "stale");
	const FCompleteCall& Complete = Download("/text", EResume::E_OVERWRITE);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), "line one\r\nline two\r\n");
	EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"line one", "line two"}));
	EXPECT_TRUE(Complete.byteData.IsEmpty());
	EXPECT_EQ(Complete.statusCode, 200);
	EXPECT_NE(Complete.header.Find(TEXT("X-Served: yes")), INDEX_NONE);
	EXPECT_EQ(Complete.requestID, TEXT("download"));
}

TEST_F(DownloadToFileTest, AResumedDownloadAsksForTheRestAndAppendsIt)
{
	Server.Handle("/resource", LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(1500)));
	WriteNative(TEXT("dl.bin"), SyntheticBytes(0, 1000));
	const FCompleteCall& Complete = Download("/resource", EResume::E_RESUME);
	ASSERT_EQ(Received().size(), 1u);
	EXPECT_EQ(Received()[0].Header("Range"), "bytes=1000-");
	EXPECT_EQ(Complete.statusCode, 206);
	EXPECT_TRUE(Complete.byteData.IsEmpty());
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), SyntheticBytes(0, 1500));
}

TEST_F(DownloadToFileTest, WithoutAResumeA200IsAppendedToWhatTheFileHolds)
{
	Server.SetPage("/whole", 200, "-body");
	const TArray<FhttpRequest> Requests = CreateDownload(Url("/whole"), EResume::E_NOT_OVERWRITE, TEXT("dl.bin"));
	ASSERT_EQ(Requests.Num(), 1);
	WriteNative(TEXT("dl.bin"), "head");
	Execute(Requests);
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_FALSE(Received()[0].HasHeader("Range"));
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), "head-body");
	EXPECT_EQ(OnlyComplete().statusCode, 200);
}

// The file's size against the total after "/" of "Content-Range", in 64 bits: equal or
// more means complete, and then nothing is written and the event carries no data.
TEST_F(DownloadToFileTest, AFileThatHoldsTheTotalIsAlreadyComplete)
{
	const struct
	{
		uint64_t FileSize;
		int Status;
		std::string ContentRange;
		std::string Body;
		bool bComplete;
	} Cases[] = {
		{1000, 416, "bytes */1000", "", true},
		{1000, 206, "bytes 0-9/1000", "0123456789", true},
		{3 * GiB + 1000, 416, "bytes */3221226472", "", true},
		// Totals whose low 32 bits are below the file's size: only a 64-bit comparison
		// sees that the file is far from complete.
		{10, 206, "bytes 10-19/4294967306", "0123456789", false},
		{3 * GiB, 206, "bytes 3221225472-3221225481/3221226472", "0123456789", false},
	};
	for (const auto& Case : Cases)
	{
		Recorder->Completes.clear();
		MakeSparseFile(TEXT("dl.bin"), Case.FileSize);
		Server.SetPage("/ranged", Case.Status, Case.Body, {{"Content-Range", Case.ContentRange}});
		const FCompleteCall& Complete = Download("/ranged", EResume::E_RESUME);
		EXPECT_EQ(Complete.statusCode, Case.Status);
		EXPECT_TRUE(Complete.byteData.IsEmpty());
		EXPECT_EQ(Complete.data.IsEmpty(), Case.bComplete) << Case.ContentRange;
		EXPECT_EQ(std::filesystem::file_size(Native(TEXT("dl.bin"))), Case.FileSize + (Case.bComplete ? 0 : Case.Body.size()))
			<< Case.ContentRange;
		if (!Case.bComplete)
		{
			EXPECT_EQ(ReadNativeTail(TEXT("dl.bin"), Case.FileSize, Case.Body.size()), Case.Body);
		}
	}
}

TEST_F(DownloadToFileTest, AResumeBeyondFourGibibytesReportsAndWritesIn64Bits)
{
	const uint64_t Total = 3 * GiB + 1000;
	Server.Handle("/big", LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(Total)));
	MakeSparseFile(TEXT("big.bin"), 3 * GiB);
	const FCompleteCall& Complete = Download("/big", EResume::E_RESUME, TEXT("big.bin"));
	EXPECT_EQ(Received()[0].Header("Range"), "bytes=3221225472-");
	EXPECT_EQ(Complete.statusCode, 206);
	EXPECT_EQ(std::filesystem::file_size(Native(TEXT("big.bin"))), Total);
	EXPECT_EQ(ReadNativeTail(TEXT("big.bin"), 3 * GiB, 1000), SyntheticBytes(3 * GiB, 1000));

	ASSERT_FALSE(Recorder->Downloads.empty());
	const FDownloadCall& Last = Recorder->Downloads.back();
	EXPECT_EQ(Last.size, float(Total) / 1048576.0f);
	EXPECT_EQ(Last.megaBytesReceived, float(Total) / 1048576.0f);
	EXPECT_EQ(Last.percentDownload, 100.0f);
	for (const FDownloadCall& Progress : Recorder->Downloads)
	{
		EXPECT_GE(Progress.megaBytesReceived, 3072.0f);
		EXPECT_GT(Progress.percentDownload, 99.99f);
	}
}

// Only a 2xx answer is written: an error page appended to a partial download would
// spoil it and every later resume. The event still carries the answer's lines.
TEST_F(DownloadToFileTest, ErrorAnswersAreNeverWrittenIntoTheFile)
{
	for (const int Status : {404, 500, 403})
	{
		Recorder->Completes.clear();
		WriteNative(TEXT("dl.bin"), "partial");
		Server.SetPage("/error", Status, "<html>\r\nnot here\r\n</html>");
		const FCompleteCall& Complete = Download("/error", EResume::E_RESUME);
		EXPECT_EQ(ReadNative(TEXT("dl.bin")), "partial") << Status;
		EXPECT_EQ(Complete.statusCode, Status);
		EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"<html>", "not here", "</html>"}));
		EXPECT_TRUE(Complete.byteData.IsEmpty());
	}
}

// A server that ignores the "Range" of a resume answers 200 with the whole resource:
// it replaces the part in the file instead of being appended after it.
TEST_F(DownloadToFileTest, AWholeAnswerToAResumeReplacesThePart)
{
	Server.Handle("/no-ranges", LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(3000), LoopbackAnswers::ERanges::Ignore));
	WriteNative(TEXT("dl.bin"), SyntheticBytes(0, 1200));
	const FCompleteCall& Complete = Download("/no-ranges", EResume::E_RESUME);
	EXPECT_EQ(Received()[0].Header("Range"), "bytes=1200-");
	EXPECT_EQ(Complete.statusCode, 200);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), SyntheticBytes(0, 3000));
}

// "*" after "/": the server does not know the total, so completeness cannot be judged
// and the body is written.
TEST_F(DownloadToFileTest, AnUnknownTotalWritesTheBody)
{
	Server.SetPage("/unknown-total", 206, "56789", {{"Content-Range", "bytes 5-9/*"}});
	WriteNative(TEXT("dl.bin"), "01234");
	const FCompleteCall& Complete = Download("/unknown-total", EResume::E_RESUME);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), "0123456789");
	EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"56789"}));
}

// The issue a resume must never turn into success: a server that answers the resume of
// a 1 MiB part of a 10 MiB resource with the whole resource as a 206. Appended, it would
// make an 11 MiB file; it is not written, and the download fails.
TEST_F(DownloadToFileTest, AResumeAnsweredWithTheWholeResourceAsAPartFails)
{
	constexpr uint64_t Size = 10 * 1048576;
	const std::string Part = SyntheticBytes(0, 1048576);
	Server.Handle("/lying", [](const FRecordedRequest& Request, FResponseWriter& Writer) {
		Writer.SendAnswer(Request, 206, {{"Content-Range", "bytes 0-10485759/10485760"}}, SyntheticBytes(0, Size));
	});
	WriteNative(TEXT("dl.bin"), Part);
	const FCompleteCall& Complete = Download("/lying", EResume::E_RESUME);
	EXPECT_EQ(Received()[0].Header("Range"), "bytes=1048576-");
	EXPECT_EQ(Complete.statusCode, 500);
	EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"No Response"}));
	EXPECT_TRUE(Complete.byteData.IsEmpty());
	EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == Part) << "the part in the file was changed";
}

// A successful answer is written only where it fits the file: a part right at the file's
// end, exactly as long as its span says, within its total; a whole answer in place of
// the file. Anything else fails the download and leaves the file as it was.
TEST_F(DownloadToFileTest, OnlyAnswersThatContinueTheFileAreWritten)
{
	const std::string Resource = SyntheticBytes(0, 1500);
	const struct
	{
		const char* Name;
		int Status;
		std::string ContentRange;
		std::string Body;
		// Empty: the download fails and the file keeps its 1000 bytes.
		std::optional<std::string> FileAfter;
	} Cases[] = {
		{"the whole resource as a part", 206, "bytes 0-1499/1500", Resource, std::nullopt},
		{"a part inside the file", 206, "bytes 500-1499/1500", Resource.substr(500), std::nullopt},
		{"a part past the file's end", 206, "bytes 1200-1499/1500", Resource.substr(1200), std::nullopt},
		{"a body shorter than its span", 206, "bytes 1000-1499/1500", Resource.substr(1000, 300), std::nullopt},
		{"a body longer than its span", 206, "bytes 1000-1299/1500", Resource.substr(1000), std::nullopt},
		{"a span past its total", 206, "bytes 1000-1599/1500", Resource.substr(1000) + std::string(100, 'x'), std::nullopt},
		{"an empty part", 206, "bytes 1000-1499/1500", "", std::nullopt},
		{"a part that names no span", 206, "", Resource.substr(1000), std::nullopt},
		{"a total smaller than the file", 206, "bytes */900", "", std::nullopt},
		{"a whole answer that names a part", 200, "bytes 1000-1499/1500", Resource.substr(1000), std::nullopt},
		{"the part at the file's end", 206, "bytes 1000-1499/1500", Resource.substr(1000), Resource},
		{"a shorter part at the file's end", 206, "bytes 1000-1199/1500", Resource.substr(1000, 200), Resource.substr(0, 1200)},
		{"a whole answer with its whole span", 200, "bytes 0-1499/1500", Resource, Resource},
		{"a whole answer with a range but no span", 200, "bytes */1500", Resource, Resource},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Recorder->Completes.clear();
		WriteNative(TEXT("dl.bin"), Resource.substr(0, 1000));
		FHeaderLines Headers;
		if (!Case.ContentRange.empty())
		{
			Headers.emplace_back("Content-Range", Case.ContentRange);
		}
		Server.SetPage("/answer", Case.Status, Case.Body, Headers);
		const FCompleteCall& Complete = Download("/answer", EResume::E_RESUME);
		EXPECT_TRUE(Complete.byteData.IsEmpty());
		if (Case.FileAfter)
		{
			EXPECT_EQ(Complete.statusCode, Case.Status);
			EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == *Case.FileAfter) << "the file is not what the answer continues it to";
		}
		else
		{
			EXPECT_EQ(Complete.statusCode, 500);
			EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"No Response"}));
			EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == Resource.substr(0, 1000)) << "the part in the file was changed";
		}
	}
}

// A download that resumed nothing asked for the whole resource; a 206 to it is written
// only when it is the resource's start.
TEST_F(DownloadToFileTest, APartialAnswerToAFreshDownloadMustStartTheResource)
{
	const std::string Resource = SyntheticBytes(0, 1500);
	Server.SetPage("/start", 206, Resource.substr(0, 500), {{"Content-Range", "bytes 0-499/1500"}});
	EXPECT_EQ(Download("/start", EResume::E_OVERWRITE).statusCode, 206);
	EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == Resource.substr(0, 500));

	Recorder->Completes.clear();
	Server.SetPage("/middle", 206, Resource.substr(500, 500), {{"Content-Range", "bytes 500-999/1500"}});
	EXPECT_EQ(Download("/middle", EResume::E_OVERWRITE).statusCode, 500);
	EXPECT_FALSE(ExistsNative(TEXT("dl.bin")));
}

// The file's place was taken by something that cannot be opened for writing: the bytes
// stay in the event, so nothing is lost silently.
TEST_F(DownloadToFileTest, BytesThatNoFileTookStayInTheEvent)
{
	Server.SetPage("/page", 200, "keep\r\nme");
	std::filesystem::create_directories(Native(TEXT("sub")));
	const TArray<FhttpRequest> Requests = CreateDownload(Url("/page"), EResume::E_OVERWRITE, TEXT("sub/dl.bin"));
	ASSERT_EQ(Requests.Num(), 1);
	std::filesystem::remove_all(Native(TEXT("sub")));
	WriteNative(TEXT("sub"), "a file where the directory was");
	Execute(Requests);
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_EQ(BytesOf(OnlyComplete().byteData), "keep\r\nme");
	EXPECT_EQ(Lines(OnlyComplete().data), (std::vector<std::string>{"keep", "me"}));
	EXPECT_EQ(OnlyComplete().statusCode, 200);
}

TEST_F(DownloadToFileTest, AFailedDownloadLeavesTheFileAsItWas)
{
	Server.Handle("/dropped", LoopbackAnswers::DropMidBody("never written", 100));
	WriteNative(TEXT("dl.bin"), "part");
	const FCompleteCall& Complete = Download("/dropped", EResume::E_RESUME);
	EXPECT_EQ(Complete.statusCode, 500);
	EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"No Response"}));
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), "part");
}
