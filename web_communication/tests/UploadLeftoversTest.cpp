// searchUploadLeftovers and repairFileAfterUpload, called by name as a Blueprint does,
// on files made by hand and on a file left by a streamed upload whose restore never ran.
#include "MidBodyHoldingServer.h"
#include "Testing/GameThreadPump.h"
#include "TruncateUploadedFileThread.h"
#include "UploadTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	// OriginalFileSize has a meaning of its own when bFound is false: a parsed but unusable number
	// is still passed on, as the negative case below shows.
	struct FSearchResult
	{
		bool bFound = false;
		int64 OriginalFileSize = 0;
	};

	class FUploadLeftoversTest : public FUploadTest
	{
	protected:
		FSearchResult Search(const FString& Relative)
		{
			FNodeCall Call(WebFunction(TEXT("searchUploadLeftovers")));
			// The outputs start out as the caller's variables held them.
			Call.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd)
				.Set(TEXT("filePath"), Relative)
				.Set(TEXT("foundLeftovers"), true)
				.Set(TEXT("originalFileSize"), int64(-99))
				.Run();
			return {Call.Get<bool>(TEXT("foundLeftovers")), Call.Get<int64>(TEXT("originalFileSize"))};
		}
		bool Repair(const FString& Relative)
		{
			FNodeCall Call(WebFunction(TEXT("repairFileAfterUpload")));
			Call.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd).Set(TEXT("filePath"), Relative).Run();
			return Call.Get<bool>(TEXT("ReturnValue"));
		}
		// A PUT_STREAM_MP upload of Relative to Url, created and executed by name.
		void UploadStreamed(const std::string& Url, const FString& Relative, const FString& Id)
		{
			FNodeCall Create(WebFunction(TEXT("CreateHttpRequestFileUploadPUT")));
			Create.Set(TEXT("url"), FString::FromUtf8(Url))
				.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd)
				.Set(TEXT("filePath"), Relative)
				.Set(TEXT("fileID"), FString(TEXT("upfile")))
				.Set(TEXT("uploadType"), EHTTPWebComFileUploadType::PUT_STREAM_MP)
				.Set(TEXT("optionalRequestID"), Id)
				.Run();
			FNodeCall(WebFunction(TEXT("executeHttpRequests"))).Set(TEXT("httpRequests"), Create.Get<TArray<FhttpRequest>>(TEXT("httpRequests"))).Run();
		}
	};

	// Unlike ClosingBoundaryText this leaves out the leading line end, so that a case can omit it.
	// Number is text, which allows malformed values. The line is 36 bytes plus the length of
	// Number, so 37 for one digit and 56 for the longest accepted number of twenty characters.
	std::string Delimiter(const std::string& Number)
	{
		return "------UE4WebCommunicationPlugin_" + Number + "--\r\n";
	}
}

TEST_F(FUploadLeftoversTest, SearchReadsOnlyADelimiterLineOfThisModuleWithAPositiveSize)
{
	struct FCase
	{
		const char* Name;
		std::string Contents;
		bool bFound;
		int64 OriginalFileSize;
	};
	const std::string Hello = "hello";
	// The last bytes of the file are tried as windows of differing length, so the length of a line
	// matters as much as its text. Without its line end the one-digit line has 35 bytes, under the
	// minimum of 37. In the zero byte case the same 35 bytes are followed by the zero and "9--",
	// which makes 39, and the text read from that window stops at the zero.
	const std::vector<FCase> Cases = {
		{"a five-byte upload's leftover", Hello + "\r\n" + Delimiter("5"), true, 5},
		{"lower case", Hello + "\r\n------ue4webcommunicationplugin_5--\r\n", true, 5},
		// Windows start at 37 bytes: a one-digit line without its line end is too short.
		{"no line end after it", Hello + "\r\n------UE4WebCommunicationPlugin_5--", false, 0},
		{"a decimal fraction is dropped", std::string(40, 'x') + "\r\n" + Delimiter("12.9"), true, 12},
		{"an explicit plus", std::string(40, 'x') + "\r\n" + Delimiter("+7"), true, 7},
		{"twenty characters fit", "\r\n" + Delimiter("+1234567890123456789"), true, 1234567890123456789},
		{"twenty-one do not", "\r\n" + Delimiter("+12345678901234567890"), false, 0},
		{"the number 0", std::string(40, 'x') + "\r\n" + Delimiter("0"), false, 0},
		{"a negative number", std::string(40, 'x') + "\r\n" + Delimiter("-3"), false, -3},
		{"not a number", std::string(40, 'x') + "\r\n" + Delimiter("5x"), false, 0},
		{"no number", std::string(40, 'x') + "\r\n" + Delimiter(""), false, 0},
		{"another prefix", std::string(40, 'x') + "\r\n------UE4WebCommunicationPlugin5--\r\n", false, 0},
		{"no closing dashes", std::string(40, 'x') + "\r\n------UE4WebCommunicationPlugin_5\r\n", false, 0},
		{"six dashes and other text", std::string(40, 'x') + "------ and then some other text that goes on--\r\n", false, 0},
		{"36 bytes", std::string(30, 'x') + "------", false, 0},
		{"40 bytes without a delimiter line", std::string(40, 'x'), false, 0},
		{"a zero byte ends the text", std::string(40, 'x') + "\r\n------UE4WebCommunicationPlugin_5--" + std::string(1, '\0') + "9--", true, 5},
		{"empty", "", false, 0},
	};
	// Every case overwrites the same file, so the outcome also shows that nothing is remembered
	// from the search before.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteNative(TEXT("file.bin"), Case.Contents);
		const FSearchResult Result = Search(TEXT("file.bin"));
		EXPECT_EQ(Result.bFound, Case.bFound);
		EXPECT_EQ(Result.OriginalFileSize, Case.OriginalFileSize);
	}
	// A path that cannot be read as a file gives the same answer as an empty file: nothing found
	// and 0, not the seeded values.
	std::filesystem::create_directories(Native(TEXT("a directory")));
	for (const FString& Relative : {FString(TEXT("missing.bin")), FString(TEXT("a directory"))})
	{
		const FSearchResult Result = Search(Relative);
		EXPECT_FALSE(Result.bFound);
		EXPECT_EQ(Result.OriginalFileSize, 0);
	}
}

TEST_F(FUploadLeftoversTest, RepairCutsAnUnrestoredUploadBackOnceAndNothingElse)
{
	// A streamed upload whose restore never ran (the process ended first).
	WriteNative(TEXT("clip.txt"), "hello");
	FhttpRequest Upload = DescribePut(EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("clip.txt"));
	// Build alone appends the closing boundary and sends nothing, which leaves the file as an
	// interrupted process would. The tail for a 5-byte file is 39 bytes long, hence 44.
	ASSERT_TRUE(Build(Upload));
	ASSERT_EQ(ReadNative(TEXT("clip.txt")).size(), 44u);
	const FSearchResult Found = Search(TEXT("clip.txt"));
	EXPECT_TRUE(Found.bFound);
	EXPECT_EQ(Found.OriginalFileSize, 5);
	EXPECT_TRUE(Repair(TEXT("clip.txt")));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello");
	// The first repair removed the line that a repair needs as its evidence, so a second call
	// changes nothing and returns false.
	EXPECT_FALSE(Repair(TEXT("clip.txt")));
	EXPECT_FALSE(Search(TEXT("clip.txt")).bFound);

	// Two unrestored uploads: the later boundary goes first, then the earlier one.
	WriteNative(TEXT("twice.txt"), "hello");
	FhttpRequest First = DescribePut(EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("twice.txt"));
	FhttpRequest Second = DescribePut(EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("twice.txt"));
	// The size is taken when a request is built, not when it is described. First finds 5 bytes and
	// leaves 44, Second finds 44 and appends a boundary with that number, so each repair undoes
	// exactly one layer: to 44, then to 5.
	ASSERT_TRUE(Build(First));
	ASSERT_TRUE(Build(Second));
	EXPECT_EQ(Search(TEXT("twice.txt")).OriginalFileSize, 44);
	EXPECT_TRUE(Repair(TEXT("twice.txt")));
	EXPECT_EQ(ReadNative(TEXT("twice.txt")).size(), 44u);
	EXPECT_TRUE(Repair(TEXT("twice.txt")));
	EXPECT_EQ(ReadNative(TEXT("twice.txt")), "hello");

	struct FRefused
	{
		const char* Name;
		std::string Contents;
	};
	// A repair needs the number to point exactly at the line end in front of the delimiter line.
	// In the fourth case that line end is at offset 35 while the number says 5. In the last case
	// offset 5 is where the line begins, but the bytes there are dashes and not a line end.
	const std::vector<FRefused> Refused = {
		{"nothing found", std::string(50, 'x')},
		{"the number 0", std::string(40, 'x') + "\r\n" + Delimiter("0")},
		{"a number beyond the file's size", "hello\r\n" + Delimiter("500")},
		// The number does not say where the line begins: cutting there would take the
		// file's own bytes.
		{"a number short of where the line begins", "hello, more of the file's own bytes\r\n" + Delimiter("5")},
		{"no line end in front of the delimiter line", "hello" + Delimiter("5")},
	};
	for (const FRefused& Case : Refused)
	{
		SCOPED_TRACE(Case.Name);
		WriteNative(TEXT("file.bin"), Case.Contents);
		EXPECT_FALSE(Repair(TEXT("file.bin")));
		// Returning false is not enough: a refused file must also keep every byte.
		EXPECT_EQ(ReadNative(TEXT("file.bin")), Case.Contents);
	}
	// A lower-case leftover is repaired like the original.
	WriteNative(TEXT("lower.bin"), "hello\r\n------ue4webcommunicationplugin_5--\r\n");
	EXPECT_TRUE(Repair(TEXT("lower.bin")));
	EXPECT_EQ(ReadNative(TEXT("lower.bin")), "hello");
}

TEST_F(FUploadLeftoversTest, RepairRefusesAFileWhoseRestoreIsStillToCome)
{
	WriteNative(TEXT("clip.txt"), "hello");
	FhttpRequest Upload = DescribePut(EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("clip.txt"));
	ASSERT_TRUE(Build(Upload));
	// From here until the worker has finished, the file belongs to the pending restore. Searching
	// only reads and still reports the leftover, but a repair would cut the file behind the
	// worker's back. The three checks that follow have to run within the worker's delay.
	QueueUploadRestore(Upload.requestObject->request);
	EXPECT_TRUE(Search(TEXT("clip.txt")).bFound);
	EXPECT_FALSE(Repair(TEXT("clip.txt")));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")).size(), 44u);
	ASSERT_TRUE(WaitForRestore(Path(TEXT("clip.txt"))));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello");
	EXPECT_FALSE(Search(TEXT("clip.txt")).bFound);
}

TEST_F(FUploadLeftoversTest, RepairRefusesAFileWhileItsStreamedUploadsRunAndUntilTheLastRestore)
{
	// Large enough that the transfer stalls mid-body while the server stops reading.
	std::string Contents(4 << 20, '\0');
	for (size_t Index = 0; Index < Contents.size(); ++Index)
	{
		Contents[Index] = char(Index * 131 % 251);
	}
	WriteNative(TEXT("big.bin"), Contents);
	FMidBodyHoldingServer Held(64 * 1024);
	const FString File = Path(TEXT("big.bin"));
	const auto ExpectBusy = [&](const char* When) {
		SCOPED_TRACE(When);
		EXPECT_TRUE(Search(TEXT("big.bin")).bFound) << "the search still reports what it finds";
		EXPECT_FALSE(Repair(TEXT("big.bin")));
		EXPECT_GT(ReadNative(TEXT("big.bin")).size(), Contents.size()) << "the file must be left as it is";
	};
	FBoundRecorder Recorder;
	const auto CompleteOf = [&](const TCHAR* Id) -> const FCompleteCall* {
		for (const FCompleteCall& Complete : Recorder->Completes)
		{
			if (Complete.requestID == Id)
			{
				return &Complete;
			}
		}
		return nullptr;
	};

	UploadStreamed(Held.Url("/held"), TEXT("big.bin"), TEXT("held"));
	ASSERT_TRUE(PumpUntil([&] { return Held.WaitUntilHeld(0.0); }, 30.0));
	ExpectBusy("while the first upload is held mid-body");

	// A second upload of the file while the first still runs finishes first; its restore
	// takes only its own boundary off, and the first upload still sends the file.
	UploadStreamed(Server.Url("/upload"), TEXT("big.bin"), TEXT("quick"));
	ASSERT_TRUE(PumpUntil([&] { return CompleteOf(TEXT("quick")) != nullptr; }, 30.0));
	ExpectBusy("once the second upload has finished");
	ASSERT_TRUE(PumpUntil([&] { return !IsUploadRestorePending(File); }, 15.0));
	ExpectBusy("after the second upload's restore");

	Held.Release();
	ASSERT_TRUE(PumpUntil([&] { return CompleteOf(TEXT("held")) != nullptr; }, 30.0));
	// Until its restore, or restored already: either way there is nothing to cut.
	EXPECT_FALSE(Repair(TEXT("big.bin")));
	ASSERT_TRUE(Held.WaitForWholeBody(5.0));
	EXPECT_EQ(CompleteOf(TEXT("held"))->statusCode, 200);
	const std::string Boundary = "UE4WebCommunicationPlugin_" + std::to_string(Contents.size());
	const std::string Body = MultipartBody(Boundary, FilePartHead("upfile", "big.bin", "application/octet-stream"), Contents);
	EXPECT_EQ(Held.DeclaredLength(), Body.size());
	EXPECT_TRUE(Held.Body() == Body) << "the server must receive every byte of the first upload";

	ASSERT_TRUE(WaitForRestore(File));
	EXPECT_TRUE(ReadNative(TEXT("big.bin")) == Contents);
	EXPECT_FALSE(Repair(TEXT("big.bin")));
}
