// Share links of the two file-hosting services: the page readers, and both flows
// against loopback servers (the direct-download service over HTTPS with a certificate
// made for the test).
#include "HttpModule.h"
#include "SharePage.h"
#include "Testing/LoopbackHttpsServer.h"
#include "WebComHttpTestSupport.h"
#include "WebCommunicationSettings.h"

#include <optional>

namespace
{
	constexpr float MiB = 1048576.0f;
	const FString FlowId = TEXT("share");

	// The last line of a direct-download page: the name with its size, and the link with its token.
	std::string DirectDownloadPage(const std::string& Size, const std::string& Link)
	{
		return "<html>\r\n<span class=\"uc-name-size\"><a href=\"/open?id=F1\">holiday.mp4</a> " + Size + "</span>" + Link + "\r\n";
	}
}

TEST(SharePageTest, TheSharePageGivesTheDownloadAnchorsHref)
{
	EXPECT_EQ(ShareLinkOfSharePage(TEXT("<a class=\"btn\" ID=\"download-url\" href=\"https://cdn.example/f/a b.zip\"><img></a>")),
		TEXT("https://cdn.example/f/a b.zip"));
	EXPECT_EQ(ShareLinkOfSharePage(TEXT("<a href=\"https://elsewhere/x\">no id here</a>")), TEXT(""));
	EXPECT_EQ(ShareLinkOfSharePage(TEXT("")), TEXT(""));
}

TEST(SharePageTest, TheDirectDownloadPageGivesTheUrlWithItsToken)
{
	const FString Url = TEXT("https://host/uc?id=F1&export=download");
	EXPECT_EQ(ConfirmedLinkOfDirectDownloadPage(TEXT("<a href=\"/uc?export=download;CONFIRM=Ab_9-x&amp;id=F1\">"), Url), Url + TEXT("&confirm=Ab_9-x"));
	// Without an "&" after the token the text before ";confirm=" is taken, as the service's pages never do.
	EXPECT_EQ(ConfirmedLinkOfDirectDownloadPage(TEXT("before;confirm=tok"), Url), Url + TEXT("&confirm=before"));
	EXPECT_TRUE(ConfirmedLinkOfDirectDownloadPage(TEXT("the file itself"), Url).EndsWith(TEXT("confirm=")));
}

TEST(SharePageTest, TheSizeHintReadsMegabytesAndGigabytesAndNothingElse)
{
	struct FCase
	{
		const char* Size;
		int64 Bytes;
	};
	for (const FCase& Case : {FCase{"(1,5M)", 1572864}, FCase{"(2G)", 2147483648ll}, FCase{"(12 m)", 12582912},
			 FCase{"(300K)", 322122547200ll}, FCase{"(nan)", 0}, FCase{"(infM)", 0}, FCase{"(1e30G)", 0},
			 FCase{"(9000000000G)", 0}, FCase{"(size)", 0}})
	{
		SCOPED_TRACE(Case.Size);
		EXPECT_EQ(SizeHintOfDirectDownloadPage(FString::FromUtf8(DirectDownloadPage(Case.Size, ""))), Case.Bytes);
	}
	EXPECT_EQ(SizeHintOfDirectDownloadPage(TEXT("<p>no size on this page</p>")), 0);
}

TEST(SharePageTest, AGivenSizeHintIsKept)
{
	UWebCommunicationRequestCompleteObject* Object = NewObject<UWebCommunicationRequestCompleteObject>();
	Object->expectedFileSize = 1000;
	Object->ParseSharePage(FString::FromUtf8(DirectDownloadPage("(1,5M)", "")), TEXT("https://host/uc?id=F1"));
	EXPECT_EQ(Object->expectedFileSize, 1000);
	Object->expectedFileSize = 0;
	Object->ParseSharePage(FString::FromUtf8(DirectDownloadPage("(1,5M)", "")), TEXT("https://host/uc?id=F1"));
	EXPECT_EQ(Object->expectedFileSize, 1572864);
}

class ShareLinkTest : public FWebComHttpTest
{
protected:
	TArray<FhttpRequest> CreateSharePage(const std::string& Path)
	{
		return FNodeCall(WebFunction(TEXT("CreateHttpRequestAnonfiles")))
			.Set(TEXT("url"), Url(Path))
			.Set(TEXT("optionalRequestID"), FlowId)
			.Run()
			.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
	}

	const FCompleteCall& RunFlow(const TArray<FhttpRequest>& Requests)
	{
		Execute(Requests);
		EXPECT_TRUE(WaitForCompletes(1));
		EXPECT_TRUE(WaitUntilFinished());
		EXPECT_FALSE(PumpUntil([&] { return Recorder->Completes.size() > 1; }, 0.2));
		EXPECT_TRUE(Recorder->FileInfos.empty()) << "the file-information event is never raised here";
		return OnlyComplete();
	}

	static void ExpectNoResponse(const FCompleteCall& Complete)
	{
		EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"No Response"}));
		EXPECT_EQ(Complete.statusCode, 500);
		EXPECT_EQ(Complete.requestID, FlowId);
	}
};

TEST_F(ShareLinkTest, TheSharePagesAnchorLeadsToTheFile)
{
	const std::string File = "\x01\x02file bytes\r\n\x03";
	Server.SetPage("/share/F1", 200,
		"<html>\r\n<a id=\"download-url\" class=\"btn\" href=\"" + Server.Url("/files/F1.bin") + "\"><img src=x></a>\r\n");
	Server.SetPage("/files/F1.bin", 200, File);
	const FCompleteCall& Complete = RunFlow(CreateSharePage("/share/F1"));

	ASSERT_EQ(Received().size(), 2u);
	EXPECT_EQ(Received()[1].Target, "/files/F1.bin");
	EXPECT_FALSE(Received()[1].HasHeader("Range"));
	EXPECT_EQ(BytesOf(Complete.byteData), File);
	EXPECT_EQ(Complete.statusCode, 200);
	EXPECT_EQ(Complete.requestID, FlowId);
	// Without a size hint only the follow-up reports, against its declared length.
	ASSERT_FALSE(Recorder->Downloads.empty());
	EXPECT_EQ(Recorder->Downloads.back().requestID, FlowId);
	EXPECT_EQ(Recorder->Downloads.back().size, float(File.size()) / MiB);
	EXPECT_EQ(Recorder->Downloads.back().percentDownload, 100.0f);
}

// No anchor, a link of another scheme: nothing is fetched, and the flow ends as a failed
// transfer. A first answer without any text line passes on as it came.
TEST_F(ShareLinkTest, PagesWithoutAFollowableLinkEndTheFlow)
{
	WriteNative(TEXT("secret.txt"), "local file");
	Server.SetPage("/no-anchor", 200, "<html><a href=\"" + Server.Url("/x") + "\">download</a></html>");
	Server.SetPage("/other-scheme", 200, "<a id=\"download-url\" href=\"file://" + Native(TEXT("secret.txt")) + "\"><b></a>");
	for (const char* Path : {"/no-anchor", "/other-scheme"})
	{
		SCOPED_TRACE(Path);
		Recorder->Completes.clear();
		const size_t Before = Received().size();
		ExpectNoResponse(RunFlow(CreateSharePage(Path)));
		EXPECT_EQ(Received().size(), Before + 1);
	}

	Recorder->Completes.clear();
	Server.SetPage("/empty", 200, "");
	const FCompleteCall& Empty = RunFlow(CreateSharePage("/empty"));
	EXPECT_EQ(Empty.statusCode, 200);
	EXPECT_TRUE(Empty.data.IsEmpty());
	EXPECT_EQ(Empty.requestID, FlowId);
}

// The direct-download flow with every request witnessed: the follow-up asks for the
// page's URL with the token, and its progress counts against the page's size hint.
TEST_F(ShareLinkTest, TheDirectDownloadFlowFollowsTheConfirmationToken)
{
	const std::string File(300000, 'f');
	Server.Handle("/uc", [&](const FRecordedRequest& Request, FResponseWriter& Writer) {
		const bool bConfirmed = Request.Target.find("confirm=") != std::string::npos;
		Writer.SendAnswer(Request, 200, {},
			bConfirmed ? File : DirectDownloadPage("(1,5M)", "<a href=\"/uc?export=download;confirm=T0k_3n&amp;id=F1\">Download</a>"));
	});
	TArray<FhttpRequest> Requests = CreateSharePage("/uc?id=F1&export=download");
	ASSERT_EQ(Requests.Num(), 1);
	// Addressed like the direct-download service, on the plain server that records requests.
	Requests[0].requestObject->shareService = EHTTPWebComShareService::E_DIRECT_DOWNLOAD;
	const FCompleteCall& Complete = RunFlow(Requests);

	ASSERT_EQ(Received().size(), 2u);
	EXPECT_EQ(Received()[1].Target, "/uc?id=F1&export=download&confirm=T0k_3n");
	EXPECT_TRUE(BytesOf(Complete.byteData) == File);
	EXPECT_EQ(Complete.requestID, FlowId);
	ASSERT_FALSE(Recorder->Downloads.empty());
	EXPECT_EQ(Recorder->Downloads.back().size, 1.5f);
	EXPECT_EQ(Recorder->Downloads.back().percentDownload, 300000.0f / 1572864.0f * 100.0f);
}

class DirectDownloadServiceTest : public ShareLinkTest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Https.IsRunning());
		Service.emplace(Https);
	}
	void TearDown() override
	{
		EXPECT_TRUE(WaitUntilFinished());
		Service.reset();
	}

	TArray<FhttpRequest> CreateGoogleDrive(int64 SizeHint)
	{
		return FNodeCall(WebFunction(TEXT("CreateHttpRequestGoogleDrive")))
			.Set(TEXT("downloadID"), FString(TEXT("F1")))
			.Set(TEXT("optionalRequestID"), FlowId)
			.Set(TEXT("optionalFileSizeInByte"), SizeHint)
			.Run()
			.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
	}

	FLoopbackHttpsServer Https;
	// Each request on a connection of its own: the server would wait for kept ones when it stops.
	FPersistentHeaders CloseConnections{{{TEXT("Connection"), TEXT("close")}}};
	std::optional<FDirectDownloadServiceOnLoopback> Service;
};

// An answer without a token is the file itself: it is the flow's complete event, and
// the first request without a size hint reports no progress.
TEST_F(DirectDownloadServiceTest, AnAnswerWithoutATokenIsTheFile)
{
	Https.SetPage("/uc", 200, "the file itself\r\nsecond line");
	const FCompleteCall& Complete = RunFlow(CreateGoogleDrive(0));
	EXPECT_EQ(BytesOf(Complete.byteData), "the file itself\r\nsecond line");
	EXPECT_EQ(Lines(Complete.data), (std::vector<std::string>{"the file itself", "second line"}));
	EXPECT_EQ(Complete.statusCode, 200);
	EXPECT_EQ(Complete.requestID, FlowId);
	EXPECT_TRUE(Recorder->Downloads.empty());
}

// A page with a token leads to the follow-up, which reports against the page's size
// hint, or against the caller's hint when one was given. (The server answers by path, so
// the follow-up fetches the page again; the token in its URL is witnessed above.)
TEST_F(DirectDownloadServiceTest, APageWithATokenLeadsToTheFollowUp)
{
	const std::string Page = DirectDownloadPage("(1,5M)", "<a href=\"/uc?export=download;confirm=T0k&amp;id=F1\">");
	Https.SetPage("/uc", 200, Page);
	for (const int64 Hint : {int64(0), int64(1000)})
	{
		SCOPED_TRACE(Hint);
		Recorder->Completes.clear();
		Recorder->Downloads.clear();
		const FCompleteCall& Complete = RunFlow(CreateGoogleDrive(Hint));
		EXPECT_EQ(BytesOf(Complete.byteData), Page);
		EXPECT_EQ(Complete.requestID, FlowId);
		ASSERT_FALSE(Recorder->Downloads.empty());
		for (const FDownloadCall& Progress : Recorder->Downloads)
		{
			EXPECT_EQ(Progress.requestID, FlowId);
			EXPECT_EQ(Progress.size, Hint == 0 ? 1.5f : 1000.0f / MiB);
			EXPECT_LE(Progress.percentDownload, 100.0f);
		}
	}
}
