// The ranged low-memory download against the loopback server: the "Range" sequence,
// the exact file, resumes, answers that end the chain, dropped connections, progress
// and cancel. Every chain must end in exactly one event under the caller's id.
#include "WebComHttpTestSupport.h"

#include <atomic>
#include <filesystem>
#include <optional>

namespace
{
	using EResume = EHTTPWebComFileDownloadResumeType;
	using namespace LoopbackAnswers;

	constexpr double MiB = 1048576.0;
	const FString ChainId = TEXT("chain");

	// The "Content-Range" of one span of a resource, as a server writes it.
	std::string SpanOf(uint64_t First, uint64_t Last, const std::string& Total)
	{
		return "bytes " + std::to_string(First) + "-" + std::to_string(Last) + "/" + Total;
	}
}

class RangedDownloadTest : public FWebComHttpTest
{
protected:
	TArray<FhttpRequest> CreateLowRam(const std::string& Path, EResume Action, int32 ChunkSize, const FString& Id = ChainId)
	{
		return FNodeCall(WebFunction(TEXT("CreateHttpRequestGETLowRamDownload")))
			.Set(TEXT("url"), Url(Path))
			.Set(TEXT("header"), FHeaderMap{{TEXT("X-Chain"), TEXT("kept")}})
			.Set(TEXT("ActionIfFileExists"), Action)
			.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd)
			.Set(TEXT("filePathWithFileName"), FString(TEXT("dl.bin")))
			.Set(TEXT("FileSizeStepsInBytes"), ChunkSize)
			.Set(TEXT("optionalRequestID"), Id)
			.Run()
			.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
	}

	// Runs a chain to its one final event; the later requests of a chain are not
	// executed by the test, so their end is the event, and nothing may follow it.
	const FCompleteCall& RunChain(const std::string& Path, EResume Action, int32 ChunkSize)
	{
		Execute(CreateLowRam(Path, Action, ChunkSize));
		EXPECT_TRUE(WaitForCompletes(1, 60.0));
		EXPECT_TRUE(WaitUntilFinished());
		const size_t RequestCount = Received().size();
		EXPECT_FALSE(PumpUntil([&] { return Received().size() > RequestCount || Recorder->Completes.size() > 1; }, 0.2))
			<< "the chain went on after its final event";
		return OnlyComplete();
	}

	std::vector<std::string> Ranges() const
	{
		std::vector<std::string> Values;
		for (const FRecordedRequest& Request : Received())
		{
			Values.push_back(Request.Header("Range"));
		}
		return Values;
	}

	static void ExpectNoResponse(const FCompleteCall& Complete)
	{
		EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"No Response"}));
		EXPECT_EQ(Complete.statusCode, 500);
		EXPECT_EQ(Complete.requestID, ChainId);
	}
};

TEST_F(RangedDownloadTest, TwelveBytesInChunksOfFourComeAsOneDownload)
{
	Server.Handle("/twelve", Ranged(SyntheticResource(12)));
	const FCompleteCall& Complete = RunChain("/twelve", EResume::E_OVERWRITE, 4);

	EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-0", "bytes=0-4", "bytes=5-9", "bytes=10-"}));
	for (const FRecordedRequest& Request : Received())
	{
		EXPECT_EQ(Request.Path(), "/twelve");
		EXPECT_EQ(Request.Header("X-Chain"), "kept") << "every request carries the chain's headers";
	}
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), SyntheticBytes(0, 12));
	EXPECT_EQ(Complete.statusCode, 206);
	EXPECT_TRUE(Complete.data.IsEmpty());
	EXPECT_TRUE(Complete.byteData.IsEmpty());
	EXPECT_NE(Complete.header.Find(TEXT("Content-Range: bytes 10-11/12")), INDEX_NONE);
	EXPECT_EQ(Complete.requestID, ChainId);

	// Progress of every request, against the whole resource once the probe told its size.
	ASSERT_FALSE(Recorder->Downloads.empty());
	for (const FDownloadCall& Progress : Recorder->Downloads)
	{
		EXPECT_EQ(Progress.requestID, ChainId);
	}
	const FDownloadCall& Last = Recorder->Downloads.back();
	EXPECT_EQ(Last.size, float(12 / MiB));
	EXPECT_EQ(Last.megaBytesReceived, float(12 / MiB));
	EXPECT_EQ(Last.percentDownload, 100.0f);
	EXPECT_TRUE(Recorder->FileInfos.empty());
}

// Resources of several MiB in chunks of odd sizes, one smaller than a chunk: every chunk
// asks for the bytes right after the last one, and the file is the resource exactly.
TEST_F(RangedDownloadTest, LargeResourcesArriveWholeWhateverTheChunkSize)
{
	struct FCase
	{
		uint64_t Size;
		int32 ChunkSize;
	};
	for (const FCase Case : {FCase{3 * 1048576 + 17, 999983}, FCase{5 * 1048576 + 1, 1048575}, FCase{100, 4096}})
	{
		SCOPED_TRACE(testing::Message() << Case.Size << " bytes in chunks of " << Case.ChunkSize);
		Server.Handle("/big" + std::to_string(Case.Size), Ranged(SyntheticResource(Case.Size)));
		const size_t Before = Received().size();
		Recorder->Completes.clear();
		const FCompleteCall& Complete = RunChain("/big" + std::to_string(Case.Size), EResume::E_OVERWRITE, Case.ChunkSize);
		EXPECT_EQ(Complete.statusCode, 206);
		EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == SyntheticBytes(0, Case.Size)) << "the file is not the resource";

		std::vector<std::string> Expected{"bytes=0-0"};
		const uint64_t Step = uint64_t(Case.ChunkSize) + 1;
		for (uint64_t Start = 0; Start < Case.Size; Start += Step)
		{
			const uint64_t ChainTotal = std::max<uint64_t>(Case.Size, uint64_t(Case.ChunkSize));
			Expected.push_back(ChainTotal < Start + Case.ChunkSize ? "bytes=" + std::to_string(Start) + "-"
																	: "bytes=" + std::to_string(Start) + "-" + std::to_string(Start + Case.ChunkSize));
		}
		const std::vector<std::string> All = Ranges();
		EXPECT_EQ(std::vector<std::string>(All.begin() + Before, All.end()), Expected);
	}
}

TEST_F(RangedDownloadTest, AResumedChainStartsAtTheFilesEnd)
{
	Server.Handle("/twelve", Ranged(SyntheticResource(12)));
	WriteNative(TEXT("dl.bin"), SyntheticBytes(0, 5));
	EXPECT_EQ(RunChain("/twelve", EResume::E_RESUME, 4).statusCode, 206);
	EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-0", "bytes=5-9", "bytes=10-"}));
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), SyntheticBytes(0, 12));
}

// The probe's answer alone ends these chains, and nothing is written. Only a file that
// already holds the resource makes that a complete download; a server that ignores
// ranges, an unknown total or no chunk length leave the file short of the resource,
// and the chain fails.
TEST_F(RangedDownloadTest, TheProbeEndsChainsThatHaveNothingToFetch)
{
	Server.Handle("/twelve", Ranged(SyntheticResource(12)));
	Server.Handle("/ignoring", Ranged(SyntheticResource(12), ERanges::Ignore));
	Server.Handle("/unknown-total", [](const FRecordedRequest& Request, FResponseWriter& Writer) {
		Writer.SendAnswer(Request, 206, {{"Content-Range", "bytes 0-0/*"}}, SyntheticBytes(0, 1));
	});
	Server.Handle("/shorter", Ranged(SyntheticResource(8)));
	struct FCase
	{
		const char* Name;
		std::string Path;
		EResume Action;
		int32 ChunkSize;
		int32 Status;
		std::optional<std::string> FileBefore;
	};
	const std::string Complete = SyntheticBytes(0, 12);
	for (const FCase& Case : {FCase{"already complete", "/twelve", EResume::E_RESUME, 4, 206, Complete},
			 FCase{"already complete, chunk size 0", "/twelve", EResume::E_RESUME, 0, 206, Complete},
			 FCase{"a file longer than the resource", "/shorter", EResume::E_RESUME, 4, 500, Complete},
			 FCase{"chunk size 0", "/twelve", EResume::E_OVERWRITE, 0, 500, std::nullopt},
			 FCase{"server ignores ranges", "/ignoring", EResume::E_OVERWRITE, 4, 500, std::nullopt},
			 FCase{"total of *", "/unknown-total", EResume::E_OVERWRITE, 4, 500, std::nullopt}})
	{
		SCOPED_TRACE(Case.Name);
		std::filesystem::remove(Native(TEXT("dl.bin")));
		if (Case.FileBefore)
		{
			WriteNative(TEXT("dl.bin"), *Case.FileBefore);
		}
		const size_t Before = Received().size();
		Recorder->Completes.clear();
		const FCompleteCall& Done = RunChain(Case.Path, Case.Action, Case.ChunkSize);
		if (Case.Status == 500)
		{
			ExpectNoResponse(Done);
		}
		else
		{
			EXPECT_EQ(Done.statusCode, Case.Status);
			EXPECT_TRUE(Done.data.IsEmpty());
		}
		EXPECT_TRUE(Done.byteData.IsEmpty());
		EXPECT_EQ(Received().size(), Before + 1) << "only the probe";
		EXPECT_EQ(Received().back().Header("Range"), "bytes=0-0");
		EXPECT_EQ(ExistsNative(TEXT("dl.bin")), Case.FileBefore.has_value());
		if (Case.FileBefore)
		{
			EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == *Case.FileBefore) << "the file was changed";
		}
	}
}

// An answer to a chunk request that is not exactly the next bytes of the resource is
// never written and never loops. A successful one fails the chain, since the file is
// short of the resource; an error status ends it with that status.
TEST_F(RangedDownloadTest, AnswersThatAreNoChunkEndTheChain)
{
	struct FCase
	{
		const char* Name;
		int Status;
		std::string ContentRange;
		std::string Body;
	};
	const std::string Five = SyntheticBytes(0, 5);
	for (const FCase& Case : {FCase{"an empty 206", 206, SpanOf(0, 4, "12"), ""}, FCase{"a 416", 416, "bytes */12", ""},
			 FCase{"an error page with a range", 500, SpanOf(0, 4, "12"), "oops!"},
			 FCase{"a wrong start", 206, SpanOf(3, 7, "12"), SyntheticBytes(3, 5)},
			 FCase{"a total that changed", 206, SpanOf(0, 4, "100"), Five},
			 FCase{"a total that shrank", 206, SpanOf(0, 4, "5"), Five},
			 FCase{"more bytes than the range names", 206, SpanOf(0, 4, "12"), Five + "x"},
			 FCase{"a negative total", 206, SpanOf(0, 4, "-12"), Five},
			 FCase{"an enormous total", 206, SpanOf(0, 4, "99999999999999999999999"), Five},
			 FCase{"a range past the total", 206, SpanOf(10, 14, "12"), Five},
			 FCase{"a malformed range", 206, "bytes 0-x/12", Five},
			 FCase{"a whole answer", 200, "", SyntheticBytes(0, 12)},
			 FCase{"a whole answer with a range", 200, SpanOf(0, 4, "12"), Five}})
	{
		SCOPED_TRACE(Case.Name);
		const std::string Path = std::string("/case-") + std::to_string(Received().size());
		const FRequestHandler Honest = Ranged(SyntheticResource(12));
		Server.Handle(Path, [&, Honest](const FRecordedRequest& Request, FResponseWriter& Writer) {
			if (Request.Header("Range") == "bytes=0-0")
			{
				Honest(Request, Writer);
				return;
			}
			FHeaderLines Headers;
			if (!Case.ContentRange.empty())
			{
				Headers.emplace_back("Content-Range", Case.ContentRange);
			}
			Writer.SendAnswer(Request, Case.Status, Headers, Case.Body);
		});
		std::filesystem::remove(Native(TEXT("dl.bin")));
		const size_t Before = Received().size();
		Recorder->Completes.clear();
		const FCompleteCall& Done = RunChain(Path, EResume::E_OVERWRITE, 4);
		if (Case.Status / 100 == 2)
		{
			ExpectNoResponse(Done);
		}
		else
		{
			EXPECT_EQ(Done.statusCode, Case.Status);
			EXPECT_EQ(Done.requestID, ChainId);
		}
		EXPECT_EQ(Received().size(), Before + 2) << "the probe and the one chunk request";
		EXPECT_FALSE(ExistsNative(TEXT("dl.bin")) && !ReadNative(TEXT("dl.bin")).empty()) << "nothing of the answer is in the file";
	}
}

// The lying server against a resumed chain: a 1 MiB part of a 10 MiB resource,
// every chunk request answered with the whole resource as a 206. Nothing is written and
// the chain fails; it never reports the 1 MiB file as complete.
TEST_F(RangedDownloadTest, AChainAnsweredWithTheWholeResourceAsAPartFails)
{
	constexpr uint64_t Size = 10 * 1048576;
	const std::string Part = SyntheticBytes(0, 1048576);
	const FRequestHandler Honest = Ranged(SyntheticResource(Size));
	Server.Handle("/lying", [Honest](const FRecordedRequest& Request, FResponseWriter& Writer) {
		if (Request.Header("Range") == "bytes=0-0")
		{
			Honest(Request, Writer);
			return;
		}
		Writer.SendAnswer(Request, 206, {{"Content-Range", "bytes 0-10485759/10485760"}}, SyntheticBytes(0, Size));
	});
	WriteNative(TEXT("dl.bin"), Part);
	ExpectNoResponse(RunChain("/lying", EResume::E_RESUME, 1048575));
	EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-0", "bytes=1048576-2097151"}));
	EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == Part) << "the part in the file was changed";
}

// A resource smaller than the chunk: the chain still holds every chunk to the total of
// the probe, so a shrunken resource cannot pass for a complete one.
TEST_F(RangedDownloadTest, AChunkMustNameTheTotalOfTheProbeAlsoBelowTheChunkSize)
{
	const FRequestHandler Probe = Ranged(SyntheticResource(100));
	const FRequestHandler Shrunk = Ranged(SyntheticResource(60));
	Server.Handle("/shrinking", [Probe, Shrunk](const FRecordedRequest& Request, FResponseWriter& Writer) {
		(Request.Header("Range") == "bytes=0-0" ? Probe : Shrunk)(Request, Writer);
	});
	ExpectNoResponse(RunChain("/shrinking", EResume::E_OVERWRITE, 4096));
	EXPECT_EQ(Ranges(), (std::vector<std::string>{"bytes=0-0", "bytes=0-4096"}));
	EXPECT_FALSE(ExistsNative(TEXT("dl.bin")) && !ReadNative(TEXT("dl.bin")).empty());
}

// A connection that drops in the middle of a chunk fails the chain and keeps none of
// that chunk; a new chain with E_RESUME then completes the file byte for byte.
TEST_F(RangedDownloadTest, ADroppedChunkIsResumedToTheSameFile)
{
	const std::string Source = SyntheticBytes(0, 300000);
	WriteNative(TEXT("source.bin"), Source);
	const FRequestHandler Honest = Ranged(FileResource(Native(TEXT("source.bin"))));
	std::atomic<bool> bDropSecondChunk{true};
	Server.Handle("/flaky", [&, Honest](const FRecordedRequest& Request, FResponseWriter& Writer) {
		if (bDropSecondChunk && Request.Header("Range") == "bytes=65536-131071")
		{
			Writer.SendHead(206, {{"Content-Range", SpanOf(65536, 131071, "300000")}, {"Content-Length", "65536"}});
			Writer.Send(Source.substr(65536, 1000));
			Writer.Close();
			return;
		}
		Honest(Request, Writer);
	});

	ExpectNoResponse(RunChain("/flaky", EResume::E_OVERWRITE, 65535));
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), Source.substr(0, 65536)) << "only the whole first chunk";

	bDropSecondChunk = false;
	Recorder->Completes.clear();
	EXPECT_EQ(RunChain("/flaky", EResume::E_RESUME, 65535).statusCode, 206);
	EXPECT_EQ(Received()[4].Header("Range"), "bytes=65536-131071");
	EXPECT_TRUE(ReadNative(TEXT("dl.bin")) == Source) << "the resumed file differs from the source";
}

// A cancel stops the chain at its current request through the failure event: no
// further request, and the file keeps the chunks written before.
TEST_F(RangedDownloadTest, CancelStopsTheChainAtItsCurrentRequest)
{
	const std::shared_ptr<FServerGate> Gate = Server.MakeGate();
	const FRequestHandler Honest = Ranged(SyntheticResource(65536));
	Server.Handle("/held", [&, Honest](const FRecordedRequest& Request, FResponseWriter& Writer) {
		if (Request.Header("Range") != "bytes=16384-32767")
		{
			Honest(Request, Writer);
			return;
		}
		Writer.SendHead(206, {{"Content-Range", SpanOf(16384, 32767, "65536")}, {"Content-Length", "16384"}});
		for (int Piece = 0; Piece < 4 && (Piece == 0 || Gate->Pass()); ++Piece)
		{
			Writer.Send(SyntheticBytes(16384 + Piece * 4096, 4096));
		}
	});
	Execute(CreateLowRam("/held", EResume::E_OVERWRITE, 16383));
	ASSERT_TRUE(PumpUntil([&] { return !Recorder->Downloads.empty() && Recorder->Downloads.back().megaBytesReceived >= float(20480 / MiB); }));
	const FDownloadCall Held = Recorder->Downloads.back();
	EXPECT_EQ(Held.size, float(65536 / MiB));
	EXPECT_EQ(Held.percentDownload, float(20480.0 / 65536.0 * 100.0));
	Cancel(ChainId);
	Gate->Release();
	ASSERT_TRUE(WaitForCompletes(1));
	Gate->Open();
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_FALSE(PumpUntil([&] { return Received().size() > 3 || Recorder->Completes.size() > 1; }, 0.2));

	ExpectNoResponse(OnlyComplete());
	EXPECT_EQ(Received().size(), 3u);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), SyntheticBytes(0, 16384));
	EXPECT_FALSE(WebLibraryDefaults()->CancelledRequestIds.Contains(ChainId));
}

// The chain never ends in silence: when the file cannot be opened for a chunk (here a
// directory has taken its name since the probe), the failure event ends it.
TEST_F(RangedDownloadTest, AFileThatCannotBeOpenedForAChunkEndsTheChainWithTheFailureEvent)
{
	const std::shared_ptr<FServerGate> Gate = Server.MakeGate();
	const FRequestHandler Honest = Ranged(SyntheticResource(12));
	Server.Handle("/blocked", [&, Honest](const FRecordedRequest& Request, FResponseWriter& Writer) {
		if (Request.Header("Range") == "bytes=0-0" || Gate->Pass())
		{
			Honest(Request, Writer);
		}
	});
	Execute(CreateLowRam("/blocked", EResume::E_OVERWRITE, 4));
	ASSERT_TRUE(PumpUntil([&] { return Received().size() >= 2; }));
	std::filesystem::create_directory(Native(TEXT("dl.bin")));
	Gate->Open();
	ASSERT_TRUE(WaitForCompletes(1));
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_FALSE(PumpUntil([&] { return Received().size() > 2 || Recorder->Completes.size() > 1; }, 0.2));
	ExpectNoResponse(OnlyComplete());
}
