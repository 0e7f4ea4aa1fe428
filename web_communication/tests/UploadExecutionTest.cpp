// Uploads end to end, as a Blueprint runs them: the upload creators and
// executeHttpRequests called by name, the events on the communication target, and the
// restore of a streamed upload's file by the module's own completion handler.
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "TruncateUploadedFileThread.h"
#include "UploadTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	using EUpload = EHTTPWebComFileUploadType;

	// Each call goes through FNodeCall with the parameter names a Blueprint node uses, so a
	// renamed parameter breaks these tests even where the C++ callers still compile. As a member
	// of the derived fixture, Recorder is constructed after the FUploadTest base and destroyed
	// before it.
	class FUploadExecutionTest : public FUploadTest
	{
	protected:
		TArray<FhttpRequest> CreatePut(EUpload UploadType, const FString& Relative, const FString& Id, const FString& fileID = TEXT("upfile"),
			const TMap<FString, FString>& Header = {})
		{
			FNodeCall Call(WebFunction(TEXT("CreateHttpRequestFileUploadPUT")));
			Call.Set(TEXT("url"), FString::FromUtf8(Server.Url("/upload")))
				.Set(TEXT("header"), Header)
				.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd)
				.Set(TEXT("filePath"), Relative)
				.Set(TEXT("fileID"), fileID)
				.Set(TEXT("uploadType"), UploadType)
				.Set(TEXT("optionalRequestID"), Id)
				.Run();
			return Call.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
		}
		void Execute(const TArray<FhttpRequest>& Requests)
		{
			FNodeCall(WebFunction(TEXT("executeHttpRequests"))).Set(TEXT("httpRequests"), Requests).Run();
		}
		// Waits for at least Count completions and returns false after 30 seconds. Surplus events
		// do not fail it, so a test that forbids them has to compare the exact size afterwards.
		bool WaitForCompletes(size_t Count)
		{
			return PumpUntil([&] { return Recorder->Completes.size() >= Count; }, 30.0);
		}

		FBoundRecorder Recorder;
	};
}

TEST_F(FUploadExecutionTest, AStreamedUploadReportsItsProgressAndCompletionAndItsFileIsRestoredAfterwards)
{
	// The size of the contents reappears as the number in the boundary: 300000 bytes give
	// UE4WebCommunicationPlugin_300000.
	const std::string Contents(300000, 'u');
	WriteNative(TEXT("media/song.mp3"), Contents);
	Server.SetPage("/upload", 201, "created");
	// The content-type passed here is a decoy, there to show that it does not survive next to the
	// multipart header the builder sets.
	const TArray<FhttpRequest> Requests =
		CreatePut(EUpload::PUT_STREAM_MP, TEXT("media/song.mp3"), TEXT("song"), TEXT("upfile"), {{TEXT("content-type"), TEXT("text/plain")}});
	ASSERT_EQ(Requests.Num(), 1);
	Execute(Requests);
	ASSERT_TRUE(WaitForCompletes(1));

	const FCompleteCall& Complete = Recorder->Completes[0];
	EXPECT_EQ(Complete.statusCode, 201);
	EXPECT_EQ(Complete.requestID, TEXT("song"));
	EXPECT_EQ(BytesOf(Complete.byteData), "created");
	const FRecordedRequest Recorded = Server.GetRequests().at(0);
	const std::string Boundary = "UE4WebCommunicationPlugin_300000";
	const std::string Body = MultipartBody(Boundary, FilePartHead("upfile", "song.mp3", "audio/mpeg"), Contents);
	EXPECT_EQ(Recorded.Body, Body);
	// The builder's own headers come last and replace the creator's.
	EXPECT_EQ(Recorded.Header("Content-Type"), "multipart/form-data; boundary=----" + Boundary);

	// Sizes in bytes of the whole body, the last event at 100 percent.
	ASSERT_FALSE(Recorder->Uploads.empty());
	// The multipart framing counts as upload size: 136 bytes before the contents and 44 after them
	// make 300180. That is far below 2^24, so the float holds it exactly and EXPECT_EQ is sound.
	const FUploadCall& Last = Recorder->Uploads.back();
	EXPECT_EQ(Last.size, float(Body.size()));
	EXPECT_EQ(Last.bytesSent, int32(Body.size()));
	EXPECT_FLOAT_EQ(Last.percentUpload, 100.0f);
	EXPECT_EQ(Last.requestID, TEXT("song"));

	// The completion handed the file to the restore worker.
	const FString File = Path(TEXT("media/song.mp3"));
	// These two checks depend on the worker's delay of two seconds: the file is listed but still
	// carries its closing boundary. Anything slow placed before them could let the restore win the
	// race.
	EXPECT_TRUE(IsUploadRestorePending(File));
	EXPECT_EQ(ReadNative(TEXT("media/song.mp3")), Contents + ClosingBoundaryText(Boundary));
	ASSERT_TRUE(WaitForRestore(File));
	EXPECT_EQ(ReadNative(TEXT("media/song.mp3")), Contents);
}

TEST_F(FUploadExecutionTest, FailedStreamedUploadsAreStillRestoredAndTheirCopiesDeleted)
{
	WriteNative(TEXT("a.bin"), std::string(5000, 'a'));
	WriteNative(TEXT("b.bin"), std::string(5000, 'b'));
	// The connection is reset instead of answered, so both uploads end without a response. The
	// completion then reports 500 and a single "No Response" line, and the restore must be queued
	// on this path as well.
	Server.Handle("/upload", LoopbackAnswers::ResetConnection());
	TArray<FhttpRequest> Requests = CreatePut(EUpload::PUT_STREAM_MP, TEXT("a.bin"), TEXT("a"));
	Requests.Append(CreatePut(EUpload::PUT_STREAM_COPY, TEXT("b.bin"), TEXT("b")));
	ASSERT_EQ(Requests.Num(), 2);
	Execute(Requests);
	ASSERT_TRUE(WaitForCompletes(2));
	for (const FCompleteCall& Complete : Recorder->Completes)
	{
		EXPECT_EQ(Complete.statusCode, 500);
		ASSERT_EQ(Complete.data.Num(), 1);
		EXPECT_EQ(Complete.data[0], TEXT("No Response"));
	}
	// Execution works on the shared requestObject, so the path of the copy is read through it and
	// not from the description in the array.
	const FString Copy = Requests[1].requestObject->request.filePath;
	EXPECT_TRUE(Copy.Contains(TEXT("b_UEUploadCopy_")));
	ASSERT_TRUE(WaitForRestore(Path(TEXT("a.bin"))));
	ASSERT_TRUE(WaitForRestore(Copy));
	// a.bin was streamed itself and has to be cut back to its 5000 bytes. b.bin was only the
	// source of a copy, so it stays as written while the copy disappears.
	EXPECT_EQ(ReadNative(TEXT("a.bin")), std::string(5000, 'a'));
	EXPECT_EQ(ReadNative(TEXT("b.bin")), std::string(5000, 'b'));
	EXPECT_FALSE(std::filesystem::exists(Copy.ToUtf8()));
}

TEST_F(FUploadExecutionTest, RefusedUploadsSendNothingAndRaiseNoEventWhileTheOthersRun)
{
	WriteNative(TEXT("ok.txt"), "fine");
	TArray<FhttpRequest> Requests = CreatePut(EUpload::PUT, TEXT("missing.txt"), TEXT("missing"));
	// PUT_STREAM_BLANK sends fileID as the value of the fileid header, where a line break would
	// begin another header line. The whole upload is refused, not just the header.
	Requests.Append(CreatePut(EUpload::PUT_STREAM_BLANK, TEXT("ok.txt"), TEXT("hostile"), TEXT("x\r\nInjected: 1")));
	Requests.Append(CreatePut(EUpload::PUT_STREAM_BLANK, TEXT("ok.txt"), TEXT("ok")));
	ASSERT_EQ(Requests.Num(), 3);
	Execute(Requests);
	ASSERT_TRUE(WaitForCompletes(1));
	// The wait above is satisfied by the first completion. Draining the game thread gives an event
	// of a refused upload the chance to show up before the exact counts are checked.
	ASSERT_TRUE(DrainGameThread());
	ASSERT_EQ(Recorder->Completes.size(), 1u);
	EXPECT_EQ(Recorder->Completes[0].requestID, TEXT("ok"));
	for (const FUploadCall& Upload : Recorder->Uploads)
	{
		EXPECT_EQ(Upload.requestID, TEXT("ok"));
	}
	ASSERT_EQ(Server.GetRequests().size(), 1u);
	EXPECT_EQ(Server.GetRequests()[0].Header("fileid"), "upfile");
}

TEST_F(FUploadExecutionTest, AStreamedUploadWhoseTargetIsGoneWhenItEndsIsStillRestored)
{
	WriteNative(TEXT("orphan.bin"), "contents");
	const TArray<FhttpRequest> Requests = CreatePut(EUpload::PUT_STREAM_MP, TEXT("orphan.bin"), TEXT("orphan"));
	ASSERT_EQ(Requests.Num(), 1);
	// As when the target object is destroyed while its request runs: no event can be
	// raised, but the file must not keep its closing boundary.
	Requests[0].requestObject->target = nullptr;
	Execute(Requests);
	// The upload is prepared within Execute itself: the 8 bytes of "contents" are already followed
	// by the boundary that carries the number 8.
	EXPECT_EQ(ReadNative(TEXT("orphan.bin")), "contents" + ClosingBoundaryText("UE4WebCommunicationPlugin_8"));
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	// With no completion event to wait for, the contents are the signal. WaitForRestore alone
	// would not do here, since it also succeeds while the file has not been listed yet.
	EXPECT_TRUE(PumpUntil([&] { return ReadNative(TEXT("orphan.bin")) == "contents"; }, 15.0));
	// Also orders this thread after the worker's last file operation.
	EXPECT_TRUE(WaitForRestore(Path(TEXT("orphan.bin"))));
	EXPECT_TRUE(Recorder->Completes.empty());
}
