// The upload builder against the loopback server, byte for byte: every body form, the
// streamed multipart upload's closing boundary on disk until its restore, names that
// could inject headers, and the descriptions that are refused.
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/StreamingSha256.h"
#include "TruncateUploadedFileThread.h"
#include "UploadProgress.h"
#include "UploadTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <regex>

namespace
{
	using EUpload = EHTTPWebComFileUploadType;

	// A sparse file of Size bytes: large sizes cost no disk.
	void MakeSparseFile(const std::string& Path, uint64_t Size)
	{
		// resize_file works only on an existing file, so an empty one is created first. Growing it
		// then leaves a hole that reads as zeros.
		std::ofstream(Path, std::ios::binary).close();
		std::filesystem::resize_file(Path, Size);
	}

	uint64_t ResidentBytes()
	{
		// The second number in statm counts resident pages; the first is read only to step over
		// it. If the file cannot be read the result is 0.
		std::ifstream Statm("/proc/self/statm");
		uint64_t Pages = 0;
		uint64_t Resident = 0;
		Statm >> Pages >> Resident;
		return Resident * uint64_t(::sysconf(_SC_PAGESIZE));
	}

	std::vector<std::string> FilesIn(const std::filesystem::path& Directory)
	{
		std::vector<std::string> Names;
		for (const auto& Entry : std::filesystem::directory_iterator(Directory))
		{
			Names.push_back(Entry.path().filename().string());
		}
		// A directory iterator gives its entries in no fixed order, and the callers compare whole
		// lists. Subdirectories are listed along with files.
		std::sort(Names.begin(), Names.end());
		return Names;
	}
}

TEST_F(FUploadTest, InMemoryBodiesCarryTheFilePartTheFormFieldsInMapOrderAndTheClosingDelimiter)
{
	// The length is given because the text holds a zero byte, at which a plain literal would end.
	// The line break followed by dashes imitates the start of a delimiter and must pass through
	// unchanged.
	const std::string Contents("binary\0\r\n------ body \xff", 22);
	WriteNative(TEXT("docs/report.pdf"), Contents);
	struct FCase
	{
		const char* Name;
		FhttpRequest Description;
		std::string Method;
		std::vector<std::pair<std::string, std::string>> Fields;
	};
	// Form fields belong to the POST form only. Here they are set on a PUT, and the expected body
	// has none.
	FhttpRequest PutWithStrayFields = DescribePut(EUpload::PUT, TEXT("docs/report.pdf"));
	PutWithStrayFields.POSTData.Add(TEXT("never"), TEXT("sent"));
	// zeta stands before alpha to show that fields go out in the order they were added, not
	// sorted. The line break in a field's value is kept: unlike a name, a value lies in the part's
	// body and cannot start a header.
	std::vector<FCase> Cases = {
		{"PUT", DescribePut(EUpload::PUT, TEXT("docs/report.pdf")), "PUT", {}},
		{"PUT carries no form fields", PutWithStrayFields, "PUT", {}},
		{"POST_UPLOAD", DescribePost(TEXT("docs/report.pdf"), TEXT("upfile"), {{TEXT("zeta"), TEXT("1")}, {TEXT("alpha"), TEXT("two words\r\n")}}),
			"POST", {{"zeta", "1"}, {"alpha", "two words\r\n"}}},
		{"POST_UPLOAD without fields", DescribePost(TEXT("docs/report.pdf"), TEXT("upfile"), {}), "POST", {}},
	};
	for (FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FRecordedRequest Recorded = Send(Case.Description);
		EXPECT_EQ(Recorded.Method, Case.Method);
		EXPECT_EQ(Recorded.Target, "/upload");
		// An in-memory boundary depends on the clock, so it cannot be known beforehand. It is read
		// from the recorded request and then used to build the expected body.
		const std::string Boundary = BoundaryOf(Recorded);
		// The low 32 bits of the clock as a signed number.
		std::smatch Number;
		ASSERT_TRUE(std::regex_match(Boundary, Number, std::regex("UE4WebCommunicationPlugin_(-?[1-9][0-9]*|0)"))) << Boundary;
		// Parsed as a wider type, so that a number just outside the 32-bit range fails the two
		// range checks instead of throwing.
		const long long Value = std::stoll(Number[1]);
		EXPECT_GE(Value, INT_MIN);
		EXPECT_LE(Value, INT_MAX);
		EXPECT_EQ(Recorded.Body, MultipartBody(Boundary, FilePartHead("upfile", "report.pdf", "application/pdf"), Contents, Case.Fields));
		EXPECT_EQ(Recorded.CountHeaders("Content-Length"), 1u);
		EXPECT_EQ(Recorded.Header("Content-Length"), std::to_string(Recorded.Body.size()));
	}
}

TEST_F(FUploadTest, StreamedMultipartKeepsItsClosingBoundaryOnDiskUntilTheRestoreTwoSecondsAfterCompletion)
{
	WriteNative(TEXT("clip.txt"), "hello");
	const FString File = Path(TEXT("clip.txt"));
	const std::shared_ptr<FServerGate> Gate = Server.MakeGate();
	Server.Handle("/upload", [Gate](const FRecordedRequest& Request, FResponseWriter& Writer) {
		// The answer waits here until the gate opens. That holds the upload between sent and
		// completed, so the file can be inspected in this state.
		Gate->Pass();
		Writer.SendAnswer(Request, 201, {}, "");
	});

	FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_MP, TEXT("clip.txt"));
	// Building alone already appends the tail to the file on disk; the checks up to the start of
	// the request rely on it.
	ASSERT_TRUE(Build(Description));
	// The description and its callback object name the streamed file and its size before.
	EXPECT_EQ(Description.filePath, File);
	EXPECT_EQ(Description.originalFileSize, 5);
	EXPECT_EQ(Description.requestObject->request.filePath, File);
	EXPECT_EQ(Description.requestObject->request.originalFileSize, 5);
	// A streamed boundary ends in the file's size before the append, here 5, and so can be
	// predicted, unlike the clock-based one of the in-memory forms.
	const std::string Boundary = "UE4WebCommunicationPlugin_5";
	const std::string Tail = ClosingBoundaryText(Boundary);
	// The boundary name has 27 characters. Six dashes before it and two after make 35, and the two
	// line breaks bring the tail to 39 bytes.
	ASSERT_EQ(Tail.size(), 39u);
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello" + Tail);

	const std::shared_ptr<FUploadCompletion> Completion = Start();
	ASSERT_TRUE(Server.WaitForRequestCount(1, std::chrono::seconds(10)));
	// Held by the server: the file still carries its tail, and the leftover search sees it.
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello" + Tail);
	bool bFound = false;
	int64 OriginalSize = 0;
	// The search is given only the file's name, yet it must return 5, the size before the append,
	// and not the 44 bytes now on disk.
	UWebCommunicationBPLibrary::searchUploadLeftovers(EHTTPWebComFileUpload::E_gd, TEXT("clip.txt"), bFound, OriginalSize);
	EXPECT_TRUE(bFound);
	EXPECT_EQ(OriginalSize, 5);
	// The tail is on disk, but the restore is listed only once the upload has completed. The same
	// call returns true further down.
	EXPECT_FALSE(IsUploadRestorePending(File)) << "a running upload is not listed";

	const FRecordedRequest Recorded = Server.GetRequests()[0];
	EXPECT_EQ(Recorded.Method, "PUT");
	EXPECT_EQ(BoundaryOf(Recorded), Boundary);
	const std::string Expected = MultipartBody(Boundary, FilePartHead("upfile", "clip.txt", "text/plain"), "hello");
	EXPECT_EQ(Recorded.Body, Expected);
	// One honest length, N = 5 + the tail + the head, as the last header line.
	EXPECT_EQ(Recorded.CountHeaders("Content-Length"), 1u);
	EXPECT_EQ(Recorded.Header("Content-Length"), std::to_string(Expected.size()));
	EXPECT_EQ(Recorded.Headers.back().first, "Content-Length");

	Gate->Open();
	ASSERT_TRUE(WaitFor(Completion));
	EXPECT_EQ(Completion->Status, 201);
	// Taken after the wait returns, so slightly later than the completion itself. The lower bound
	// checked below is therefore 1900 milliseconds and not the full two seconds.
	const auto Finished = std::chrono::steady_clock::now();
	// Finished, not yet restored: a further streamed multipart upload of the file is refused.
	EXPECT_TRUE(IsUploadRestorePending(File));
	FhttpRequest Again = DescribePut(EUpload::PUT_STREAM_MP, TEXT("clip.txt"));
	// An accepted second build would take the 44 bytes for the original size and append another
	// tail, and the first restore would then no longer fit the file. The next line shows that the
	// tail is there just once.
	EXPECT_FALSE(Build(Again));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello" + Tail);

	ASSERT_TRUE(WaitForRestore(File));
	EXPECT_GE(std::chrono::steady_clock::now() - Finished, std::chrono::milliseconds(1900));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello");
	FhttpRequest AfterRestore = DescribePut(EUpload::PUT_STREAM_MP, TEXT("clip.txt"));
	EXPECT_TRUE(Build(AfterRestore));
	// This build has appended a tail again but is never started, so no completion will queue its
	// restore. It is queued by hand, from the copy of the description that the callback object
	// keeps.
	QueueUploadRestore(AfterRestore.requestObject->request);
	EXPECT_TRUE(WaitForRestore(File));
	EXPECT_EQ(ReadNative(TEXT("clip.txt")), "hello");
}

TEST_F(FUploadTest, CopyStreamSendsAFreshCopyUnderTheSourceNameAndDeletesTheCopyLater)
{
	const std::string Contents(3000, 'c');
	WriteNative(TEXT("dir/movie.MP4"), Contents);
	WriteNative(TEXT("dir/noext"), "abc");
	struct FCase
	{
		FString Relative;
		std::string FileName;
		std::string Mime;
		std::string Contents;
		// The copy's name is the source's base name, a marker with 32 hexadecimal digits, and the
		// extension in its original case.
		std::string CopyPattern;
	};
	const std::vector<FCase> Cases = {
		{TEXT("dir/movie.MP4"), "movie.MP4", "video/mp4", Contents, "movie_UEUploadCopy_[0-9A-F]{32}\\.MP4"},
		// No extension: the generic type, and a copy name that ends with the dot.
		{TEXT("dir/noext"), "noext", "application/octet-stream", "abc", "noext_UEUploadCopy_[0-9A-F]{32}\\."},
	};
	std::vector<FString> Copies;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.FileName);
		// Kept as a variable because sending changes it: filePath names the copy afterwards, and
		// that is the only way to learn the random name.
		FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_COPY, Case.Relative, TEXT(""));
		const FRecordedRequest Recorded = Send(Description);
		// The number is the size of the source, 3000 and 3 for the two cases, since the copy is
		// measured before its tail is appended.
		const std::string Boundary = "UE4WebCommunicationPlugin_" + std::to_string(Case.Contents.size());
		EXPECT_EQ(BoundaryOf(Recorded), Boundary);
		// The parts name the source file; an empty field name is two quotes.
		EXPECT_EQ(Recorded.Body, MultipartBody(Boundary, FilePartHead("", Case.FileName, Case.Mime), Case.Contents));
		EXPECT_EQ(ReadNative(Case.Relative), Case.Contents);

		// The copy lies beside the source and carries the tail until its restore.
		const std::filesystem::path Copy(Description.filePath.ToUtf8());
		EXPECT_EQ(Copy.parent_path(), std::filesystem::path(Native(TEXT("dir"))));
		EXPECT_TRUE(std::regex_match(Copy.filename().string(), std::regex(Case.CopyPattern))) << Copy.filename();
		EXPECT_EQ(Description.originalFileSize, int64(Case.Contents.size()));
		// The copy must be read here, right after the upload: about two seconds later the restore
		// deletes it.
		std::ifstream CopyStream(Copy, std::ios::binary);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(CopyStream), {}), Case.Contents + ClosingBoundaryText(Boundary));
		Copies.push_back(Description.filePath);
	}
	// Both copies are deleted about two seconds after their uploads finished; the
	// sources were never changed.
	for (const FString& Copy : Copies)
	{
		// For a copy, restoring means deleting, so only after both waits can the directory be
		// expected to hold the two sources alone.
		ASSERT_TRUE(WaitForRestore(Copy));
	}
	EXPECT_EQ(FilesIn(Native(TEXT("dir"))), (std::vector<std::string>{"movie.MP4", "noext"}));
	EXPECT_EQ(ReadNative(TEXT("dir/movie.MP4")), Contents);
	EXPECT_EQ(ReadNative(TEXT("dir/noext")), "abc");
}

TEST_F(FUploadTest, RawStreamSendsTheFileAloneWithItsFourHeaders)
{
	// The explicit length carries the zero byte into the file. A body sent as text would stop
	// after "raw".
	const std::string Contents("raw\0bytes", 9);
	WriteNative(TEXT("data/track.ogg"), Contents);
	WriteNative(TEXT("data/README"), "plain");
	struct FCase
	{
		FString Relative;
		FString fileID;
		FHeaderLines Headers;
		std::string Contents;
	};
	const std::vector<FCase> Cases = {
		{TEXT("data/track.ogg"), TEXT("id \"7\""),
			{{"fileid", "id \"7\""}, {"filename", "track.ogg"}, {"fileformat", "ogg"}, {"mimetype", "audio/ogg"}}, Contents},
		{TEXT("data/README"), TEXT(""), {{"fileid", ""}, {"filename", "README"}, {"fileformat", ""}, {"mimetype", "application/octet-stream"}},
			"plain"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Relative.ToUtf8());
		FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_BLANK, Case.Relative, Case.fileID);
		const FRecordedRequest Recorded = Send(Description);
		EXPECT_EQ(Recorded.Method, "PUT");
		EXPECT_EQ(Recorded.Body, Case.Contents);
		// There is no multipart envelope here, so no boundary has to be announced. The type
		// travels in the mimetype header.
		EXPECT_FALSE(Recorded.HasHeader("Content-Type"));
		// The four headers in their order, values as given.
		FHeaderLines Own;
		for (const auto& Header : Recorded.Headers)
		{
			// Picks out the builder's own headers and skips those the HTTP client adds. Order and
			// repetitions are preserved, so a swapped or doubled header fails the comparison.
			if (Header.first == "fileid" || Header.first == "filename" || Header.first == "fileformat" || Header.first == "mimetype")
			{
				Own.push_back(Header);
			}
		}
		EXPECT_EQ(Own, Case.Headers);
		// Nothing is appended and nothing waits for a restore.
		EXPECT_EQ(ReadNative(Case.Relative), Case.Contents);
		EXPECT_FALSE(IsUploadRestorePending(Path(Case.Relative)));
	}
}

TEST_F(FUploadTest, NamesThatCouldInjectHeadersAreRefusedAndQuotesGoAsPercent22)
{
	WriteNative(TEXT("plain.txt"), "text");
	WriteNative(TEXT("line\nbreak.txt"), "text");
	// Line feed and carriage return are each tried alone as well as together, since either may be
	// read as the end of a line. The last entry gives its length because of the zero character
	// inside.
	const std::vector<FString> Hostile = {TEXT("a\r\nX-Injected: 1"), TEXT("a\nb"), TEXT("a\rb"), FString(3, u"a\0b")};
	for (const FString& fileID : Hostile)
	{
		// Each of these forms writes fileID into header text, either as the part's field name or
		// as the fileid header, so each one has to refuse it.
		for (const EUpload UploadType : {EUpload::PUT, EUpload::PUT_STREAM_MP, EUpload::PUT_STREAM_COPY, EUpload::PUT_STREAM_BLANK})
		{
			SCOPED_TRACE(int(UploadType));
			FhttpRequest Description = DescribePut(UploadType, TEXT("plain.txt"), fileID);
			EXPECT_FALSE(Build(Description));
		}
		FhttpRequest Post = DescribePost(TEXT("plain.txt"), fileID, {});
		EXPECT_FALSE(Build(Post));
		// The harmless key comes first, so checking only the first key would let the second one
		// through.
		FhttpRequest HostileKey = DescribePost(TEXT("plain.txt"), TEXT("upfile"), {{TEXT("ok"), TEXT("v")}, {fileID, TEXT("v")}});
		EXPECT_FALSE(Build(HostileKey));
	}
	// A file name with a line break, as the file system allows.
	for (const EUpload UploadType : {EUpload::PUT, EUpload::PUT_STREAM_MP, EUpload::PUT_STREAM_BLANK})
	{
		// The file exists and can be read, so only its name can be the reason for the refusal. The
		// name would go into the part's head or into the filename header.
		FhttpRequest Description = DescribePut(UploadType, TEXT("line\nbreak.txt"));
		EXPECT_FALSE(Build(Description));
	}
	// Refused before anything was copied or appended; nothing reached the server.
	EXPECT_EQ(FilesIn(Root), (std::vector<std::string>{"line\nbreak.txt", "plain.txt"}));
	// The streamed multipart form writes to the source itself, so the names must be checked before
	// the append. A late refusal would leave a tail here.
	EXPECT_EQ(ReadNative(TEXT("plain.txt")), "text");
	EXPECT_TRUE(Server.GetRequests().empty());

	// A double quote in a field name, a form key or a file name cannot end the quoted value.
	WriteNative(TEXT("say \"hi\".txt"), "quoted");
	// Quotes are placed in all four positions. Those in the field name, the key and the file name
	// become %22, while the one in the value stays a quote, because a value is not enclosed in
	// quotes.
	FhttpRequest Quoted = DescribePost(TEXT("say \"hi\".txt"), TEXT("the \"file\""), {{TEXT("k\"1"), TEXT("v\"1")}});
	const FRecordedRequest Recorded = Send(Quoted);
	EXPECT_EQ(Recorded.Body, MultipartBody(BoundaryOf(Recorded), FilePartHead("the %22file%22", "say %22hi%22.txt", "text/plain"), "quoted",
								 {{"k%221", "v\"1"}}));
}

TEST_F(FUploadTest, DescriptionsThatCannotBeSentAreRefused)
{
	// The directory's name looks like that of a text file, so a check of the name or extension
	// alone would accept it.
	std::filesystem::create_directories(Native(TEXT("folder.txt")));
	WriteNative(TEXT("empty.txt"), "");
	// Not an upload type, whatever it names.
	WriteNative(TEXT("there.txt"), "there");
	// The file is present and the rest of the description is valid, which leaves the request type
	// as the only ground for refusal.
	FhttpRequest Get = DescribePut(EUpload::PUT, TEXT("there.txt"));
	Get.requestType = EHTTPWebComRequestType::GET;
	EXPECT_FALSE(Build(Get));
	for (const EUpload UploadType : {EUpload::PUT, EUpload::PUT_STREAM_MP, EUpload::PUT_STREAM_COPY, EUpload::PUT_STREAM_BLANK})
	{
		SCOPED_TRACE(int(UploadType));
		FhttpRequest Missing = DescribePut(UploadType, TEXT("missing.txt"));
		EXPECT_FALSE(Build(Missing));
		FhttpRequest Directory = DescribePut(UploadType, TEXT("folder.txt"));
		EXPECT_FALSE(Build(Directory));
	}
	FhttpRequest MissingPost = DescribePost(TEXT("missing.txt"), TEXT("f"), {});
	EXPECT_FALSE(Build(MissingPost));

	// An empty file is never appended to; its copy is made before that is known, and stays.
	FhttpRequest EmptyStreamed = DescribePut(EUpload::PUT_STREAM_MP, TEXT("empty.txt"));
	EXPECT_FALSE(Build(EmptyStreamed));
	// Nothing was appended: a refusal after the append would show up here as a tail.
	EXPECT_EQ(ReadNative(TEXT("empty.txt")), "");
	FhttpRequest EmptyCopy = DescribePut(EUpload::PUT_STREAM_COPY, TEXT("empty.txt"));
	EXPECT_FALSE(Build(EmptyCopy));
	const std::vector<std::string> Files = FilesIn(Root);
	const auto Copy = std::find_if(Files.begin(), Files.end(), [](const std::string& Name) {
		return std::regex_match(Name, std::regex("empty_UEUploadCopy_[0-9A-F]{32}\\.txt"));
	});
	// The iterator is dereferenced on the next line, so a missing copy must end the test here.
	ASSERT_NE(Copy, Files.end());
	EXPECT_EQ(std::filesystem::file_size(Root / *Copy), 0u);
	// The directory folder.txt, the files empty.txt and there.txt, and the one empty copy. A fifth
	// entry would mean that one of the refused builds above had left something behind.
	EXPECT_EQ(Files.size(), 4u);

	// A streamed multipart description without a callback object: no completion could
	// ever restore its file.
	FhttpRequest Orphan = DescribePut(EUpload::PUT_STREAM_MP, TEXT("there.txt"));
	Orphan.requestObject = nullptr;
	EXPECT_FALSE(Build(Orphan));
	// The missing callback object has to be noticed before the append, or the tail would stay in
	// the file for good.
	EXPECT_EQ(ReadNative(TEXT("there.txt")), "there");
	EXPECT_TRUE(Server.GetRequests().empty());
}

TEST_F(FUploadTest, AFileThatCannotBeReadOrWrittenIsRefused)
{
	// Permission bits do not stop the superuser, so the builds below would succeed and the test
	// would fail for no fault in the builder.
	if (::geteuid() == 0)
	{
		GTEST_SKIP() << "the superuser reads and writes every file";
	}
	WriteNative(TEXT("locked.bin"), "secret");
	// If the permissions could not be taken away, every refusal expected below would be
	// meaningless, so the test stops here.
	ASSERT_EQ(::chmod(Native(TEXT("locked.bin")).c_str(), 0), 0);
	for (const EUpload UploadType : {EUpload::PUT, EUpload::PUT_STREAM_MP, EUpload::PUT_STREAM_COPY})
	{
		FhttpRequest Description = DescribePut(UploadType, TEXT("locked.bin"));
		EXPECT_FALSE(Build(Description));
	}
	::chmod(Native(TEXT("locked.bin")).c_str(), 0644);
	// Readable again, the file shows that the refused builds appended nothing.
	EXPECT_EQ(ReadNative(TEXT("locked.bin")), "secret");
}

TEST_F(FUploadTest, TheCopyIsMadeBesideTheSourceEvenWhenADirectoryCarriesTheFileName)
{
	// The directory and the file share one name. Finding the directory by searching the path for
	// the file name would hit the first a.txt and put the copy one level too high.
	WriteNative(TEXT("a.txt/a.txt"), "nested");
	FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_COPY, TEXT("a.txt/a.txt"));
	const FRecordedRequest Recorded = Send(Description);
	EXPECT_EQ(Recorded.Body, MultipartBody("UE4WebCommunicationPlugin_6", FilePartHead("upfile", "a.txt", "text/plain"), "nested"));
	EXPECT_EQ(std::filesystem::path(Description.filePath.ToUtf8()).parent_path(), std::filesystem::path(Native(TEXT("a.txt"))));
	ASSERT_TRUE(WaitForRestore(Description.filePath));
	EXPECT_EQ(FilesIn(Native(TEXT("a.txt"))), std::vector<std::string>{"a.txt"});
}

TEST_F(FUploadTest, AConnectionDroppedMidUploadStillGetsItsFileRestored)
{
	WriteNative(TEXT("big.bin"), std::string(1 << 20, 'b'));
	// The server breaks the connection instead of answering. The one MiB body makes this an
	// interrupted transfer rather than a short request that was already complete.
	Server.Handle("/upload", LoopbackAnswers::ResetConnection());
	FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_MP, TEXT("big.bin"));
	ASSERT_TRUE(Build(Description));
	const std::shared_ptr<FUploadCompletion> Completion = Start();
	ASSERT_TRUE(WaitFor(Completion));
	EXPECT_FALSE(Completion->bConnected);
	// The restore hangs on the completion, not on its success, so a failed upload must queue it
	// too. Otherwise every broken connection would leave the tail in the user's file.
	ASSERT_TRUE(WaitForRestore(Description.filePath));
	EXPECT_EQ(ReadNative(TEXT("big.bin")), std::string(1 << 20, 'b'));
}

TEST_F(FUploadTest, HugeFilesKeepTheirFullSizeAndInMemoryBodiesThatCannotFitAreRefused)
{
	// 3 GiB: the size is not cut to 32 bits in the boundary or the length.
	constexpr uint64_t Size = 3ull << 30;
	// 3221225472 does not fit a signed 32-bit number and would turn into -1073741824, in the
	// boundary as well as in the length.
	MakeSparseFile(Native(TEXT("huge.bin")), Size);
	FhttpRequest Streamed = DescribePut(EUpload::PUT_STREAM_MP, TEXT("huge.bin"));
	ASSERT_TRUE(Build(Streamed));
	EXPECT_EQ(Streamed.originalFileSize, int64(Size));
	const std::string Boundary = "UE4WebCommunicationPlugin_3221225472";
	// The header announces the boundary with four leading dashes. A delimiter line in the body
	// puts the two dashes of the multipart format before it, which gives the six used in Head.
	EXPECT_EQ(LastRequest()->GetHeader(TEXT("Content-Type")).ToUtf8(), "multipart/form-data; boundary=----" + Boundary);
	const std::string Head = "------" + Boundary + "\r\n" + FilePartHead("upfile", "huge.bin", "application/octet-stream") + "\r\n\r\n";
	// The streamed length covers the head, the file and the tail, although the head is never
	// written to disk. The file on disk grows by the tail alone.
	const uint64_t Length = Head.size() + Size + ClosingBoundaryText(Boundary).size();
	EXPECT_EQ(LastRequest()->GetHeader(TEXT("Content-Length")).ToUtf8(), std::to_string(Length));
	EXPECT_EQ(std::filesystem::file_size(Native(TEXT("huge.bin"))), Size + ClosingBoundaryText(Boundary).size());
	// Never sent: the leftover is repaired instead.
	EXPECT_TRUE(UWebCommunicationBPLibrary::repairFileAfterUpload(EHTTPWebComFileUpload::E_gd, TEXT("huge.bin")));
	// The repair finds its way back to the exact size from the file itself, here again beyond 32
	// bits.
	EXPECT_EQ(std::filesystem::file_size(Native(TEXT("huge.bin"))), Size);

	// The file plus the multipart text would overflow an engine array's 32-bit count.
	MakeSparseFile(Native(TEXT("two.bin")), uint64_t(INT_MAX) - 100);
	// At 2147483547 bytes the file alone would still fit an array, with room for 100 more. The
	// delimiters and part headers need more than that, so the check must count them too and not
	// just the file.
	FhttpRequest InMemoryPut = DescribePut(EUpload::PUT, TEXT("two.bin"));
	EXPECT_FALSE(Build(InMemoryPut));
	FhttpRequest InMemoryPost = DescribePost(TEXT("two.bin"), TEXT("f"), {});
	EXPECT_FALSE(Build(InMemoryPost));
}

TEST_F(FUploadTest, AStreamedUploadAboveOneGibibyteIsSentWholeInFlatMemory)
{
	// The extra 4097 bytes keep the size from being a multiple of the one MiB block used for
	// hashing below, so a lost or padded last piece changes the result.
	constexpr uint64_t Size = (1ull << 30) + 4097;
	MakeSparseFile(Native(TEXT("large.bin")), Size);
	// The server runs in this same process. If it kept the body, its gigabyte would count as
	// resident memory and hide whether the client streams. Length and hash are still recorded.
	Server.SetBodyRecordingLimit(0);
	FhttpRequest Description = DescribePut(EUpload::PUT_STREAM_MP, TEXT("large.bin"));
	ASSERT_TRUE(Build(Description));
	// Measured after the build and before the start, so that the difference covers just the
	// transfer.
	const uint64_t Baseline = ResidentBytes();
	uint64_t Peak = Baseline;
	// Memory is sampled at every progress callback, as a look after completion would miss a buffer
	// already freed. Peak starts at the baseline and only grows, so the unsigned subtraction below
	// cannot wrap.
	LastRequest()->OnRequestProgress().BindLambda([&Peak](FHttpRequestPtr, int32, int32) { Peak = std::max(Peak, ResidentBytes()); });
	const std::shared_ptr<FUploadCompletion> Completion = Start();
	ASSERT_TRUE(WaitFor(Completion, 300.0));
	ASSERT_TRUE(Completion->bConnected);

	const std::string Boundary = "UE4WebCommunicationPlugin_" + std::to_string(Size);
	const std::string Head = "------" + Boundary + "\r\n" + FilePartHead("upfile", "large.bin", "application/octet-stream") + "\r\n\r\n";
	FStreamingSha256 Expected;
	Expected.Update(Head);
	const std::string Zeros(1 << 20, '\0');
	// Feeds the file's zeros to the hash in blocks of one MiB, so the test itself never holds the
	// whole body. After 1024 full blocks the last step adds the remaining 4097 bytes.
	for (uint64_t Done = 0; Done < Size; Done += Zeros.size())
	{
		Expected.Update(std::string_view(Zeros.data(), size_t(std::min<uint64_t>(Zeros.size(), Size - Done))));
	}
	const std::string Tail = ClosingBoundaryText(Boundary);
	Expected.Update(Tail);
	const FRecordedRequest Recorded = Server.GetRequests().back();
	EXPECT_EQ(Recorded.BodyLength, Head.size() + Size + Tail.size());
	EXPECT_EQ(Recorded.Header("Content-Length"), std::to_string(Head.size() + Size + Tail.size()));
	// Head, zeros and tail were hashed in the order they are sent, so equal hashes mean equal
	// bodies, byte for byte, without storing either.
	EXPECT_EQ(Recorded.BodySha256, Expected.FinishHex());
	// The allowance of 32 MiB covers buffers on both ends of the connection, yet is far below the
	// gigabyte that loading the file would need.
	EXPECT_LT(Peak - Baseline, 32ull << 20) << "the file was loaded instead of streamed";
	ASSERT_TRUE(WaitForRestore(Description.filePath));
	EXPECT_EQ(std::filesystem::file_size(Native(TEXT("large.bin"))), Size);
}

TEST(UploadProgressTest, ReportsTheBodyLengthInBytesAndThePercentSent)
{
	UWebCommunicationRequestCompleteObject* Object = NewObject<UWebCommunicationRequestCompleteObject>();
	Object->requestID = TEXT("up-1");
	Object->target = UWebCommunicationBPLibrary::getWebCommunicationTarget();
	// The length comes before the bytes sent: 1000000 of 2000000 gives 50 percent. The size stays
	// in bytes, unlike that of the download events, which is in megabytes.
	const FUploadProgressEvent Half = MakeUploadProgressEvent(*Object, 2000000, 1000000);
	EXPECT_EQ(Half.size, 2000000.0f);
	EXPECT_EQ(Half.bytesSent, 1000000);
	EXPECT_EQ(Half.percentUpload, 50.0f);
	EXPECT_EQ(Half.requestID, TEXT("up-1"));
	EXPECT_EQ(Half.target.Get(), UWebCommunicationBPLibrary::getWebCommunicationTarget());
	// No length yet: the total counts as one byte, and the percentage is not capped.
	const FUploadProgressEvent Unknown = MakeUploadProgressEvent(*Object, 0, 3);
	// A length of 0 is replaced by 1, which avoids a division by zero: 3 bytes of 1 give 300
	// percent.
	EXPECT_EQ(Unknown.size, 1.0f);
	EXPECT_EQ(Unknown.percentUpload, 300.0f);
}
