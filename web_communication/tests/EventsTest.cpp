// Event records, the game-thread hand-off and the broadcasts.
#include "HttpModule.h"
#include "Interfaces/IHttpResponse.h"
#include "WebComEvents.h"
#include "WebComTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	using UWebLibrary = UWebCommunicationBPLibrary;

	// In-memory response for readResponseEventArgs. The body, the header list and the status code
	// come from the constructor. The URL is fixed, and the single-header and content-type getters
	// return empty strings, so a test can't use them to look up one of its own headers.
	class FFakeResponse final : public IHttpResponse
	{
	public:
		FFakeResponse(const std::string& Body, TArray<FString> Headers, int32 Code) : Content(ArrayOf(Body)), Headers(std::move(Headers)), Code(Code) {}

		FString GetURL() const override { return TEXT("http://fake/"); }
		FString GetHeader(const FString&) const override { return FString(); }
		TArray<FString> GetAllHeaders() const override { return Headers; }
		FString GetContentType() const override { return FString(); }
		int32 GetContentLength() const override { return Content.Num(); }
		const TArray<uint8>& GetContent() const override { return Content; }
		int32 GetResponseCode() const override { return Code; }
		FString GetContentAsString() const override { return FString::FromUtf8(BytesOf(Content)); }

	private:
		TArray<uint8> Content;
		TArray<FString> Headers;
		int32 Code;
	};

	// Goes through the library's own create functions, so the object carries the ids and settings
	// a real request would have. Only "FileInfo" picks the file-information request, and other
	// names give a plain GET with the id "plain". Nothing here roots the object, so a caller that
	// collects garbage must do so itself.
	UWebCommunicationRequestCompleteObject* NewCallbackObject(const TCHAR* Node)
	{
		TArray<FhttpRequest> Out;
		FString Id;
		if (FString(Node) == TEXT("FileInfo"))
		{
			UWebLibrary::CreateHttpRequestGoogleDriveFileInfo({}, TEXT("file-1"), TEXT("info"), Out, Id);
		}
		else
		{
			UWebLibrary::CreateHttpRequestGET({}, TEXT("http://a"), {}, TEXT("plain"), Out, Id);
		}
		// Indexing without a check relies on both calls above having produced one request.
		return Out[0].requestObject;
	}
}

TEST(EventsTest, QueuedRecordsBroadcastOnTheGameThreadLaterInTheirParameterOrder)
{
	// Bound before anything is queued, so all four broadcasts below reach this recorder.
	FBoundRecorder Recorder;
	UWebLibrary* Target = UWebLibrary::getWebCommunicationTarget();
	QueueOnGameThread(FRequestCompleteEvent{Target, {TEXT("a"), TEXT("b")}, {TEXT("H: v")}, 201, ArrayOf("xy"), TEXT("c")});
	// 5000000000 doesn't fit in 32 bits. A size cut down on its way through the queue would arrive
	// as 705032704.
	QueueOnGameThread(FFileInfoEvent{Target, TEXT("name.bin"), 5000000000, 200, TEXT("file"), TEXT("f")});
	// Ranged downloads compute in double precision; the event carries floats.
	QueueOnGameThread(FDownloadProgressEvent{Target, 3072.0000001, 1.5, 100.0 / 3.0, 0.25f, TEXT("d")});
	QueueOnGameThread(FUploadProgressEvent{Target, 2000000.0f, 1000000, 50.0f, TEXT("u")});
	EXPECT_TRUE(Recorder->Completes.empty()) << "nothing is broadcast inside the handler that queued it";
	ASSERT_TRUE(DrainGameThread());

	// The count is asserted, not just expected, because the next line indexes the first element.
	ASSERT_EQ(Recorder->Completes.size(), 1u);
	const FCompleteCall& Complete = Recorder->Completes[0];
	EXPECT_EQ(Complete.data, (TArray<FString>{TEXT("a"), TEXT("b")}));
	EXPECT_EQ(Complete.header, (TArray<FString>{TEXT("H: v")}));
	EXPECT_EQ(Complete.statusCode, 201);
	EXPECT_EQ(BytesOf(Complete.byteData), "xy");
	EXPECT_EQ(Complete.requestID, TEXT("c"));

	ASSERT_EQ(Recorder->FileInfos.size(), 1u);
	EXPECT_EQ(Recorder->FileInfos[0].fileName, TEXT("name.bin"));
	EXPECT_EQ(Recorder->FileInfos[0].fileSizeInBytes, 5000000000);
	EXPECT_EQ(Recorder->FileInfos[0].statusCode, 200);
	EXPECT_EQ(Recorder->FileInfos[0].downloadID, TEXT("file"));
	EXPECT_EQ(Recorder->FileInfos[0].requestID, TEXT("f"));

	ASSERT_EQ(Recorder->Downloads.size(), 1u);
	// Floats near 3072 are about 0.00024 apart, so the double rounds to exactly 3072. The expected
	// value gets the same conversion as the event.
	EXPECT_EQ(Recorder->Downloads[0].size, float(3072.0000001));
	EXPECT_EQ(Recorder->Downloads[0].megaBytesReceived, 1.5f);
	EXPECT_EQ(Recorder->Downloads[0].percentDownload, float(100.0 / 3.0));
	EXPECT_EQ(Recorder->Downloads[0].megaBit, 0.25f);
	EXPECT_EQ(Recorder->Downloads[0].requestID, TEXT("d"));

	ASSERT_EQ(Recorder->Uploads.size(), 1u);
	EXPECT_EQ(Recorder->Uploads[0].size, 2000000.0f);
	EXPECT_EQ(Recorder->Uploads[0].bytesSent, 1000000);
	EXPECT_EQ(Recorder->Uploads[0].percentUpload, 50.0f);
	EXPECT_EQ(Recorder->Uploads[0].requestID, TEXT("u"));
}

// Two requests fail in the same way but must raise different events. Both records are taken from
// their objects before the objects are altered, and the queue is drained only afterwards.
TEST(EventsTest, FailureEventDependsOnTheRequestKindAndIsFixedWhenQueued)
{
	FBoundRecorder Recorder;
	UWebCommunicationRequestCompleteObject* Plain = NewCallbackObject(TEXT("Plain"));
	UWebCommunicationRequestCompleteObject* Info = NewCallbackObject(TEXT("FileInfo"));
	QueueOnGameThread(FNoResponseEvent::For(*Plain));
	QueueOnGameThread(FNoResponseEvent::For(*Info));
	// Changes after queueing do not reach the queued events.
	Plain->requestID = TEXT("changed");
	// If the kind of event were chosen from this field at broadcast time, the second failure could
	// come out as another complete event and the counts below would be wrong.
	Info->shareService = EHTTPWebComShareService::E_DIRECT_DOWNLOAD;
	ASSERT_TRUE(DrainGameThread());

	ASSERT_EQ(Recorder->Completes.size(), 1u);
	const FCompleteCall& Failure = Recorder->Completes[0];
	EXPECT_EQ(Failure.data, (TArray<FString>{TEXT("No Response")}));
	EXPECT_TRUE(Failure.header.IsEmpty());
	EXPECT_EQ(Failure.statusCode, 500);
	EXPECT_TRUE(Failure.byteData.IsEmpty());
	EXPECT_EQ(Failure.requestID, TEXT("plain"));

	// A file-information request fails with its own event and no complete event.
	ASSERT_EQ(Recorder->FileInfos.size(), 1u);
	EXPECT_EQ(Recorder->FileInfos[0].fileName, TEXT(""));
	EXPECT_EQ(Recorder->FileInfos[0].fileSizeInBytes, 0);
	// Failure uses the same status 500 as the complete event. The download and request ids are
	// still filled in, so a listener can tell which request failed.
	EXPECT_EQ(Recorder->FileInfos[0].statusCode, 500);
	EXPECT_EQ(Recorder->FileInfos[0].downloadID, TEXT("file-1"));
	EXPECT_EQ(Recorder->FileInfos[0].requestID, TEXT("info"));
}

TEST(EventsTest, EventsForADestroyedTargetAreDropped)
{
	// Nothing roots this instance, so the collection below destroys it while its events are still
	// queued. The recorder and the callback object are rooted because the test reads them
	// afterwards.
	UWebLibrary* Instance = NewObject<UWebLibrary>();
	UWebComEventRecorder* Recorder = NewObject<UWebComEventRecorder>();
	Recorder->AddToRoot();
	Recorder->BindTo(Instance);
	UWebCommunicationRequestCompleteObject* Object = NewCallbackObject(TEXT("Plain"));
	Object->AddToRoot();
	// Confirms that the new instance is the target stored in the request just created. Otherwise
	// the drop below would prove nothing about a dead target.
	ASSERT_EQ(Object->target.Get(), Instance);
	QueueOnGameThread(FNoResponseEvent::For(*Object));
	QueueOnGameThread(FRequestCompleteEvent{Instance, {}, {}, 200, {}, TEXT("late")});

	// Must come after queueing and before draining: the events have to outlive their target.
	CollectGarbage();
	ASSERT_TRUE(DrainGameThread());
	EXPECT_TRUE(Recorder->Completes.empty());
	// With the instance gone, the lookup falls back to the default library object instead of
	// returning a dangling pointer.
	EXPECT_EQ(UWebLibrary::getWebCommunicationTarget(), WebLibraryDefaults());

	// A callback object without a live target raises nothing at all.
	broadcastComplete(Object->target.Get(), {}, {}, 200, {}, TEXT("none"));
	EXPECT_TRUE(Recorder->Completes.empty());
	// Without this, both objects would stay rooted and survive collections in later tests.
	Object->RemoveFromRoot();
	Recorder->RemoveFromRoot();
}

TEST(EventsTest, BroadcastSkipsHandlersWhoseObjectIsGone)
{
	FBoundRecorder Alive;
	// Being bound as a handler doesn't keep an object alive. Unrooted, this recorder is destroyed
	// by the collection below, and its entry in the target's handler list goes stale.
	UWebComEventRecorder* Doomed = NewObject<UWebComEventRecorder>();
	Doomed->BindTo(UWebLibrary::getWebCommunicationTarget());
	CollectGarbage();

	broadcastComplete(UWebLibrary::getWebCommunicationTarget(), {TEXT("x")}, {}, 200, {}, TEXT("r"));
	// The live handler is still called exactly once, so a stale entry doesn't stop the broadcast
	// for the others.
	ASSERT_EQ(Alive->Completes.size(), 1u);
	EXPECT_EQ(Alive->Completes[0].requestID, TEXT("r"));
	// An event with no handler at all does nothing.
	broadcastUploadProgress(NewObject<UWebLibrary>(), 1.0f, 1, 1.0f, TEXT("nobody"));
	EXPECT_EQ(Alive->Uploads.size(), 0u);
	// Removes the handlerless library instance created above, which nothing roots.
	CollectGarbage();
}

// Empty lines are dropped, so "a\r\n\r\nb\r\n" gives two entries, not four. A lone CR or LF stays
// inside its line, and the text is decoded as UTF-8.
TEST(EventsTest, ResponseArgumentsSplitTextOnlyAtCrLf)
{
	struct FCase
	{
		std::string Body;
		TArray<FString> Lines;
	};
	const FCase Cases[] = {
		{"a\r\n\r\nb\r\n", {TEXT("a"), TEXT("b")}},
		{"a\nb", {TEXT("a\nb")}},
		{"a\rb\r\n", {TEXT("a\rb")}},
		{"\r\n\r\n", {}},
		{"", {}},
		{"\xc3\xa9\r\nz", {TEXT("\u00e9"), TEXT("z")}},
	};
	for (const FCase& Case : Cases)
	{
		const FFakeResponse Response(Case.Body, {TEXT("Content-Type: text/plain"), TEXT("X-A: 1")}, 404);
		const FResponseEventArgs Args = readResponseEventArgs(Response);
		EXPECT_EQ(Args.data, Case.Lines) << Case.Body;
		// The bytes are the body as received, even where no line survives: "\r\n\r\n" gives an
		// empty list but four bytes.
		EXPECT_EQ(BytesOf(Args.byteData), Case.Body);
		EXPECT_EQ(Args.statusCode, 404);
		EXPECT_EQ(Args.header, (TArray<FString>{TEXT("Content-Type: text/plain"), TEXT("X-A: 1")}));
	}
}

TEST(EventsTest, CancelTaskHoldsItsRequestUntilItHasRun)
{
	// Declared outside the inner block so it can watch the request without owning it.
	TWeakPtr<IHttpRequest> Weak;
	{
		const FHttpRequestPtr Request = FHttpModule::Get().CreateRequest();
		Weak = Request;
		// The task takes its own strong reference. When the block ends, the local pointer is gone
		// and the queued task must keep the request alive.
		QueueOnGameThread(FCancelRequestTask{Request});
	}
	// The strong pointer made by lock() ends with this statement, so the check itself doesn't
	// prolong the request's life.
	EXPECT_TRUE(Weak.lock() != nullptr);
	ASSERT_TRUE(DrainGameThread());
	// Once the task has run and been discarded, no owner is left.
	EXPECT_TRUE(Weak.expired());
}
