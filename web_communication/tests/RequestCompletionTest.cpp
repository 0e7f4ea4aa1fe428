// What the completion of a plain request hands to the Blueprint: the complete event with
// the answer, the file-information event, or the failure event, exactly once.
#include "HttpModule.h"
#include "Testing/LoopbackHttpsServer.h"
#include "WebComHttpTestSupport.h"
#include "WebCommunicationSettings.h"

#include <optional>

class RequestCompletionTest : public FWebComHttpTest
{
protected:
	// A failure uses the same event as an answer and shows in its contents: the single line "No
	// Response" in data, status 500, and neither header nor bytes. The id must still be the
	// request's own.
	void ExpectFailureEvent(const FCompleteCall& Event, const TCHAR* RequestId) const
	{
		EXPECT_EQ(Lines(Event.data), (std::vector<std::string>{"No Response"}));
		EXPECT_TRUE(Event.header.IsEmpty());
		EXPECT_EQ(Event.statusCode, 500);
		EXPECT_TRUE(Event.byteData.IsEmpty());
		EXPECT_EQ(Event.requestID, RequestId);
	}
};

TEST_F(RequestCompletionTest, TextLinesEndOnlyAtCrLfAndTheBytesAreTheBodyAsSent)
{
	// Empty lines are dropped, so "a\r\n\r\nb\r\n" gives a and b, and a body of CR LF pairs alone
	// gives no lines. In the binary case the split leaves three characters and one; the bytes 0xff
	// and 0x80, which are not valid UTF-8 there, become "?" in the lines. Its length is given
	// explicitly because the constructor would otherwise stop at the leading NUL.
	const struct
	{
		std::string Body;
		int Status;
		std::vector<std::string> Lines;
	} Cases[] = {
		{"a\r\n\r\nb\r\n", 200, {"a", "b"}},
		{"one\ntwo", 200, {"one\ntwo"}},
		{"cr\ronly\r\n", 201, {"cr\ronly"}},
		{"\r\n\r\n", 200, {}},
		{"", 204, {}},
		{"\xc3\xa9t\xc3\xa9\r\nnext", 404, {"\xc3\xa9t\xc3\xa9", "next"}},
		// Binary bodies arrive unchanged in byteData, NUL and all.
		{std::string("\x00\xff\x10\r\n\x80", 6), 200, {std::string("\x00?\x10", 3), "?"}},
	};
	for (size_t Index = 0; Index < std::size(Cases); ++Index)
	{
		const std::string Path = "/case" + std::to_string(Index);
		Server.SetPage(Path, Cases[Index].Status, Cases[Index].Body, {{"X-Case", std::to_string(Index)}});
		// The index goes out as the request id, so that an answer finds its case again in whatever
		// order the transfers end.
		Execute(CreateGET(Url(Path), {}, FString::FromInt(int32(Index))));
	}
	ASSERT_TRUE(WaitUntilFinished());
	ASSERT_EQ(Recorder->Completes.size(), std::size(Cases));
	for (const FCompleteCall& Complete : Recorder->Completes)
	{
		const int32 Index = FCString::Atoi(*Complete.requestID);
		ASSERT_TRUE(Index >= 0 && Index < int32(std::size(Cases)));
		const auto& Case = Cases[Index];
		EXPECT_EQ(Lines(Complete.data), Case.Lines) << Index;
		EXPECT_EQ(BytesOf(Complete.byteData), Case.Body) << Index;
		EXPECT_EQ(Complete.statusCode, Case.Status);
		EXPECT_NE(Complete.header.Find(FString::FromUtf8("X-Case: " + std::to_string(Index))), INDEX_NONE);
		EXPECT_NE(Complete.header.Find(FString::FromUtf8("Content-Length: " + std::to_string(Case.Body.size()))), INDEX_NONE);
	}
}

TEST_F(RequestCompletionTest, TransfersWithoutAnAnswerEndInTheFailureEventOnce)
{
	FRefusingPort Refusing;
	// Part of the body may arrive here, yet ExpectFailureEvent demands an empty byteData: a broken
	// transfer must not pass on its first bytes.
	Server.Handle("/dropped", LoopbackAnswers::DropMidBody("half of it", 1000));
	Server.Handle("/reset", LoopbackAnswers::ResetConnection());
	Execute(CreateGET(Refusing.Url("/nothing"), {}, TEXT("refused")));
	Execute(CreateGET(Url("/dropped"), {}, TEXT("dropped")));
	Execute(CreatePOST(Url("/reset"), {}, {{TEXT("a"), TEXT("1")}}, TEXT("reset")));
	ASSERT_TRUE(WaitUntilFinished());

	// Exactly three events, and the loop finds three different ids among them, so each request
	// raised one and no more.
	ASSERT_EQ(Recorder->Completes.size(), 3u);
	for (const TCHAR* Id : {TEXT("refused"), TEXT("dropped"), TEXT("reset")})
	{
		const auto Found = std::find_if(
			Recorder->Completes.begin(), Recorder->Completes.end(), [Id](const FCompleteCall& Event) { return Event.requestID == Id; });
		ASSERT_NE(Found, Recorder->Completes.end()) << FString(Id).ToUtf8();
		ExpectFailureEvent(*Found, Id);
	}
}

TEST_F(RequestCompletionTest, ACallbackObjectWithoutTargetLeavesTheRootSetAndRaisesNothing)
{
	Server.SetPage("/page", 200, "ok");
	const TArray<FhttpRequest> Requests = CreateGET(Url("/page"), {}, TEXT("no-target"));
	UWebCommunicationRequestCompleteObject* Object = Requests[0].requestObject;
	// Descriptions share their callback object by pointer, so clearing target here also affects
	// the description handed to Execute.
	Object->target = nullptr;
	Execute(Requests);
	// Being rooted keeps the garbage collector from taking the object while the request runs. It
	// must leave the root set without a target too, or it would never be collected.
	EXPECT_TRUE(Object->IsRooted());
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_FALSE(Object->IsRooted());
	EXPECT_EQ(Received().size(), 1u);
	EXPECT_TRUE(Recorder->Completes.empty());
}

// The file-information request of the direct-download service reads the name and size
// from the service's page, reached over HTTPS with its certificate checked.
class FileInformationTest : public RequestCompletionTest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Https.IsRunning());
		Service.emplace(Https);
	}
	void TearDown() override
	{
		// Waits before the service goes away, so that no request still runs against it. EXPECT
		// lets the reset happen even if the wait fails.
		EXPECT_TRUE(WaitUntilFinished());
		Service.reset();
	}

	// A page whose list after "itemJson:" holds Count items, the second one the file's
	// name and the 28th its size.
	static std::string Page(int Count)
	{
		// null is item 0 and the name item 1, so the loop starts at 2. The size is item 27:
		// Page(28) includes it, while Page(27) ends with x26 and has none. 3221225472 is too large
		// for int32, so the size has to be carried in 64 bits.
		std::string Text = "<script>var data = {itemJson: [null,\"holiday.mp4\"";
		for (int Item = 2; Item < Count; ++Item)
		{
			Text += Item == 27 ? ",\"3221225472\"]" : ",\"x" + std::to_string(Item) + "\"";
		}
		return Text + "]};</script>";
	}

	FLoopbackHttpsServer Https;
	// Each request on a connection of its own: the server would wait for kept ones when it stops.
	FPersistentHeaders CloseConnections{{{TEXT("Connection"), TEXT("close")}}};
	std::optional<FDirectDownloadServiceOnLoopback> Service;
};

TEST_F(FileInformationTest, TwentyEightItemsGiveNameAndSizeAndFewerGive452)
{
	Https.SetPage("/file/d/full/view", 200, Page(28));
	Https.SetPage("/file/d/short/view", 200, Page(27));
	Https.SetPage("/file/d/gone/view", 404, "<html>not found</html>");
	Execute(CreateFileInfo(TEXT("full"), TEXT("info-full")));
	Execute(CreateFileInfo(TEXT("short"), TEXT("info-short")));
	Execute(CreateFileInfo(TEXT("gone"), TEXT("info-gone")));
	ASSERT_TRUE(WaitUntilFinished());

	EXPECT_TRUE(Recorder->Completes.empty()) << "a file-information request raises no complete event";
	ASSERT_EQ(Recorder->FileInfos.size(), 3u);
	for (const FFileInfoCall& Info : Recorder->FileInfos)
	{
		if (Info.requestID == TEXT("info-full"))
		{
			EXPECT_EQ(Info.fileName, TEXT("holiday.mp4"));
			EXPECT_EQ(Info.fileSizeInBytes, 3221225472);
			EXPECT_EQ(Info.statusCode, 200);
			EXPECT_EQ(Info.downloadID, TEXT("full"));
			continue;
		}
		EXPECT_EQ(Info.fileName, TEXT(""));
		EXPECT_EQ(Info.fileSizeInBytes, 0);
		// 452 replaces the page's own status: the short page was served with 200 and the missing
		// one with 404.
		EXPECT_EQ(Info.statusCode, 452) << Info.requestID.ToUtf8();
		EXPECT_EQ(Info.downloadID, Info.requestID == TEXT("info-short") ? TEXT("short") : TEXT("gone"));
	}
}

TEST_F(FileInformationTest, AFailedRequestGivesTheFileInformationEventWith500)
{
	// Without the CA file the loopback server's certificate cannot be verified, so the request
	// fails although its page holds all 28 items. That gives 500, as against 452 for an answer
	// that lacks them.
	FHttpModule::Get().SetCaCertificateFile(FString());
	Https.SetPage("/file/d/any/view", 200, Page(28));
	Execute(CreateFileInfo(TEXT("any"), TEXT("info-untrusted")));
	ASSERT_TRUE(WaitUntilFinished());

	EXPECT_TRUE(Recorder->Completes.empty());
	ASSERT_EQ(Recorder->FileInfos.size(), 1u);
	const FFileInfoCall& Info = Recorder->FileInfos[0];
	EXPECT_EQ(Info.fileName, TEXT(""));
	EXPECT_EQ(Info.fileSizeInBytes, 0);
	EXPECT_EQ(Info.statusCode, 500);
	EXPECT_EQ(Info.downloadID, TEXT("any"));
	EXPECT_EQ(Info.requestID, TEXT("info-untrusted"));
}
