// What reaches the server, byte for byte.
#include "HttpTestSupport.h"

#include "Testing/StreamingSha256.h"

#include <fstream>
#include <unistd.h>

namespace
{
	// Every test here sends to one page that answers with the 6 bytes "stored", then inspects what
	// the server recorded.
	class FRequestBytesTest : public FHttpTest
	{
	protected:
		void SetUp() override { Server.SetPage("/sink", 200, "stored"); }
	};
}

TEST_F(FRequestBytesTest, RequestHeadHoldsTheHeadersSetAndCurlsHostAndAcceptOnly)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/sink?q=1");
	Request->SetHeader(TEXT("User-Agent"), TEXT("Test Agent"));
	// An empty value must still be sent, as the name and colon alone, rather than dropping the
	// header.
	Request->SetHeader(TEXT("X-Empty"), TEXT(""));
	// The accented letter is one character but two bytes on the wire, C3 A9.
	Request->SetHeader(TEXT("X-Text"), TEXT("caf\u00e9"));
	Run(*Request);

	// Comparing the whole head as one string also catches an added header, a changed order or a
	// stray blank.
	const std::string Expected = "GET /sink?q=1 HTTP/1.1\r\n"
		"Host: 127.0.0.1:" + std::to_string(Server.GetPort()) + "\r\n"
		"Accept: */*\r\n"
		"User-Agent: Test Agent\r\n"
		"X-Empty:\r\n"
		"X-Text: caf\xc3\xa9\r\n"
		"\r\n";
	EXPECT_EQ(OnlyRecordedRequest().Head, Expected);
}

TEST_F(FRequestBytesTest, EveryVerbGoesOutAsSetWithALengthOnlyWhereABodyBelongs)
{
	// Pairs the verb as the caller sets it with the one expected on the wire; bFramedBody marks
	// verbs that declare a length even when no body was set.
	struct FCase
	{
		const TCHAR* Verb;
		const char* SentVerb;
		bool bFramedBody;
	};
	const FCase Cases[] = {
		{TEXT("GET"), "GET", false},
		{TEXT("post"), "POST", true},
		{TEXT("PUT"), "PUT", true},
		{TEXT("PATCH"), "PATCH", true},
		{TEXT("DELETE"), "DELETE", false},
		{TEXT("OPTIONS"), "OPTIONS", false},
		{TEXT("HEAD"), "HEAD", false},
		{TEXT("PROPFIND"), "PROPFIND", false},
	};
	// The lower-case "post" row shows the upper-casing, and PROPFIND shows that verbs outside the
	// common set pass through.
	for (const FCase& Case : Cases)
	{
		TSharedRef<IHttpRequest> Request = MakeRequest(Case.Verb, "/sink");
		const std::shared_ptr<FRequestWatch> Seen = Run(*Request);
		SCOPED_TRACE(Case.SentVerb);
		ASSERT_TRUE(Seen->bConnected);
		EXPECT_EQ(Seen->Response->GetResponseCode(), 200);
		EXPECT_EQ(Utf8(Request->GetVerb()), Case.SentVerb);
		// The server keeps the requests of all earlier rows, so the newest is the last.
		const FRecordedRequest Recorded = Server.GetRequests().back();
		EXPECT_EQ(Recorded.Method, Case.SentVerb);
		// POST, PUT and PATCH without a body declare a length of 0; the other verbs must carry no
		// length value.
		EXPECT_EQ(Recorded.Header("Content-Length"), Case.bFramedBody ? "0" : "");
		EXPECT_FALSE(Recorded.HasHeader("Content-Type"));
		// The std::string makes this compare text; two plain character pointers would compare
		// addresses.
		if (Case.SentVerb == std::string("HEAD"))
		{
			// The head's declared length, without a body.
			EXPECT_EQ(Seen->Response->GetContentLength(), 6);
			EXPECT_EQ(Seen->Response->GetContent().Num(), 0);
		}
		else
		{
			EXPECT_EQ(Utf8(Seen->Response->GetContentAsString()), "stored");
		}
	}
}

TEST_F(FRequestBytesTest, LaterHeaderWithNameEqualIgnoringCaseReplacesTheEarlier)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("GET"), "/sink");
	Request->SetHeader(TEXT("X-Token"), TEXT("first"));
	Request->SetHeader(TEXT("Accept"), TEXT("text/plain"));
	// Differs from the first name only in case, so it must replace that value instead of adding a
	// second header.
	Request->SetHeader(TEXT("x-TOKEN"), TEXT("second"));
	EXPECT_EQ(Utf8(Request->GetHeader(TEXT("X-TOKEN"))), "second");
	Run(*Request);

	const FRecordedRequest Recorded = OnlyRecordedRequest();
	// The count matters beside the value: a duplicate line could hide behind a lookup that returns
	// one match.
	EXPECT_EQ(Recorded.CountHeaders("X-Token"), 1u);
	EXPECT_EQ(Recorded.Header("X-Token"), "second");
	// A header set by the caller takes the place of curl's own.
	EXPECT_EQ(Recorded.CountHeaders("Accept"), 1u);
	EXPECT_EQ(Recorded.Header("Accept"), "text/plain");
}

// Sends each kind of body with POST and PUT and compares it byte for byte, zero bytes and line
// breaks included.
TEST_F(FRequestBytesTest, BodiesArriveExactlyWithOneTrueContentLengthAndNothingAdded)
{
	static constexpr char BinaryBytes[] = "\0\x01\xff\r\n\x80 tail";
	// The explicit length keeps the leading zero byte, which would otherwise end the string at
	// once.
	const std::string Binary(BinaryBytes, sizeof(BinaryBytes) - 1);
	static constexpr char FileContents[] = "file bytes\r\n\0 and more";
	const std::string FileBytes(FileContents, sizeof(FileContents) - 1);
	const std::string Prefix = "--boundary\r\nContent-Type: text/plain\r\n\r\n";
	const std::string File = WriteTemporaryFile("body.bin", FileBytes);
	const std::string EmptyFile = WriteTemporaryFile("empty.bin", "");

	// SetBody applies one way of giving a body; Expected is the exact byte sequence the server
	// must record, and its size gives the expected length.
	struct FCase
	{
		const char* Name;
		std::function<void(IHttpRequest&)> SetBody;
		std::string Expected;
	};
	// The bodies with no bytes check that a length of 0 is still declared, and the last row checks
	// that a caller's "999" gives way to the real size.
	const std::vector<FCase> Cases = {
		{"bytes", [&](IHttpRequest& R) { R.SetContent(StringAsBytes(Binary)); }, Binary},
		{"text as UTF-8", [](IHttpRequest& R) { R.SetContentAsString(TEXT("a=1&b=\u00e9\u20ac")); }, "a=1&b=\xc3\xa9\xe2\x82\xac"},
		{"empty text", [](IHttpRequest& R) { R.SetContentAsString(TEXT("")); }, ""},
		{"streamed file", [&](IHttpRequest& R) { EXPECT_TRUE(R.SetContentAsStreamedFile(Text(File))); }, FileBytes},
		{"streamed file with prefix", [&](IHttpRequest& R) { EXPECT_TRUE(R.SetContentAsStreamedFileWithPrefix(StringAsBytes(Prefix), Text(File))); }, Prefix + FileBytes},
		{"empty streamed file", [&](IHttpRequest& R) { EXPECT_TRUE(R.SetContentAsStreamedFile(Text(EmptyFile))); }, ""},
		{"a wrong caller length", [&](IHttpRequest& R) { R.SetHeader(TEXT("content-length"), TEXT("999")); R.SetContent(StringAsBytes(Binary)); }, Binary},
	};
	for (const TCHAR* Verb : {TEXT("POST"), TEXT("PUT")})
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			TSharedRef<IHttpRequest> Request = MakeRequest(Verb, "/sink");
			Case.SetBody(*Request);
			// Checked before the start, so a streamed body must already report its prefix and file
			// size by then.
			EXPECT_EQ(Request->GetContentLength(), int32(Case.Expected.size()));
			ASSERT_TRUE(Run(*Request)->bConnected);

			const FRecordedRequest Recorded = Server.GetRequests().back();
			EXPECT_EQ(Recorded.Body, Case.Expected);
			EXPECT_EQ(Recorded.CountHeaders("Content-Length"), 1u);
			// The length counts bytes, not characters: the euro sign in the text row adds three.
			EXPECT_EQ(Recorded.Header("Content-Length"), std::to_string(Case.Expected.size()));
			// The length is the last header line, right before the body.
			EXPECT_EQ(Recorded.Headers.back().first, "Content-Length");
			// A known length leaves no need for chunked sending.
			EXPECT_FALSE(Recorded.HasHeader("Transfer-Encoding"));
			// curl can add "Expect: 100-continue" to uploads by itself, so its absence has to be
			// checked.
			EXPECT_FALSE(Recorded.HasHeader("Expect"));
			EXPECT_FALSE(Recorded.HasHeader("Content-Type"));
		}
	}
}

// The header is given here and must arrive once; the body tests above cover the opposite case,
// where none may be added.
TEST_F(FRequestBytesTest, ContentTypeGoesOutOnlyAsTheCallerSetIt)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("POST"), "/sink");
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Request->SetContentAsString(TEXT("a=1&b=2"));
	Run(*Request);

	const FRecordedRequest Recorded = OnlyRecordedRequest();
	EXPECT_EQ(Recorded.CountHeaders("Content-Type"), 1u);
	EXPECT_EQ(Recorded.Header("Content-Type"), "application/x-www-form-urlencoded");
	// "a=1&b=2" is 7 bytes.
	EXPECT_EQ(Recorded.Header("Content-Length"), "7");
	EXPECT_EQ(Recorded.Body, "a=1&b=2");
}

TEST_F(FRequestBytesTest, CallerLengthOnABodilessVerbIsSentTrue)
{
	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("DELETE"), "/sink");
	// DELETE without a body normally declares no length; once the caller sets one, it goes out
	// corrected from 12 to 0.
	Request->SetHeader(TEXT("Content-Length"), TEXT("12"));
	Run(*Request);
	EXPECT_EQ(OnlyRecordedRequest().Header("Content-Length"), "0");
}

// Writes Size bytes whose values depend on their offset, a megabyte at a time.
static void WritePatternFile(const std::string& Path, uint64_t Size)
{
	std::ofstream File(Path, std::ios::binary);
	std::string Block(1 << 20, '\0');
	for (uint64_t Offset = 0; Offset < Size; Offset += Block.size())
	{
		for (size_t Index = 0; Index < Block.size(); ++Index)
		{
			// Because values follow the offset in the file, a block lost, repeated or swapped
			// while sending changes the digest.
			Block[Index] = char(LoopbackAnswers::SyntheticByte(Offset + Index));
		}
		// The last block is cut to what remains: for 80 MiB plus 12345 bytes, 80 full blocks are
		// written and then 12345 bytes.
		File.write(Block.data(), std::streamsize(std::min<uint64_t>(Block.size(), Size - Offset)));
	}
}

static uint64_t ResidentBytes()
{
	std::ifstream Status("/proc/self/statm");
	uint64_t Pages = 0;
	uint64_t Resident = 0;
	// The first field is the total size of the process and is read only to reach the second, the
	// pages resident in memory.
	Status >> Pages >> Resident;
	return Resident * uint64_t(::sysconf(_SC_PAGESIZE));
}

TEST_F(FRequestBytesTest, LargeStreamedFileIsSentWholeWithoutBeingHeldInMemory)
{
	// The odd remainder makes the file end in the middle of a block, so the short last read is
	// tested too.
	constexpr uint64_t FileSize = (80ull << 20) + 12345;
	const std::string Path = TemporaryPath("large.bin");
	WritePatternFile(Path, FileSize);
	const std::string Prefix = "head before the file\r\n\r\n";
	// The expected digest is built in the order the body is sent, prefix first, then the file in
	// blocks, so the test itself never holds the file either.
	FStreamingSha256 Expected;
	Expected.Update(Prefix);
	{
		std::ifstream File(Path, std::ios::binary);
		std::string Block(1 << 20, '\0');
		// The final short read fails the stream but still delivers bytes, so gcount keeps the loop
		// going once more; the next read delivers none and ends it.
		while (File.read(Block.data(), std::streamsize(Block.size())) || File.gcount() > 0)
		{
			Expected.Update(std::string_view(Block.data(), size_t(File.gcount())));
		}
	}
	// The server keeps only the digest, so memory is the client's alone.
	Server.SetBodyRecordingLimit(0);

	TSharedRef<IHttpRequest> Request = MakeRequest(TEXT("PUT"), "/sink");
	ASSERT_TRUE(Request->SetContentAsStreamedFileWithPrefix(StringAsBytes(Prefix), Text(Path)));
	// Measured after the file was written and hashed, so memory taken by that work is not counted
	// against the upload.
	const uint64_t Baseline = ResidentBytes();
	uint64_t Peak = Baseline;
	std::shared_ptr<FRequestWatch> Seen = Watch(*Request);
	// Memory is sampled at each progress call, while the upload is under way; a measurement after
	// completion would miss buffers already freed.
	Seen->OnProgress = [&](const FHttpRequestPtr&) { Peak = std::max(Peak, ResidentBytes()); };
	Request->ProcessRequest();
	// A longer limit than in the other tests, since over 80 MiB must be read, sent and hashed.
	ASSERT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }, 120.0));

	ASSERT_TRUE(Seen->bConnected);
	const FRecordedRequest Recorded = OnlyRecordedRequest();
	EXPECT_EQ(Recorded.BodyLength, Prefix.size() + FileSize);
	EXPECT_EQ(Recorded.Header("Content-Length"), std::to_string(Prefix.size() + FileSize));
	// The digest stands in for the body, which the server did not record.
	EXPECT_EQ(Recorded.BodySha256, Expected.FinishHex());
	// The 32 MiB allowance leaves room for transfer buffers but lies far below the 80 MiB that
	// holding the file would add.
	EXPECT_LT(Peak - Baseline, 32ull << 20) << "the file was loaded instead of streamed";

	// Upload progress grows to the whole body.
	ASSERT_FALSE(Seen->Progress.empty());
	for (size_t Index = 1; Index < Seen->Progress.size(); ++Index)
	{
		// Equal neighbours are allowed here, because a progress call may come from received bytes
		// alone.
		EXPECT_LE(Seen->Progress[Index - 1].BytesSent, Seen->Progress[Index].BytesSent);
	}
	// The sent total counts the prefix as well as the file: 24 + 83898425 = 83898449 bytes, which
	// fits the 32-bit counters.
	EXPECT_EQ(uint64_t(Seen->Progress.back().BytesSent), Prefix.size() + FileSize);
	EXPECT_EQ(Request->GetContentLength(), int32(Prefix.size() + FileSize));
	EXPECT_TRUE(Seen->bEveryHandlerOnGameThread);
	EXPECT_FALSE(Seen->bProgressAfterCompletion);
}
