// What the caller learns of the server's answer.
#include "HttpTestSupport.h"

using FResponseTest = FHttpTest;

// An HTTP error status is still a delivered answer: bConnected and Succeeded describe the
// exchange, and the 404 is left for the caller to read from the response code.
TEST_F(FResponseTest, ErrorStatusStillCountsAsConnected)
{
	Server.SetPage("/missing", 404, "no such page");
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/missing");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	EXPECT_EQ(Seen->Completions, 1);
	EXPECT_TRUE(Seen->bConnected);
	ASSERT_TRUE(Seen->Response);
	EXPECT_EQ(Seen->Response->GetResponseCode(), 404);
	EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "no such page");
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	// The request hands out the very response object that the completion handler was given.
	EXPECT_EQ(Request->GetResponse(), Seen->Response);
}

TEST_F(FResponseTest, AllHeadersAreNameColonValueLinesWithRepeatedNamesJoined)
{
	// The two X-Multi entries differ in case and have another header between them, so joining has
	// to ignore case and cannot rely on the lines being neighbours.
	Server.SetPage("/headers", 200, "body", {{"X-Multi", "a"}, {"Set-Cookie", "k=v"}, {"x-multi", "b"}, {"X-Spaced", "  padded  "}});
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/headers");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);
	ASSERT_TRUE(Seen->Response);

	std::vector<std::string> Lines;
	for (const FString& Line : Seen->Response->GetAllHeaders())
	{
		Lines.push_back(Utf8(Line));
	}
	// The vectors compare in order: a joined header keeps the spelling and the place of its first
	// occurrence. Content-Length is not in the list given to SetPage; 4 is the size of "body".
	EXPECT_EQ(Lines, (std::vector<std::string>{"X-Multi: a, b", "Set-Cookie: k=v", "X-Spaced: padded", "Content-Length: 4"}));
	EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("x-MULTI"))), "a, b");
	EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("X-Absent"))), "");
	EXPECT_EQ(Seen->Response->GetContentLength(), 4);
}

TEST_F(FResponseTest, RedirectsAreFollowedAndLeaveNoTraceInTheResponse)
{
	// X-Hop exists only on the 302, which makes it the marker for headers leaking from the first
	// answer into the final one.
	Server.Handle("/start", [this](const FRecordedRequest& Request, FResponseWriter& Writer) {
		Writer.SendAnswer(Request, 302, {{"Location", Server.Url("/final")}, {"X-Hop", "1"}}, "moved");
	});
	Server.SetPage("/final", 200, "arrived", {{"X-Final", "yes"}});
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/start");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	ASSERT_TRUE(Seen->bConnected);
	EXPECT_EQ(Seen->Response->GetResponseCode(), 200);
	EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "arrived");
	EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("X-Final"))), "yes");
	EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("X-Hop"))), "");
	// The two are X-Final and Content-Length; a Location or X-Hop left over from the 302 would
	// raise the count.
	EXPECT_EQ(Seen->Response->GetAllHeaders().Num(), 2);
	// The URL that was set, not the one the redirect led to.
	EXPECT_EQ(Utf8(Request->GetURL()), Server.Url("/start"));
	EXPECT_EQ(Utf8(Seen->Response->GetURL()), Server.Url("/start"));
	// Two recorded requests show that the client really went to /start and then to /final.
	EXPECT_EQ(Server.GetRequests().size(), 2u);
}

TEST_F(FResponseTest, BodyIsSentAgainAfterATemporaryRedirect)
{
	// A 307 obliges the client to repeat the same method and body at the new address, unlike a
	// 302, after which clients may change the method.
	Server.Handle("/upload", LoopbackAnswers::Redirect(307, Server.Url("/stored")));
	Server.SetPage("/stored", 201, "");
	const std::string FileBytes = "streamed body";
	const std::string File = WriteTemporaryFile("body.txt", FileBytes);
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("PUT"), "/upload");
	// The body has two sources, a prefix in memory and a file read as a stream, so sending it
	// again means starting both from the beginning.
	Request->SetContentAsStreamedFileWithPrefix(StringAsBytes("prefix:"), Text(File));
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	ASSERT_TRUE(Seen->bConnected);
	EXPECT_EQ(Seen->Response->GetResponseCode(), 201);
	const std::vector<FRecordedRequest> Requests = Server.GetRequests();
	// This has to be an ASSERT, because the lines below index the second request.
	ASSERT_EQ(Requests.size(), 2u);
	EXPECT_EQ(Requests[1].Method, "PUT");
	EXPECT_EQ(Requests[1].Body, "prefix:" + FileBytes);
}

TEST_F(FResponseTest, InterimAnswerLeavesOnlyTheFinalHead)
{
	// A 100 answer has no body, so the final status line follows directly after its blank line, in
	// the same run of bytes.
	Server.Handle("/interim", LoopbackAnswers::RawBytes(
		"HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
		"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Final: 1\r\n\r\nok"));
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/interim");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	ASSERT_TRUE(Seen->bConnected);
	EXPECT_EQ(Seen->Response->GetResponseCode(), 200);
	EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("X-Interim"))), "");
	// Content-Length and X-Final: the headers of the final head alone.
	EXPECT_EQ(Seen->Response->GetAllHeaders().Num(), 2);
	EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "ok");
}

TEST_F(FResponseTest, ContentLengthIsTheDeclaredOneAndZeroWhenNoneWasDeclared)
{
	// With neither a Content-Length nor chunked framing, the body ends where the server closes the
	// connection.
	Server.Handle("/unframed", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nread to the end"));
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/unframed");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	ASSERT_TRUE(Seen->bConnected);
	// Zero here means that no length was declared, not that the body is empty: 15 bytes arrive
	// below.
	EXPECT_EQ(Seen->Response->GetContentLength(), 0);
	EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "read to the end");
}

TEST_F(FResponseTest, CompressedBodiesArriveAsSent)
{
	// A gzip stream of "hello"; no client asked for it, so nothing may undo it.
	static constexpr char GzipBytes[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\x07\x00\x86\xa6\x10\x36\x05\x00\x00\x00";
	// The size is passed explicitly because the stream contains zero bytes, at which a plain C
	// string would end; the 1 taken off is the literal's own terminator.
	const std::string Gzip(GzipBytes, sizeof(GzipBytes) - 1);
	Server.SetPage("/gzip", 200, Gzip, {{"Content-Encoding", "gzip"}});
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/gzip");
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	ASSERT_TRUE(Seen->bConnected);
	EXPECT_EQ(BytesAsString(Seen->Response->GetContent()), Gzip);
	EXPECT_FALSE(OnlyRecordedRequest().HasHeader("Accept-Encoding"));
}

TEST_F(FResponseTest, RangesOfFilesAndOfResourcesAbove4GiB)
{
	const std::string FileBytes = "0123456789abcdef";
	Server.Handle("/file", LoopbackAnswers::Ranged(LoopbackAnswers::FileResource(WriteTemporaryFile("ranged.txt", FileBytes))));
	Server.Handle("/ignoring", LoopbackAnswers::Ranged(LoopbackAnswers::FileResource(WriteTemporaryFile("whole.txt", FileBytes)),
		LoopbackAnswers::ERanges::Ignore));
	// 6 GiB is 6442450944 bytes. Both that size and the offset 5000000000 exceed 32 bits; cut to
	// 32 bits the offset would become 705032704.
	constexpr uint64_t HugeSize = 6ull << 30;
	Server.Handle("/huge", LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(HugeSize)));
	std::string HugeTail;
	// The expected bytes are computed from their absolute positions, so the test holds 100 bytes
	// of the resource rather than all of it.
	for (uint64_t Index = 5000000000ull; Index < 5000000100ull; ++Index)
	{
		HugeTail += char(LoopbackAnswers::SyntheticByte(Index));
	}

	// A null Range sends no Range header, and an empty ContentRange expects none in the answer,
	// since GetHeader gives an empty string for an absent name.
	struct FCase
	{
		const char* Path;
		const TCHAR* Range;
		int32 Status;
		std::string ContentRange;
		std::string Body;
	};
	// With 16 bytes the last position is 15: an end of 100 is cut to 15, "-3" means the last three
	// bytes (13 to 15), and a start of 16 is already outside and gives 416. A server may also
	// ignore the range and send everything with 200, so only the status tells a part from the
	// whole.
	const std::vector<FCase> Cases = {
		{"/file", TEXT("bytes=0-0"), 206, "bytes 0-0/16", "0"},
		{"/file", TEXT("bytes=10-"), 206, "bytes 10-15/16", "abcdef"},
		{"/file", TEXT("bytes=12-100"), 206, "bytes 12-15/16", "cdef"},
		{"/file", TEXT("bytes=-3"), 206, "bytes 13-15/16", "def"},
		{"/file", TEXT("bytes=16-"), 416, "bytes */16", ""},
		{"/file", nullptr, 200, "", FileBytes},
		{"/ignoring", TEXT("bytes=4-7"), 200, "", FileBytes},
		{"/huge", TEXT("bytes=5000000000-5000000099"), 206, "bytes 5000000000-5000000099/6442450944", HugeTail},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path + std::string(" ") + (Case.Range ? Utf8(Case.Range) : "no range"));
		TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), Case.Path);
		if (Case.Range)
		{
			Request->SetHeader(TEXT("Range"), Case.Range);
		}
		const std::shared_ptr<FRequestWatch> Seen = Run(*Request);
		// A failure here leaves the whole test, so the remaining cases do not run.
		ASSERT_TRUE(Seen->bConnected);
		EXPECT_EQ(Seen->Response->GetResponseCode(), Case.Status);
		EXPECT_EQ(Utf8(Seen->Response->GetHeader(TEXT("Content-Range"))), Case.ContentRange);
		EXPECT_EQ(BytesAsString(Seen->Response->GetContent()), Case.Body);
	}
}

TEST_F(FResponseTest, SequentialRequestsShareOneKeptAliveConnection)
{
	Server.SetPage("/page", 200, "again");
	// Each round waits for its completion before the next begins, so the connection is idle again
	// when the next request needs one.
	for (int Round = 0; Round < 3; ++Round)
	{
		TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/page");
		ASSERT_TRUE(Run(*Request)->bConnected);
	}
	EXPECT_EQ(Server.GetRequests().size(), 3u);
	// The server belongs to this test alone, so a count of 1 means rounds two and three reused the
	// first round's connection, although each round made a new request object.
	EXPECT_EQ(Server.GetConnectionCount(), 1u);
}
