// Bad input and failing servers: each ends in one completion, never inside the call, never a crash.
#include "HttpTestSupport.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// A port on 127.0.0.1 that nothing listens on: bound once, then released.
	uint16_t FreePort()
	{
		// Address keeps port 0, which asks the system to pick a free port; getsockname then reads
		// back the one chosen.
		const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
		::close(Socket);
		// The socket stores the port in network byte order, while the URL needs it in host order.
		return ntohs(Address.sin_port);
	}

	// One row of the table below. The flags default to false, so a row with only a name and a
	// lambda expects no response and makes no claim about what the server saw.
	struct FFailureCase
	{
		const char* Name;
		// Makes the request, given the test's server.
		std::function<void(IHttpRequest&, FLoopbackHttpServer&)> Configure;
		// Whether the failure leaves a partial response behind.
		bool bHasResponse = false;
		// Whether the layer refused before anything reached the server.
		bool bRefusedUnsent = false;
	};

	class FFailureTest : public FHttpTest, public ::testing::WithParamInterface<FFailureCase>
	{
	};

	void Url(IHttpRequest& Request, const std::string& Url)
	{
		// The URL is passed on unescaped, so blanks and line breaks in a case reach SetURL as
		// written.
		Request.SetURL(FString::FromUtf8(Url));
	}
}

// Runs once per table row. Configure sets up both the request and, where needed, the server's
// answer before Run starts the transfer.
TEST_P(FFailureTest, EndsInOneUnconnectedCompletion)
{
	// Half a second instead of the default 60 lets the cases with a silent or stalled server end
	// quickly.
	FHttpModule::Get().SetHttpActivityTimeout(0.5f);
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	GetParam().Configure(*Request, Server);
	const std::shared_ptr<FRequestWatch> Seen = Run(*Request);

	EXPECT_EQ(Seen->Completions, 1);
	EXPECT_FALSE(Seen->bConnected);
	// Compared both ways: a missing partial response fails the test just as an unexpected one
	// does.
	EXPECT_EQ(bool(Seen->Response), GetParam().bHasResponse);
	EXPECT_FALSE(Request->GetFailureReason().IsEmpty());
	EXPECT_TRUE(Seen->bEveryHandlerOnGameThread);
	// Rows without this flag may or may not have reached the server, so its counts are checked
	// only here.
	if (GetParam().bRefusedUnsent)
	{
		EXPECT_EQ(Server.GetRequests().size(), 0u);
		// The request count alone would miss a connection that was opened and then dropped without
		// a request.
		EXPECT_EQ(Server.GetConnectionCount(), 0u);
	}
}

// The two trailing flags are bHasResponse and bRefusedUnsent, in that order. Rows with "false,
// true" must be stopped before any connection, while those with a lone "true" fail after a
// response head has arrived.
INSTANTIATE_TEST_SUITE_P(BadInput, FFailureTest, ::testing::Values(
	FFailureCase{"EmptyUrl", [](IHttpRequest&, FLoopbackHttpServer&) {}, false, true},
	FFailureCase{"UrlWithBlank", [](IHttpRequest& R, FLoopbackHttpServer& S) { Url(R, S.Url("/a b")); }, false, true},
	FFailureCase{"UrlWithLineBreak", [](IHttpRequest& R, FLoopbackHttpServer& S) { Url(R, S.Url("/a\r\nX-Injected: 1")); }, false, true},
	FFailureCase{"MalformedUrl", [](IHttpRequest& R, FLoopbackHttpServer&) { Url(R, "http://[::1"); }},
	FFailureCase{"NotAUrl", [](IHttpRequest& R, FLoopbackHttpServer&) { Url(R, "just words"); }, false, true},
	FFailureCase{"UnknownScheme", [](IHttpRequest& R, FLoopbackHttpServer& S) { Url(R, "gopher://127.0.0.1:" + std::to_string(S.GetPort()) + "/"); }, false, true},
	FFailureCase{"FileScheme", [](IHttpRequest& R, FLoopbackHttpServer&) { Url(R, "file:///etc/hostname"); }},
	FFailureCase{"HeaderValueWithLineBreak", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		Url(R, S.Url("/page"));
		// The break sits inside the value; sent as is, the rest would become a header line of its
		// own.
		R.SetHeader(TEXT("X-Name"), TEXT("value\r\nX-Injected: 1"));
	}, false, true},
	FFailureCase{"HeaderValueWithBareLineFeed", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		Url(R, S.Url("/page"));
		// Bare line feeds count as breaks too, even in a header whose value the layer replaces
		// with the true length.
		R.SetHeader(TEXT("Content-Length"), TEXT("5\n\nbody"));
	}, false, true},
	FFailureCase{"HeaderNameWithBlank", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		Url(R, S.Url("/page"));
		R.SetHeader(TEXT("Bad Name"), TEXT("value"));
	}, false, true},
	FFailureCase{"VerbWithRequestLine", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		Url(R, S.Url("/page"));
		// The verb starts the request line, so a break in it would end that line early.
		R.SetVerb(TEXT("GET / HTTP/1.1\r\nX:"));
	}, false, true},
	FFailureCase{"StreamedFileRemovedBeforeStart", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// The process id in the name keeps test runs at the same time from sharing the file.
		const std::string Path = std::filesystem::temp_directory_path() / ("http-test-vanishing-" + std::to_string(::getpid()));
		// The temporary stream closes at the end of this statement, so the file is complete before
		// it is set as the body.
		std::ofstream(Path) << "soon gone";
		Url(R, S.Url("/page"));
		R.SetVerb(TEXT("PUT"));
		// Setting the body succeeds because the file still exists; removing it afterwards moves
		// the failure to the start of the request.
		EXPECT_TRUE(R.SetContentAsStreamedFile(FString::FromUtf8(Path)));
		std::filesystem::remove(Path);
	}, false, true},
	FFailureCase{"RefusedPort", [](IHttpRequest& R, FLoopbackHttpServer&) { Url(R, "http://127.0.0.1:" + std::to_string(FreePort()) + "/"); }},
	FFailureCase{"DroppedMidBody", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// The body breaks off after its first 9 bytes, but the head was already in, so a partial
		// response remains.
		S.Handle("/drop", LoopbackAnswers::DropMidBody("only part", 1000));
		Url(R, S.Url("/drop"));
	}, true},
	FFailureCase{"ResetConnection", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		S.Handle("/reset", LoopbackAnswers::ResetConnection());
		Url(R, S.Url("/reset"));
	}},
	FFailureCase{"ClosedWithoutAnswer", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		S.Handle("/closed", LoopbackAnswers::RawBytes(""));
		Url(R, S.Url("/closed"));
	}},
	FFailureCase{"GarbageAnswer", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// The bytes include a zero, so the string is built with an explicit length; sizeof also
		// counts the closing zero, hence the minus one.
		static constexpr char Garbage[] = "\x16\x03\x01 not http at all\r\n\r\n\0\xff";
		S.Handle("/garbage", LoopbackAnswers::RawBytes(std::string(Garbage, sizeof(Garbage) - 1)));
		Url(R, S.Url("/garbage"));
	}},
	FFailureCase{"BrokenStatusLine", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// ParseStatusCode gives 0 for "abc", so this head can never count as complete and no
		// response is expected.
		S.Handle("/broken", LoopbackAnswers::RawBytes("HTTP/1.1 abc\r\nContent-Length: 2\r\n\r\nok"));
		Url(R, S.Url("/broken"));
	}},
	FFailureCase{"NeverAnswered", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// Only the activity timeout set by the test ends this transfer.
		S.Handle("/silent", LoopbackAnswers::NeverAnswer());
		Url(R, S.Url("/silent"));
	}},
	FFailureCase{"StalledMidBody", [](IHttpRequest& R, FLoopbackHttpServer& S) {
		// Nothing releases the gate, so the second piece stays held back and the activity timeout
		// ends a transfer that already has a response.
		S.Handle("/stalled", LoopbackAnswers::InPieces({"some", "never sent"}, S.MakeGate()));
		Url(R, S.Url("/stalled"));
	}, true}),
	[](const ::testing::TestParamInfo<FFailureCase>& Info) { return std::string(Info.param.Name); });
