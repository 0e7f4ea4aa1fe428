// What executeHttpRequests puts on the wire, byte for byte as the loopback server
// received it, and which requests it refuses to send.
#include "HttpModule.h"
#include "Testing/LoopbackHttpsServer.h"
#include "WebComHttpTestSupport.h"

namespace
{
	// Kept as a full copy because the tests compare the whole value; a change to the string the
	// executor sends has to be repeated here.
	const char* const FixedUserAgent =
		"UE4 Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/69.0.3497.81 Safari/537.36";
	const char* const FormContentType = "application/x-www-form-urlencoded";

	// The position of a header among those received, names compared ignoring case.
	size_t IndexOfHeader(const FRecordedRequest& Request, std::string_view Name)
	{
		for (size_t Index = 0; Index < Request.Headers.size(); ++Index)
		{
			// FString's == ignores letter case, which is why both names are converted from UTF-8
			// rather than compared as bytes.
			if (FString::FromUtf8(Request.Headers[Index].first) == FString::FromUtf8(Name))
			{
				return Index;
			}
		}
		// npos is the largest size_t, so a missing header on the right of an EXPECT_LT would
		// satisfy it. Check that a header is present as well as where it stands.
		return std::string::npos;
	}
}

class RequestExecutionTest : public FWebComHttpTest
{
protected:
	void SetUp() override { Server.SetPage("/page", 200, "ok"); }

	// Executes the requests and returns what the server received, once every request ended.
	std::vector<FRecordedRequest> Run(const TArray<FhttpRequest>& Requests)
	{
		// Execute only starts the work, so the wait has to come before Received() is read. A
		// failed wait is reported with EXPECT because ASSERT cannot be used in a function that
		// returns a value.
		Execute(Requests);
		EXPECT_TRUE(WaitUntilFinished());
		return Received();
	}
};

TEST_F(RequestExecutionTest, GetSendsTheFixedHeadersThenPersistentOnesThenItsOwn)
{
	// The persistent "Accept: text/plain" competes with the request's own "accept:
	// application/json", which differs in letter case too. Names must be matched ignoring case for
	// only one of them to be sent.
	FPersistentHeaders Persistent({{TEXT("X-Persistent"), TEXT("p")}, {TEXT("Accept"), TEXT("text/plain")}});
	const std::vector<FRecordedRequest> Got =
		Run(CreateGET(Url("/page?q=1"), {{TEXT("accept"), TEXT("application/json")}, {TEXT("X-Own"), TEXT("o")}}));

	ASSERT_EQ(Got.size(), 1u);
	const FRecordedRequest& Request = Got[0];
	// Everything up to the first CRLF is the request line; the query string has to survive in it.
	EXPECT_EQ(Request.Head.substr(0, Request.Head.find("\r\n")), "GET /page?q=1 HTTP/1.1");
	EXPECT_EQ(Request.Header("User-Agent"), FixedUserAgent);
	EXPECT_EQ(Request.Header("Content-Type"), FormContentType);
	EXPECT_EQ(Request.Header("X-Persistent"), "p");
	EXPECT_EQ(Request.Header("X-Own"), "o");
	// The description's value of a name both have, sent once.
	EXPECT_EQ(Request.CountHeaders("Accept"), 1u);
	EXPECT_EQ(Request.Header("Accept"), "application/json");
	// Three pairwise checks chain into one order: User-Agent, Content-Type, X-Persistent, X-Own.
	EXPECT_LT(IndexOfHeader(Request, "User-Agent"), IndexOfHeader(Request, "Content-Type"));
	EXPECT_LT(IndexOfHeader(Request, "Content-Type"), IndexOfHeader(Request, "X-Persistent"));
	EXPECT_LT(IndexOfHeader(Request, "X-Persistent"), IndexOfHeader(Request, "X-Own"));
	EXPECT_FALSE(Request.HasHeader("Range"));
	EXPECT_FALSE(Request.HasHeader("Content-Length"));
	EXPECT_TRUE(Request.Body.empty());

	const FCompleteCall& Complete = OnlyComplete();
	EXPECT_EQ(Complete.statusCode, 200);
	// No ID was passed to CreateGET above, so "get" is the ID a request gets by default here.
	EXPECT_EQ(Complete.requestID, TEXT("get"));
}

TEST_F(RequestExecutionTest, DescriptionHeadersReplaceTheFixedOnes)
{
	const std::vector<FRecordedRequest> Got =
		Run(CreateGET(Url("/page"), {{TEXT("user-agent"), TEXT("mine/1.0")}, {TEXT("CONTENT-TYPE"), TEXT("text/x")}}));
	ASSERT_EQ(Got.size(), 1u);
	// The count matters as much as the value: a header added beside the fixed one, instead of
	// replacing it, would give 2.
	EXPECT_EQ(Got[0].CountHeaders("User-Agent"), 1u);
	EXPECT_EQ(Got[0].Header("User-Agent"), "mine/1.0");
	EXPECT_EQ(Got[0].CountHeaders("Content-Type"), 1u);
	EXPECT_EQ(Got[0].Header("Content-Type"), "text/x");
}

TEST_F(RequestExecutionTest, PostSendsTheFormBodyWithItsLength)
{
	// The last row tells bytes from characters: "name=" is 5 bytes, each accented letter 2 and "t"
	// 1, which makes 10, while the text has only 8 characters. The empty form still has to
	// announce a length of 0.
	const struct
	{
		FHeaderMap Fields;
		std::string Body;
		std::string Length;
	} Cases[] = {
		{{{TEXT("a"), TEXT("1")}, {TEXT("b"), TEXT("2")}}, "a=1&b=2", "7"},
		{{}, "", "0"},
		// The length counts the UTF-8 bytes.
		{{{TEXT("name"), TEXT("\u00e9t\u00e9")}}, "name=\xc3\xa9t\xc3\xa9", "10"},
	};
	for (const auto& Case : Cases)
	{
		const std::vector<FRecordedRequest> Got = Run(CreatePOST(Url("/page"), {}, Case.Fields));
		ASSERT_FALSE(Got.empty());
		// The newest entry belongs to this round, whatever earlier rounds left in the list.
		const FRecordedRequest& Request = Got.back();
		EXPECT_EQ(Request.Method, "POST");
		EXPECT_EQ(Request.Body, Case.Body);
		EXPECT_EQ(Request.CountHeaders("Content-Length"), 1u);
		EXPECT_EQ(Request.Header("Content-Length"), Case.Length);
		EXPECT_EQ(Request.Header("Content-Type"), FormContentType);
	}
	// Completions are not cleared between rounds, so the total must equal the number of cases.
	EXPECT_EQ(Recorder->Completes.size(), std::size(Cases));
}

TEST_F(RequestExecutionTest, IndividualSendsEveryVerbWithItsBodyAndNoHeadersOfItsOwn)
{
	// The lower-case "patch" shows that the method is upper-cased on the wire, while the X-Verb
	// value keeps the caller's spelling.
	const TCHAR* const Verbs[] = {TEXT("GET"), TEXT("HEAD"), TEXT("POST"), TEXT("PUT"), TEXT("DELETE"), TEXT("TRACE"), TEXT("OPTIONS"),
		TEXT("CONNECT"), TEXT("patch")};
	for (const TCHAR* Verb : Verbs)
	{
		// The upper-cased verb doubles as the request ID, which ties the completion checked below
		// to this round.
		const FString Upper = FString(Verb).ToUpper();
		const std::vector<FRecordedRequest> Got = Run(CreateIndividual(Url("/page"), {{TEXT("X-Verb"), Verb}}, Verb, TEXT("abc"), Upper));
		ASSERT_FALSE(Got.empty()) << Upper.ToUtf8();
		const FRecordedRequest& Request = Got.back();
		EXPECT_EQ(Request.Method, Upper.ToUtf8());
		EXPECT_EQ(Request.Header("X-Verb"), FString(Verb).ToUtf8());
		EXPECT_EQ(Request.Header("User-Agent"), FixedUserAgent);
		EXPECT_FALSE(Request.HasHeader("Content-Type")) << Upper.ToUtf8();
		// HEAD is the one verb here whose content is dropped: neither "abc" nor its length of 3
		// may be sent.
		const bool bHead = Upper == TEXT("HEAD");
		EXPECT_EQ(Request.Body, bHead ? "" : "abc") << Upper.ToUtf8();
		EXPECT_EQ(Request.Header("Content-Length"), bHead ? "" : "3") << Upper.ToUtf8();
		ASSERT_FALSE(Recorder->Completes.empty());
		EXPECT_EQ(Recorder->Completes.back().requestID, Upper);
		EXPECT_EQ(Recorder->Completes.back().statusCode, 200) << Upper.ToUtf8();
	}
}

TEST_F(RequestExecutionTest, IndividualContentLengthIsAlwaysTheTrueOneSentOnce)
{
	// An empty DELETE carries no body and no length.
	std::vector<FRecordedRequest> Got = Run(CreateIndividual(Url("/page"), {{TEXT("X-A"), TEXT("1")}}, TEXT("DELETE"), TEXT("")));
	ASSERT_EQ(Got.size(), 1u);
	EXPECT_EQ(Got[0].Method, "DELETE");
	EXPECT_FALSE(Got[0].HasHeader("Content-Length"));
	EXPECT_TRUE(Got[0].Body.empty());

	// The creator's length of a two-byte character, and a caller's false length.
	Got = Run(CreateIndividual(Url("/page"), {{TEXT("X-A"), TEXT("1")}}, TEXT("DELETE"), TEXT("\u00e9"), TEXT("length"), true));
	// The character is one TCHAR but the two bytes C3 A9 in UTF-8, and the length must be that of
	// the bytes.
	EXPECT_EQ(Got.back().Header("Content-Length"), "2");
	EXPECT_EQ(Got.back().Body, "\xc3\xa9");
	Got = Run(CreateIndividual(Url("/page"), {{TEXT("Content-Length"), TEXT("999")}}, TEXT("PUT"), TEXT("abc")));
	// The caller's 999 must be replaced by 3, the size of "abc". Sending both would leave the
	// server with two contradicting lengths.
	EXPECT_EQ(Got.back().CountHeaders("Content-Length"), 1u);
	EXPECT_EQ(Got.back().Header("Content-Length"), "3");
	EXPECT_EQ(Got.back().Body, "abc");
	EXPECT_EQ(Recorder->Completes.size(), 3u);
}

TEST_F(RequestExecutionTest, DescriptionsRunInOrderAndOnesWithoutCallbackObjectAreSkipped)
{
	TArray<FhttpRequest> Requests;
	// A default description has no callback object. It stands first so that skipping it must not
	// stop the two valid ones behind it.
	Requests.Add(FhttpRequest());
	Requests = CreateGET(Url("/page?1"), {}, TEXT("one"), Requests);
	Requests = CreateGET(Url("/page?2"), {}, TEXT("two"), Requests);
	// A copy taken before the run gives the later loop something to compare the caller's array
	// with.
	const TArray<FhttpRequest> Before = Requests;
	const std::vector<FRecordedRequest> Got = Run(Requests);
	EXPECT_EQ(Got.size(), 2u);
	ASSERT_EQ(Recorder->Completes.size(), 2u);
	// Only the difference of the IDs is checked, so the test holds whichever of the two requests
	// completes first.
	EXPECT_NE(Recorder->Completes[0].requestID, Recorder->Completes[1].requestID);
	// The caller's descriptions are not changed by the execution.
	ASSERT_EQ(Requests.Num(), 3);
	for (int32 Index = 0; Index < Requests.Num(); ++Index)
	{
		EXPECT_EQ(Requests[Index].url, Before[Index].url);
		EXPECT_EQ(Requests[Index].requestObject, Before[Index].requestObject);
	}
}

TEST_F(RequestExecutionTest, CancelBeforeExecutionIsForgotten)
{
	// The gate keeps the answer from completing until the test opens it, so the request can be
	// observed while it is still in progress.
	const std::shared_ptr<FServerGate> Gate = Server.MakeGate();
	Server.Handle("/slow", LoopbackAnswers::InPieces({"one-", "two-", "three"}, Gate));
	Cancel(TEXT("early"));
	Execute(CreateGET(Url("/slow"), {}, TEXT("early")));
	// The ID must be gone from the set once Execute returns, or the earlier cancel could hit the
	// new request that reuses it. The complete "one-two-three" below confirms that it did not.
	EXPECT_FALSE(WebLibraryDefaults()->CancelledRequestIds.Contains(TEXT("early")));
	ASSERT_TRUE(WaitForDownloadEvents(1));
	Gate->Open();
	ASSERT_TRUE(WaitForCompletes(1));
	EXPECT_EQ(OnlyComplete().statusCode, 200);
	EXPECT_EQ(BytesOf(OnlyComplete().byteData), "one-two-three");
}

// Header names or values that would break the head apart never reach the wire: the
// request ends with the failure event, whether the header is persistent or its own.
TEST_F(RequestExecutionTest, HeadersWithLineBreaksOrNulAreNeverSent)
{
	// The string is put together in steps because a literal passed as a TCHAR pointer would end at
	// the NUL.
	FString WithNul = TEXT("a");
	WithNul.AppendChar(TCHAR(0));
	WithNul += TEXT("b");
	// CRLF, a lone LF, a lone CR and NUL are each tried in a value, and CRLF in a name as well.
	// The lone CR goes in as a persistent header, so both sources of headers are covered.
	const struct
	{
		const TCHAR* Name;
		FString Value;
		bool bPersistent;
	} Cases[] = {
		{TEXT("X-Bad"), TEXT("a\r\nInjected: 1"), false},
		{TEXT("X-Bad"), TEXT("a\nb"), false},
		{TEXT("X-Bad"), TEXT("a\rb"), true},
		{TEXT("X-Bad"), WithNul, false},
		{TEXT("X-\r\nBad"), TEXT("v"), false},
	};
	for (const auto& Case : Cases)
	{
		// OnlyComplete has to find just this round's completion, so the previous one is removed
		// first.
		Recorder->Completes.clear();
		{
			// The persistent header must live until the request has ended, and the enclosing block
			// ends its life before the next round.
			FPersistentHeaders Persistent(Case.bPersistent ? FHeaderMap{{Case.Name, Case.Value}} : FHeaderMap());
			const FHeaderMap Own = Case.bPersistent ? FHeaderMap() : FHeaderMap{{Case.Name, Case.Value}};
			Execute(CreateGET(Url("/page"), Own, TEXT("bad-header")));
			ASSERT_TRUE(WaitUntilFinished());
		}
		const FCompleteCall& Failure = OnlyComplete();
		EXPECT_EQ(Lines(Failure.data), (std::vector<std::string>{"No Response"}));
		// This 500 comes from the client side: the final check shows that the server received
		// nothing it could have answered.
		EXPECT_EQ(Failure.statusCode, 500);
		EXPECT_TRUE(Failure.header.IsEmpty());
		EXPECT_EQ(Failure.requestID, TEXT("bad-header"));
	}
	EXPECT_TRUE(Received().empty());
}

TEST_F(RequestExecutionTest, OnlyHttpAndHttpsAreFollowedAndRedirectsEndAfterTen)
{
	// A redirect to plain HTTP is followed, which proves that redirects work at all before the
	// refused ones are tried.
	Server.Handle("/to-page", LoopbackAnswers::Redirect(302, Server.Url("/page")));
	Server.Handle("/to-ftp", LoopbackAnswers::Redirect(302, "ftp://127.0.0.1:" + std::to_string(Server.GetPort()) + "/x"));
	Server.Handle("/to-file", LoopbackAnswers::Redirect(301, "file:///etc/hostname"));
	Server.Handle("/loop", LoopbackAnswers::Redirect(302, "/loop"));

	Execute(CreateGET(Url("/to-page"), {}, TEXT("followed")));
	ASSERT_TRUE(WaitUntilFinished());
	EXPECT_EQ(OnlyComplete().statusCode, 200);
	EXPECT_EQ(BytesOf(OnlyComplete().byteData), "ok");

	// The first address uses ftp directly; the next two reach a forbidden scheme only through a
	// redirect. "/loop" stays on HTTP and fails by its number of redirects alone.
	const FString Refused[] = {FString::FromUtf8("ftp://127.0.0.1:" + std::to_string(Server.GetPort()) + "/x"), Url("/to-ftp"), Url("/to-file"),
		Url("/loop")};
	for (const FString& Start : Refused)
	{
		Recorder->Completes.clear();
		Execute(CreateGET(Start, {}, TEXT("refused")));
		ASSERT_TRUE(WaitUntilFinished());
		// A refused redirect must surface as the failure event, not as the 301 or 302 that led to
		// it.
		EXPECT_EQ(OnlyComplete().statusCode, 500) << Start.ToUtf8();
		EXPECT_EQ(Lines(OnlyComplete().data), (std::vector<std::string>{"No Response"}));
	}
	size_t LoopRequests = 0;
	for (const FRecordedRequest& Request : Received())
	{
		// Received() also holds the requests for the other pages, so only those for "/loop" are
		// counted.
		LoopRequests += Request.Path() == "/loop" ? 1 : 0;
	}
	EXPECT_EQ(LoopRequests, 11u) << "the first request and ten redirects";
}

TEST_F(RequestExecutionTest, CertificatesAreVerified)
{
	FLoopbackHttpsServer Https;
	ASSERT_TRUE(Https.IsRunning());
	Https.SetPage("/secure", 200, "secret");
	FHttpModule& Http = FHttpModule::Get();
	// The CA file is a setting of the shared module, not of one request, so the old value is kept
	// to be put back.
	const FString PreviousCa = Http.GetCaCertificateFile();

	// The first attempt runs to its end before the CA file is set, so the two requests differ in
	// what they trust.
	Execute(CreateGET(FString::FromUtf8(Https.Url("/secure")), {}, TEXT("untrusted")));
	ASSERT_TRUE(WaitUntilFinished());
	Http.SetCaCertificateFile(FString::FromUtf8(Https.GetCaCertificateFile()));
	// No connection is kept: the server would wait for it when it stops.
	Execute(CreateGET(FString::FromUtf8(Https.Url("/secure")), {{TEXT("Connection"), TEXT("close")}}, TEXT("trusted")));
	ASSERT_TRUE(WaitUntilFinished());
	Http.SetCaCertificateFile(PreviousCa);

	ASSERT_EQ(Recorder->Completes.size(), 2u);
	// The first request had ended before the second was started, so index 0 is the untrusted one.
	EXPECT_EQ(Recorder->Completes[0].statusCode, 500);
	EXPECT_EQ(Recorder->Completes[1].statusCode, 200);
	EXPECT_EQ(BytesOf(Recorder->Completes[1].byteData), "secret");
}
