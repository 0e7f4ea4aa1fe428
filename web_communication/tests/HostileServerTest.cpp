// Servers that break HTTP at every stage, and URLs that are no URLs: every executed
// request ends in exactly one completion event, the failure event where no answer came,
// and nothing crashes or hangs.
#include "WebComHttpTestSupport.h"

namespace
{
	// A head that never ends: header lines until the client gives up (or 64 MiB went out).
	void EndlessHeaders(const FRecordedRequest&, FResponseWriter& Writer)
	{
		const std::string Line = "X-Endless: " + std::string(1000, 'h') + "\r\n";
		bool bSent = Writer.Send("HTTP/1.1 200 OK\r\n");
		for (int Count = 0; bSent && Count < 65536; ++Count)
		{
			bSent = Writer.Send(Line);
		}
		Writer.Close();
	}
}

class HostileServerTest : public FWebComHttpTest
{
};

TEST_F(HostileServerTest, EveryBrokenAnswerEndsInOneEvent)
{
	const struct
	{
		const char* Path;
		FRequestHandler Handler;
		int Status;
	} Cases[] = {
		{"/garbage", LoopbackAnswers::RawBytes("this is not HTTP\r\n\r\n"), 500},
		{"/bad-status", LoopbackAnswers::RawBytes("HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\nhi"), 500},
		{"/binary", LoopbackAnswers::RawBytes(std::string("\x00\xff\xfe\r\n\r\n", 6)), 500},
		{"/reset", LoopbackAnswers::ResetConnection(), 500},
		{"/closed-in-status-line", LoopbackAnswers::RawBytes("HTTP/1.1 20"), 500},
		{"/closed-in-head", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n"), 500},
		{"/closed-after-head", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"), 500},
		{"/shorter-body", LoopbackAnswers::DropMidBody("abc", 10), 500},
		{"/endless-head", EndlessHeaders, 500},
		// More body than announced: the announced length is the answer.
		{"/longer-body", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdefgh"), 200},
		// A length beyond any number counts as none: the body runs to the close.
		{"/huge-length", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc"), 200},
		{"/redirect-loop", LoopbackAnswers::Redirect(307, "/redirect-loop"), 500},
		{"/redirect-nowhere", LoopbackAnswers::Redirect(302, ""), 302},
	};
	for (const auto& Case : Cases)
	{
		Server.Handle(Case.Path, Case.Handler);
		Execute(CreateGET(Url(Case.Path), {}, FString::FromUtf8(Case.Path)));
	}
	ASSERT_TRUE(WaitUntilFinished(60.0));
	ASSERT_EQ(Recorder->Completes.size(), std::size(Cases));
	for (const auto& Case : Cases)
	{
		const FString Id = FString::FromUtf8(Case.Path);
		const auto Found = std::find_if(
			Recorder->Completes.begin(), Recorder->Completes.end(), [&](const FCompleteCall& Event) { return Event.requestID == Id; });
		ASSERT_NE(Found, Recorder->Completes.end()) << Case.Path;
		EXPECT_EQ(Found->statusCode, Case.Status) << Case.Path;
		if (Case.Status == 500)
		{
			EXPECT_EQ(Lines(Found->data), (std::vector<std::string>{"No Response"})) << Case.Path;
		}
	}
}

// Downloads into a file with range answers that make no sense: nothing breaks, one event,
// and a 206 that cannot continue the file fails the download without touching it.
TEST_F(HostileServerTest, NonsenseContentRangesOfADownloadEndInOneEvent)
{
	const struct
	{
		const char* ContentRange;
		int Status;
		std::string Expected;
	} Cases[] = {
		{"bytes 4-7/99999999999999999999999999", 206, "part1234"},
		{"bytes 4-7/-5", 500, "part"},
		{"bytes 4-7/", 206, "part1234"},
		{"/", 500, "part"},
		{"garbage", 500, "part"},
		{"bytes 4-99999999999999999999999999/99999999999999999999999999", 500, "part"},
		{"bytes 4-3/10", 500, "part"},
		{"bytes -4-7/10", 500, "part"},
	};
	for (const auto& Case : Cases)
	{
		Recorder->Completes.clear();
		WriteNative(TEXT("dl.bin"), "part");
		Server.SetPage("/range", 206, "1234", {{"Content-Range", Case.ContentRange}});
		Execute(CreateDownload(Url("/range"), EHTTPWebComFileDownloadResumeType::E_RESUME, TEXT("dl.bin")));
		ASSERT_TRUE(WaitUntilFinished());
		EXPECT_EQ(OnlyComplete().statusCode, Case.Status) << Case.ContentRange;
		EXPECT_EQ(ReadNative(TEXT("dl.bin")), Case.Expected) << Case.ContentRange;
	}
}

TEST_F(HostileServerTest, MalformedUrlsEndInOneEvent)
{
	const struct
	{
		const TCHAR* Url;
		int Status;
	} Cases[] = {
		{TEXT(""), 400},
		{TEXT("ab"), 400},
		{TEXT("not a url"), 500},
		{TEXT("http://"), 500},
		{TEXT("://x"), 500},
		{TEXT("http://127.0.0.1:99999/"), 500},
		{TEXT("http://[::1/"), 500},
		{TEXT("http://127.0.0.1:1/\r\nInjected: 1"), 500},
		{TEXT("gopher://127.0.0.1/"), 500},
	};
	for (const auto& Case : Cases)
	{
		Recorder->Completes.clear();
		Execute(CreateGET(Case.Url, {}, TEXT("malformed")));
		ASSERT_TRUE(WaitUntilFinished());
		EXPECT_EQ(OnlyComplete().statusCode, Case.Status) << FString(Case.Url).ToUtf8();
	}
	EXPECT_TRUE(Received().empty());
}
