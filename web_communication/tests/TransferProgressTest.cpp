// Download progress events and cancellation by request id, with the server holding its
// answer on a gate so that every step happens at a known place of the transfer.
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "WebComHttpTestSupport.h"

#include <chrono>

namespace
{
	constexpr float MiB = 1048576.0f;
}

class TransferProgressTest : public FWebComHttpTest
{
protected:
	void SetUp() override
	{
		Gate = Server.MakeGate();
		Server.Handle("/pieces", LoopbackAnswers::InPieces({std::string(1024, 'a'), std::string(3072, 'b')}, Gate));
	}
	void TearDown() override { Gate->Open(); }

	// Pumps until the last progress event shows Bytes received: a piece may reach the
	// client in more than one read.
	bool WaitForReceived(float Bytes)
	{
		return PumpUntil([&] { return !Recorder->Downloads.empty() && Recorder->Downloads.back().megaBytesReceived >= Bytes / MiB; });
	}

	std::shared_ptr<FServerGate> Gate;
};

TEST_F(TransferProgressTest, ProgressReportsSizesAndPercentagesOfTheDeclaredLength)
{
	Execute(CreateGET(Url("/pieces"), {}, TEXT("progress")));
	ASSERT_TRUE(WaitForReceived(1024));
	const FDownloadCall First = Recorder->Downloads.back();
	EXPECT_EQ(First.size, 4096.0f / MiB);
	EXPECT_EQ(First.megaBytesReceived, 1024.0f / MiB);
	EXPECT_EQ(First.percentDownload, 25.0f);
	EXPECT_EQ(First.megaBit, 0.0f) << "no speed before a second has passed";
	EXPECT_EQ(First.requestID, TEXT("progress"));
	EXPECT_TRUE(Recorder->Completes.empty());

	Gate->Release();
	ASSERT_TRUE(WaitForCompletes(1));
	const FDownloadCall& Last = Recorder->Downloads.back();
	EXPECT_EQ(Last.megaBytesReceived, 4096.0f / MiB);
	EXPECT_EQ(Last.percentDownload, 100.0f);
	EXPECT_EQ(OnlyComplete().statusCode, 200);
}

TEST_F(TransferProgressTest, FormPostsReportDownloadProgressToo)
{
	Execute(CreatePOST(Url("/pieces"), {}, {{TEXT("a"), TEXT("1")}}, TEXT("post-progress")));
	ASSERT_TRUE(WaitForReceived(1024));
	EXPECT_EQ(Recorder->Downloads.back().percentDownload, 25.0f);
	EXPECT_EQ(Recorder->Downloads.back().requestID, TEXT("post-progress"));
	Gate->Open();
}

// Without a declared length the total counts as one byte: the percentage is the received
// bytes times 100.
TEST_F(TransferProgressTest, AnUnknownLengthReportsMoreThanAHundredPercent)
{
	Server.Handle("/unframed", [](const FRecordedRequest&, FResponseWriter& Writer) {
		Writer.SendHead(200, {{"Connection", "close"}});
		Writer.Send(std::string(2000, 'x'));
		Writer.Close();
	});
	Execute(CreateGET(Url("/unframed"), {}, TEXT("unframed")));
	ASSERT_TRUE(WaitForCompletes(1));
	ASSERT_FALSE(Recorder->Downloads.empty());
	const FDownloadCall& Last = Recorder->Downloads.back();
	EXPECT_EQ(Last.size, 1.0f / MiB);
	EXPECT_EQ(Last.megaBytesReceived, 2000.0f / MiB);
	EXPECT_EQ(Last.percentDownload, 200000.0f);
}

// The speed is the megabits received between two samples at least a second apart.
TEST_F(TransferProgressTest, TheSpeedSampleCoversTheBytesOfTheLastSecond)
{
	Execute(CreateGET(Url("/pieces"), {}, TEXT("speed")));
	ASSERT_TRUE(WaitForReceived(1024));
	EXPECT_EQ(Recorder->Downloads.back().megaBit, 0.0f);
	// The first progress callback took the first sample.
	const float FirstSampleBytes = Recorder->Downloads.front().megaBytesReceived * MiB;
	const int64 FirstSample = FDateTime::Now().GetTicks();
	// The clock is the condition: no event is expected while it runs.
	ASSERT_TRUE(PumpUntil([&] { return FDateTime::Now().GetTicks() - FirstSample > ETimespan::TicksPerSecond * 11 / 10; }, 5.0));
	Gate->Release();
	ASSERT_TRUE(WaitForCompletes(1));
	EXPECT_EQ(Recorder->Downloads.back().megaBit, (4096.0f - FirstSampleBytes) / 131072.0f);
}

// A cancel takes effect at the next progress callback: no progress event follows, the
// failure event ends the request, and what was received up to that callback is in the
// file, from where a resume completes it byte for byte.
TEST_F(TransferProgressTest, CancelStopsADownloadWhoseReceivedPartIsKeptAndResumable)
{
	const std::string Resource = std::string(1024, 'a') + std::string(1024, 'b') + std::string(2048, 'c');
	const std::shared_ptr<FServerGate> Pieces = Server.MakeGate();
	const FRequestHandler FirstRun = LoopbackAnswers::InPieces({Resource.substr(0, 1024), Resource.substr(1024, 1024), Resource.substr(2048)}, Pieces);
	WriteNative(TEXT("served.bin"), Resource);
	const FRequestHandler Resume = LoopbackAnswers::Ranged(LoopbackAnswers::FileResource(Native(TEXT("served.bin"))));
	Server.Handle("/file", [&](const FRecordedRequest& Request, FResponseWriter& Writer) {
		(Request.HasHeader("Range") ? Resume : FirstRun)(Request, Writer);
	});

	Execute(CreateDownload(Url("/file"), EHTTPWebComFileDownloadResumeType::E_OVERWRITE, TEXT("dl.bin"), TEXT("cancel-me")));
	ASSERT_TRUE(WaitForReceived(1024));
	const size_t EventsBeforeCancel = Recorder->Downloads.size();
	Cancel(TEXT("cancel-me"));
	EXPECT_TRUE(WebLibraryDefaults()->CancelledRequestIds.Contains(TEXT("cancel-me")));
	Pieces->Release();
	ASSERT_TRUE(WaitForCompletes(1));
	Pieces->Open();
	ASSERT_TRUE(WaitUntilFinished());

	EXPECT_EQ(Recorder->Downloads.size(), EventsBeforeCancel) << "no progress event after the cancel";
	EXPECT_EQ(Lines(OnlyComplete().data), (std::vector<std::string>{"No Response"}));
	EXPECT_EQ(OnlyComplete().statusCode, 500);
	EXPECT_FALSE(WebLibraryDefaults()->CancelledRequestIds.Contains(TEXT("cancel-me"))) << "the cancel is used up";
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), Resource.substr(0, 2048));

	// The same id runs again, uncancelled, and the resume completes the file.
	Recorder->Completes.clear();
	Execute(CreateDownload(Url("/file"), EHTTPWebComFileDownloadResumeType::E_RESUME, TEXT("dl.bin"), TEXT("cancel-me")));
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_EQ(Received().back().Header("Range"), "bytes=2048-");
	EXPECT_EQ(OnlyComplete().statusCode, 206);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), Resource);
}

// A cancelled resume keeps what arrived of its part only where the part continues the
// file; a part from elsewhere is not kept.
TEST_F(TransferProgressTest, ACancelledResumeKeepsOnlyAPartThatContinuesTheFile)
{
	for (const int First : {4, 0})
	{
		SCOPED_TRACE(First);
		Recorder->Completes.clear();
		const std::string Path = "/part-from-" + std::to_string(First);
		Server.Handle(Path, [this, First](const FRecordedRequest&, FResponseWriter& Writer) {
			const std::string Span = "bytes " + std::to_string(First) + "-" + std::to_string(First + 2999) + "/" + std::to_string(First + 3000);
			// The second piece brings the cancelling callback; the third never goes out.
			Writer.SendHead(206, {{"Content-Range", Span}, {"Content-Length", "3000"}});
			Writer.Send(std::string(1000, 'x'));
			if (Gate->Pass())
			{
				Writer.Send(std::string(1000, 'y'));
			}
		});
		WriteNative(TEXT("dl.bin"), "part");
		const FString Id = FString::FromUtf8(Path);
		Execute(CreateDownload(Url(Path), EHTTPWebComFileDownloadResumeType::E_RESUME, TEXT("dl.bin"), Id));
		ASSERT_TRUE(WaitForReceived(4 + 1000));
		Cancel(Id);
		Gate->Release();
		ASSERT_TRUE(WaitUntilFinished());
		EXPECT_EQ(OnlyComplete().statusCode, 500);
		const std::string File = ReadNative(TEXT("dl.bin"));
		if (First == 4)
		{
			EXPECT_GE(File.size(), 4u + 1000u);
			EXPECT_EQ(File.substr(0, 1004), "part" + std::string(1000, 'x'));
		}
		else
		{
			EXPECT_EQ(File, "part");
		}
	}
}

// An error page that is cancelled part way is not kept: it belongs in no download file.
TEST_F(TransferProgressTest, ACancelledErrorAnswerIsNotKept)
{
	Server.Handle("/missing", [this](const FRecordedRequest&, FResponseWriter& Writer) {
		// The second piece brings the cancelling callback; the transfer is still running.
		Writer.SendHead(404, {{"Content-Length", "3000"}});
		for (int Piece = 0; Piece < 3 && (Piece == 0 || Gate->Pass()); ++Piece)
		{
			Writer.Send(std::string(1000, 'e'));
		}
	});
	WriteNative(TEXT("dl.bin"), "part");
	Execute(CreateDownload(Url("/missing"), EHTTPWebComFileDownloadResumeType::E_RESUME, TEXT("dl.bin"), TEXT("cancel-404")));
	ASSERT_TRUE(WaitForReceived(4 + 1000));
	Cancel(TEXT("cancel-404"));
	Gate->Release();
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_EQ(OnlyComplete().statusCode, 500);
	EXPECT_EQ(ReadNative(TEXT("dl.bin")), "part");
}

// An INDIVIDUAL request reports no progress, so a cancel of its id never reaches it; the
// id stays recorded until a request with it is executed.
TEST_F(TransferProgressTest, CancelHasNoEffectOnAnIndividualRequest)
{
	Execute(CreateIndividual(Url("/pieces"), {{TEXT("X-A"), TEXT("1")}}, TEXT("GET"), TEXT(""), TEXT("individual-cancel")));
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	Cancel(TEXT("individual-cancel"));
	Gate->Open();
	ASSERT_TRUE(WaitForCompletes(1));
	EXPECT_EQ(OnlyComplete().statusCode, 200);
	EXPECT_EQ(OnlyComplete().byteData.Num(), 4096);
	EXPECT_TRUE(Recorder->Downloads.empty());
	EXPECT_TRUE(WebLibraryDefaults()->CancelledRequestIds.Contains(TEXT("individual-cancel")));
	WebLibraryDefaults()->CancelledRequestIds.Remove(TEXT("individual-cancel"));
}
