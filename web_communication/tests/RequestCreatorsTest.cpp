// The ten creator nodes, called by name through reflection and directly from C++.
#include "WebComTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"
#include "WebCommunicationSettings.h"

#include <functional>

namespace
{
	using UWebLibrary = UWebCommunicationBPLibrary;
	using FHeaders = TMap<FString, FString>;

	// What a caller's variables held before a node ran; outputs not written keep it.
	const FString UntouchedId(TEXT("caller's id"));
	// A single marked element, because with an empty array a node that wrote an empty result could
	// not be told from one that wrote nothing.
	TArray<FhttpRequest> UntouchedRequests()
	{
		FhttpRequest Marker;
		Marker.url = TEXT("caller's array");
		return {Marker};
	}
	// Num is checked first, so an empty array never reaches the index. A written result of one
	// description also has Num 1, and its URL and callback object give it away.
	bool IsUntouched(const TArray<FhttpRequest>& Requests)
	{
		return Requests.Num() == 1 && Requests[0].url == TEXT("caller's array") && Requests[0].requestObject == nullptr;
	}

	// Accepts exactly 32 digits from 0-9 and A-F, without hyphens or braces; a lower-case letter
	// is enough to fail.
	bool IsUpperHexGuid(const FString& Id)
	{
		if (Id.Len() != 32)
		{
			return false;
		}
		for (int32 Index = 0; Index < Id.Len(); ++Index)
		{
			const TCHAR Char = Id[Index];
			if (!((Char >= TEXT('0') && Char <= TEXT('9')) || (Char >= TEXT('A') && Char <= TEXT('F'))))
			{
				return false;
			}
		}
		return true;
	}

	// A node call with the caller's output variables primed, so that tests see what
	// the node wrote and what it left alone.
	struct FCreatorCall : FNodeCall
	{
		// Relies on the creator nodes naming these two outputs alike. otherHttpRequests is not
		// set, so a node that succeeds starts from an empty list and its result has one element,
		// not the marker plus one.
		explicit FCreatorCall(const TCHAR* Node) : FNodeCall(WebFunction(Node))
		{
			Set(TEXT("httpRequests"), UntouchedRequests());
			Set(TEXT("requestID"), UntouchedId);
		}
		TArray<FhttpRequest> Requests() const { return Get<TArray<FhttpRequest>>(TEXT("httpRequests")); }
		FString Id() const { return Get<FString>(TEXT("requestID")); }
		// Returns null for an empty array and also for the untouched marker, whose requestObject
		// is null, so a pointer here means that the node wrote a description. The array is a local
		// copy, but the pointer leads to the shared object and not into that copy.
		UWebCommunicationRequestCompleteObject* LastObject() const
		{
			const TArray<FhttpRequest> Out = Requests();
			return Out.Num() > 0 ? Out.Last().requestObject : nullptr;
		}
	};

	// Not empty, because CreateHttpRequestIndividual ends at once on an empty header map.
	const FHeaders SomeHeader{{TEXT("Accept"), TEXT("text/plain")}};
}

TEST(RequestCreatorsTest, RequestIdIsTheCallersOrAFreshUpperCaseGuid)
{
	FCreatorCall First(TEXT("CreateHttpRequestGET"));
	First.Set(TEXT("url"), FString(TEXT("http://a"))).Run();
	FCreatorCall Second(TEXT("CreateHttpRequestGET"));
	Second.Set(TEXT("url"), FString(TEXT("http://a"))).Run();
	EXPECT_TRUE(IsUpperHexGuid(First.Id())) << First.Id().ToUtf8();
	EXPECT_TRUE(IsUpperHexGuid(Second.Id())) << Second.Id().ToUtf8();
	EXPECT_NE(First.Id(), Second.Id());
	ASSERT_NE(First.LastObject(), nullptr);
	EXPECT_EQ(First.LastObject()->requestID, First.Id());

	FCreatorCall Given(TEXT("CreateHttpRequestGET"));
	Given.Set(TEXT("url"), FString(TEXT("http://a"))).Set(TEXT("optionalRequestID"), FString(TEXT("mine"))).Run();
	// A given id is passed through as it is, with no demand for GUID form.
	EXPECT_EQ(Given.Id(), TEXT("mine"));
	EXPECT_EQ(Given.LastObject()->requestID, TEXT("mine"));
}

// Every node with a URL refuses one of two characters or fewer with the 400 event,
// raised before the node returns, and leaves the caller's array as it was.
TEST(RequestCreatorsTest, ShortUrlsRaiseTheRejectionEventInsideTheNode)
{
	struct FNode
	{
		const TCHAR* Name;
		// Sets the inputs a node examines besides its URL, so that the URL is the one thing left
		// to refuse. The individual node needs a header and a known verb, the download nodes a
		// path in an existing directory.
		std::function<void(FCreatorCall&)> Prepare;
	};
	const auto NoInputs = [](FCreatorCall&) {};
	// E_NOT_OVERWRITE drops the description if the file exists, so the "abc" case depends on this
	// file being absent.
	const auto Download = [](FCreatorCall& Call) { Call.Set(TEXT("filePathWithFileName"), FString(TEXT("/tmp/webcom-never-written.bin")))
		.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_ad).Set(TEXT("ActionIfFileExists"), EHTTPWebComFileDownloadResumeType::E_NOT_OVERWRITE); };
	const FNode Nodes[] = {
		{TEXT("CreateHttpRequestGET"), NoInputs},
		{TEXT("CreateHttpRequestPOST"), NoInputs},
		{TEXT("CreateHttpRequestIndividual"), [](FCreatorCall& Call) { Call.Set(TEXT("header"), SomeHeader).Set(TEXT("verb"), FString(TEXT("GET"))); }},
		{TEXT("CreateHttpRequestFileUploadPOST"), NoInputs},
		{TEXT("CreateHttpRequestFileUploadPUT"), NoInputs},
		{TEXT("CreateHttpRequestGETDownload"), Download},
		{TEXT("CreateHttpRequestGETLowRamDownload"), Download},
		{TEXT("CreateHttpRequestAnonfiles"), NoInputs},
	};
	for (const FNode& Node : Nodes)
	{
		// Lengths 0 to 3, around the limit. "abc" passes, so length is what counts here: no scheme
		// or host is demanded.
		for (const FString& Url : {FString(), FString(TEXT("a")), FString(TEXT("ab")), FString(TEXT("abc"))})
		{
			SCOPED_TRACE(FString(Node.Name).ToUtf8() + " url '" + Url.ToUtf8() + "'");
			// A new recorder for each case, so that the count of one event below is not mixed with
			// earlier cases.
			FBoundRecorder Recorder;
			FCreatorCall Call(Node.Name);
			Node.Prepare(Call);
			Call.Set(TEXT("url"), Url).Set(TEXT("optionalRequestID"), FString(TEXT("id-1"))).Run();
			EXPECT_EQ(Call.Id(), TEXT("id-1"));
			if (Url.Len() > 2)
			{
				EXPECT_TRUE(Recorder->Completes.empty());
				ASSERT_EQ(Call.Requests().Num(), 1);
				EXPECT_EQ(Call.Requests()[0].url, Url);
				continue;
			}
			EXPECT_TRUE(IsUntouched(Call.Requests()));
			// Nothing waits between Run and this line, which is what shows that the event came
			// from inside the node. It differs from the failure of a sent request, which has
			// status 500 and the line "No Response".
			ASSERT_EQ(Recorder->Completes.size(), 1u);
			const FCompleteCall& Event = Recorder->Completes[0];
			EXPECT_TRUE(Event.data.IsEmpty());
			EXPECT_TRUE(Event.header.IsEmpty());
			EXPECT_EQ(Event.statusCode, 400);
			EXPECT_TRUE(Event.byteData.IsEmpty());
			EXPECT_EQ(Event.requestID, TEXT("id-1"));
		}
	}

	// The event carries a generated id too: the one the node wrote.
	FBoundRecorder Recorder;
	FCreatorCall Call(TEXT("CreateHttpRequestGET"));
	Call.Set(TEXT("url"), FString(TEXT("ab"))).Run();
	ASSERT_EQ(Recorder->Completes.size(), 1u);
	EXPECT_TRUE(IsUpperHexGuid(Call.Id()));
	EXPECT_EQ(Recorder->Completes[0].requestID, Call.Id());
}

TEST(RequestCreatorsTest, ChainedCreatorsAppendInOrderAndCopyTheirFields)
{
	const TArray<FhttpRequest> None;
	TArray<FhttpRequest> AfterGet, AfterPost, AfterUpload;
	FString Id;
	const FHeaders PostData{{TEXT("a"), TEXT("1")}, {TEXT("b"), TEXT("2")}};
	// Each later call takes the previous output as its input list, so positions 0, 1 and 2 of the
	// last array are GET, POST and upload. Id is overwritten each time; the ids are checked
	// through the callback objects instead.
	UWebLibrary::CreateHttpRequestGET(None, TEXT("http://get"), SomeHeader, TEXT("g"), AfterGet, Id);
	UWebLibrary::CreateHttpRequestPOST(AfterGet, TEXT("http://post"), SomeHeader, PostData, TEXT("p"), AfterPost, Id);
	UWebLibrary::CreateHttpRequestFileUploadPOST(AfterPost, TEXT("http://up"), FHeaders(), EHTTPWebComFileUpload::E_ad, TEXT("/f.txt"),
		TEXT("file"), PostData, TEXT("u"), AfterUpload, Id);

	// Inputs are taken by value: the caller's arrays never change.
	EXPECT_EQ(AfterGet.Num(), 1);
	EXPECT_EQ(AfterPost.Num(), 2);
	ASSERT_EQ(AfterUpload.Num(), 3);

	const FhttpRequest& Get = AfterUpload[0];
	EXPECT_EQ(Get.requestType, EHTTPWebComRequestType::GET);
	EXPECT_EQ(Get.url, TEXT("http://get"));
	EXPECT_EQ(Get.header, SomeHeader);
	// A GET takes no directory type, so the field keeps its default, E_gd.
	EXPECT_EQ(Get.DirectoryType, EHTTPWebComFileUpload::E_gd);
	EXPECT_TRUE(Get.POSTData.IsEmpty());

	const FhttpRequest& Post = AfterUpload[1];
	EXPECT_EQ(Post.requestType, EHTTPWebComRequestType::POST);
	EXPECT_EQ(Post.POSTData, PostData);

	const FhttpRequest& Upload = AfterUpload[2];
	EXPECT_EQ(Upload.requestType, EHTTPWebComRequestType::POST_UPLOAD);
	EXPECT_EQ(Upload.DirectoryType, EHTTPWebComFileUpload::E_ad);
	EXPECT_EQ(Upload.filePath, TEXT("/f.txt"));
	EXPECT_EQ(Upload.fileID, TEXT("file"));
	EXPECT_EQ(Upload.POSTData, PostData);
	EXPECT_EQ(Upload.originalFileSize, 0);

	const TCHAR* Ids[] = {TEXT("g"), TEXT("p"), TEXT("u")};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		UWebCommunicationRequestCompleteObject* Object = AfterUpload[Index].requestObject;
		ASSERT_NE(Object, nullptr);
		EXPECT_EQ(Object->requestID, Ids[Index]);
		EXPECT_EQ(Object->target.Get(), UWebLibrary::getWebCommunicationTarget());
		EXPECT_EQ(Object->GetOuter(), UWebCommunicationRequestCompleteObject::StaticClass());
		// Creating a request does not root its object; it is found rooted after execution, as
		// RequestCompletionTest shows.
		EXPECT_FALSE(Object->IsRooted());
		// The object's own copy was taken before the description pointed at it.
		EXPECT_EQ(Object->request.requestObject, nullptr);
		EXPECT_EQ(Object->request.url, AfterUpload[Index].url);
		EXPECT_EQ(Object->request.requestType, AfterUpload[Index].requestType);
		EXPECT_EQ(Object->shareLinkStep, 0);
		EXPECT_TRUE(Object->downloadFilePath.IsEmpty());
	}
	// Copies of a description share its callback object.
	EXPECT_EQ(AfterPost[0].requestObject, AfterUpload[0].requestObject);
}

TEST(RequestCreatorsTest, IndividualUpperCasesItsVerbAndRefusesOthers)
{
	// The second member is the verb as stored, or null when the node must refuse. "GET " shows
	// that blanks are not trimmed, and "FETCH" that an unlisted verb is not passed through.
	const std::pair<const TCHAR*, const TCHAR*> Verbs[] = {
		{TEXT("patch"), TEXT("PATCH")}, {TEXT("Get"), TEXT("GET")}, {TEXT("head"), TEXT("HEAD")}, {TEXT("POST"), TEXT("POST")},
		{TEXT("put"), TEXT("PUT")}, {TEXT("delete"), TEXT("DELETE")}, {TEXT("trace"), TEXT("TRACE")}, {TEXT("options"), TEXT("OPTIONS")},
		{TEXT("connect"), TEXT("CONNECT")}, {TEXT("FETCH"), nullptr}, {TEXT(""), nullptr}, {TEXT("GET "), nullptr}};
	for (const auto& [Verb, Stored] : Verbs)
	{
		SCOPED_TRACE(FString(Verb).ToUtf8());
		FBoundRecorder Recorder;
		FCreatorCall Call(TEXT("CreateHttpRequestIndividual"));
		Call.Set(TEXT("url"), FString(TEXT("http://x"))).Set(TEXT("header"), SomeHeader).Set(TEXT("verb"), FString(Verb))
			.Set(TEXT("optionalRequestID"), FString(TEXT("i"))).Run();
		EXPECT_EQ(Call.Id(), TEXT("i"));
		// A refused verb stays silent, unlike a refused URL, but the id is written all the same.
		EXPECT_TRUE(Recorder->Completes.empty());
		if (!Stored)
		{
			EXPECT_TRUE(IsUntouched(Call.Requests()));
			continue;
		}
		const TArray<FhttpRequest> Out = Call.Requests();
		ASSERT_EQ(Out.Num(), 1);
		const FhttpRequest& Description = Out[0];
		EXPECT_EQ(Description.requestType, EHTTPWebComRequestType::INDIVIDUAL);
		// FString's == ignores case and would accept "patch" for "PATCH".
		EXPECT_TRUE(Description.verb.Equals(Stored, ESearchCase::CaseSensitive));
		// The object's copy has the upper-case verb too, so the conversion must come before that
		// copy is taken.
		EXPECT_TRUE(Description.requestObject->request.verb.Equals(Stored, ESearchCase::CaseSensitive));
	}
}

TEST(RequestCreatorsTest, IndividualWithoutHeadersDoesNothingAtAll)
{
	FBoundRecorder Recorder;
	FCreatorCall Call(TEXT("CreateHttpRequestIndividual"));
	// Even a URL that would be refused raises nothing: the empty map ends the node first.
	Call.Set(TEXT("url"), FString(TEXT("x"))).Set(TEXT("verb"), FString(TEXT("GET"))).Run();
	// The id is still the caller's, so the header check comes even before the id is written; a
	// refused verb or URL does write it.
	EXPECT_EQ(Call.Id(), UntouchedId);
	EXPECT_TRUE(IsUntouched(Call.Requests()));
	EXPECT_TRUE(Recorder->Completes.empty());
}

TEST(RequestCreatorsTest, IndividualContentLengthCountsUtf8Bytes)
{
	// The euro sign is one character but three bytes in UTF-8, so its Expected is 3; counting
	// characters would give 1.
	struct FCase
	{
		FString Content;
		FHeaders Header;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT("abc"), SomeHeader, TEXT("3")},
		{TEXT("\u00e9"), SomeHeader, TEXT("2")},
		{TEXT("\u20ac"), SomeHeader, TEXT("3")},
		{FString(), SomeHeader, TEXT("0")},
		// A caller's entry of that name, in any letter case, is replaced.
		{TEXT("hello"), FHeaders{{TEXT("content-length"), TEXT("99")}}, TEXT("5")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Content.ToUtf8());
		TArray<FhttpRequest> Out;
		FString Id;
		UWebLibrary::CreateHttpRequestIndividual({}, TEXT("http://x"), Case.Header, TEXT("PUT"), Case.Content, TEXT("c"), Out, Id, true);
		ASSERT_EQ(Out.Num(), 1);
		const FString* Length = Out[0].header.Find(TEXT("Content-Length"));
		ASSERT_NE(Length, nullptr);
		EXPECT_EQ(*Length, Case.Expected);
		// With SomeHeader the new entry joins Accept, giving 2. The case with its own
		// content-length starts at 1 and stays at 1, because the 99 is replaced and not added to.
		EXPECT_EQ(Out[0].header.Num(), Case.Header.Contains(TEXT("Accept")) ? 2 : 1);
		EXPECT_EQ(Out[0].content, Case.Content);
	}

	TArray<FhttpRequest> Out;
	FString Id;
	UWebLibrary::CreateHttpRequestIndividual({}, TEXT("http://x"), SomeHeader, TEXT("PUT"), TEXT("abc"), TEXT("c"), Out, Id, false);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_FALSE(Out[0].header.Contains(TEXT("Content-Length")));
}

TEST(RequestCreatorsTest, UploadPutChoosesItsRequestTypeFromTheUploadType)
{
	// Raw numbers, so that values outside the enum can be tried: 4 and 255 fall back to PUT. The
	// result is a mapping, not a cast: 1 becomes PUT_STREAM_BLANK, whose request type value is 4.
	const std::pair<uint8, EHTTPWebComRequestType> Cases[] = {
		{0, EHTTPWebComRequestType::PUT}, {1, EHTTPWebComRequestType::PUT_STREAM_BLANK}, {2, EHTTPWebComRequestType::PUT_STREAM_COPY},
		{3, EHTTPWebComRequestType::PUT_STREAM_MP}, {4, EHTTPWebComRequestType::PUT}, {255, EHTTPWebComRequestType::PUT}};
	for (const auto& [UploadType, Expected] : Cases)
	{
		SCOPED_TRACE(UploadType);
		FCreatorCall Call(TEXT("CreateHttpRequestFileUploadPUT"));
		Call.Set(TEXT("url"), FString(TEXT("http://x"))).Set(TEXT("uploadType"), EHTTPWebComFileUploadType(UploadType))
			.Set(TEXT("filePath"), FString(TEXT("a.bin"))).Set(TEXT("fileID"), FString(TEXT("f")))
			.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload(7)).Run();
		const TArray<FhttpRequest> Out = Call.Requests();
		ASSERT_EQ(Out.Num(), 1);
		const FhttpRequest& Description = Out[0];
		EXPECT_EQ(Description.requestType, Expected);
		EXPECT_EQ(Description.filePath, TEXT("a.bin"));
		EXPECT_EQ(Description.fileID, TEXT("f"));
		EXPECT_EQ(uint8(Description.DirectoryType), 7) << "kept as given; paths resolve it later";
		EXPECT_TRUE(Description.POSTData.IsEmpty());
	}
}

TEST(RequestCreatorsTest, DirectDownloadServiceNodesBuildTheirUrlsWithoutAUrlCheck)
{
	const FString DefaultHost = WebCommunicationSettings::GetDirectDownloadServiceHost();
	EXPECT_EQ(DefaultHost, TEXT("drive.google.com"));

	FBoundRecorder Recorder;
	TArray<FhttpRequest> Out;
	FString Id;
	// An id of one character is accepted: the limit on short URLs is not applied to ids. The 4096
	// ends up in expectedFileSize.
	UWebLibrary::CreateHttpRequestGoogleDrive({}, TEXT("x"), TEXT("d"), 4096, Out, Id);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_EQ(Out[0].url, TEXT("https://drive.google.com/uc?id=x&export=download"));
	EXPECT_EQ(Out[0].requestType, EHTTPWebComRequestType::GET);
	UWebCommunicationRequestCompleteObject* Object = Out[0].requestObject;
	EXPECT_EQ(Object->downloadID, TEXT("x"));
	EXPECT_EQ(Object->expectedFileSize, 4096);
	EXPECT_EQ(Object->shareLinkStep, 1);
	EXPECT_EQ(Object->shareService, EHTTPWebComShareService::E_DIRECT_DOWNLOAD);

	WebCommunicationSettings::SetDirectDownloadServiceHost(TEXT("127.0.0.1:8443"));
	// Out is both input and output here. That works because the input list is taken by value, so
	// the first description survives as element 0.
	UWebLibrary::CreateHttpRequestGoogleDriveFileInfo(Out, TEXT("a b&c"), TEXT("i"), Out, Id);
	// Restored before the assertion that follows, since a failed ASSERT would leave the test and
	// later tests would see the changed host.
	WebCommunicationSettings::SetDirectDownloadServiceHost(DefaultHost);
	ASSERT_EQ(Out.Num(), 2);
	// The id goes in as it is: no encoding.
	EXPECT_EQ(Out[1].url, TEXT("https://127.0.0.1:8443/file/d/a b&c/view"));
	EXPECT_EQ(Out[1].requestObject->shareService, EHTTPWebComShareService::E_FILE_INFO);
	// 0 as for plain requests, whereas the download through the same service starts at 1;
	// shareService is what marks this one as a file-information request.
	EXPECT_EQ(Out[1].requestObject->shareLinkStep, 0);
	EXPECT_EQ(Out[1].requestObject->downloadID, TEXT("a b&c"));
	EXPECT_TRUE(Recorder->Completes.empty());

	for (const TCHAR* Node : {TEXT("CreateHttpRequestGoogleDrive"), TEXT("CreateHttpRequestGoogleDriveFileInfo")})
	{
		FCreatorCall Call(Node);
		Call.Run();
		EXPECT_EQ(Call.Id(), UntouchedId) << "an empty id does nothing at all";
		EXPECT_TRUE(IsUntouched(Call.Requests()));
	}
}

TEST(RequestCreatorsTest, AnonfilesStartsAShareLinkFlow)
{
	TArray<FhttpRequest> Out;
	FString Id;
	UWebLibrary::CreateHttpRequestAnonfiles({}, TEXT("https://share/page"), FString(), Out, Id);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_EQ(Out[0].url, TEXT("https://share/page"));
	EXPECT_TRUE(Out[0].header.IsEmpty());
	EXPECT_EQ(Out[0].requestObject->shareLinkStep, 1);
	// Step 1 is shared with the direct download, so the service value tells the two flows apart.
	EXPECT_EQ(Out[0].requestObject->shareService, EHTTPWebComShareService::E_SHARE_PAGE);
}

// Works on real files in the fixture's project directory. The helper leaves DirectoryType unset,
// so relative paths resolve to the place where WriteNative and ReadNative look.
class DownloadCreatorsTest : public FProjectDirTest
{
protected:
	// Runs the download node of the given name on a project path.
	FCreatorCall Download(const TCHAR* Node, const FString& File, EHTTPWebComFileDownloadResumeType Action, int32 Steps = 0)
	{
		FCreatorCall Call(Node);
		Call.Set(TEXT("url"), FString(TEXT("http://files/f"))).Set(TEXT("ActionIfFileExists"), Action)
			.Set(TEXT("filePathWithFileName"), File).Set(TEXT("optionalRequestID"), FString(TEXT("d")));
		// 0 stands for not given. The plain download node has no FileSizeStepsInBytes parameter,
		// so none must be set for it.
		if (Steps != 0)
		{
			Call.Set(TEXT("FileSizeStepsInBytes"), Steps);
		}
		Call.Run();
		return Call;
	}
};

TEST_F(DownloadCreatorsTest, PreparesTheTargetFileAsItsActionSays)
{
	for (const TCHAR* Node : {TEXT("CreateHttpRequestGETDownload"), TEXT("CreateHttpRequestGETLowRamDownload")})
	{
		SCOPED_TRACE(FString(Node).ToUtf8());
		// Also puts the dl directory in place for the missing.bin calls: a path in a missing
		// directory would end the node before it wrote anything. Written anew for each node,
		// because the pass before leaves "abc" behind.
		WriteNative(TEXT("dl/existing.bin"), std::string(1000, 'x'));

		// Resume from the bytes already there, or from 0 without a file.
		const FCreatorCall Resume = Download(Node, TEXT("dl/existing.bin"), EHTTPWebComFileDownloadResumeType::E_RESUME);
		ASSERT_NE(Resume.LastObject(), nullptr);
		EXPECT_EQ(Resume.LastObject()->rangeStart, 1000);
		EXPECT_EQ(Resume.LastObject()->downloadFilePath, Path(TEXT("dl/existing.bin")));
		EXPECT_EQ(Download(Node, TEXT("dl/missing.bin"), EHTTPWebComFileDownloadResumeType::E_RESUME).LastObject()->rangeStart, 0);

		// Not overwriting an existing file drops the description; only the id is written.
		const FCreatorCall Keep = Download(Node, TEXT("dl/existing.bin"), EHTTPWebComFileDownloadResumeType::E_NOT_OVERWRITE);
		EXPECT_EQ(Keep.Id(), TEXT("d"));
		EXPECT_TRUE(IsUntouched(Keep.Requests()));
		EXPECT_EQ(ReadNative(TEXT("dl/existing.bin")).size(), 1000u);
		EXPECT_NE(Download(Node, TEXT("dl/missing.bin"), EHTTPWebComFileDownloadResumeType::E_NOT_OVERWRITE).LastObject(), nullptr);

		// Overwriting deletes the file now, before (and whether or not) it is executed.
		const FCreatorCall Overwrite = Download(Node, TEXT("dl/existing.bin"), EHTTPWebComFileDownloadResumeType::E_OVERWRITE);
		EXPECT_FALSE(ExistsNative(TEXT("dl/existing.bin")));
		ASSERT_NE(Overwrite.LastObject(), nullptr);
		EXPECT_EQ(Overwrite.LastObject()->rangeStart, 0);

		// An action outside the enum changes nothing and keeps the description.
		WriteNative(TEXT("dl/existing.bin"), "abc");
		EXPECT_NE(Download(Node, TEXT("dl/existing.bin"), EHTTPWebComFileDownloadResumeType(9)).LastObject(), nullptr);
		EXPECT_EQ(ReadNative(TEXT("dl/existing.bin")), "abc");
	}
}

TEST_F(DownloadCreatorsTest, MissingPathOrDirectoryProducesNothingNotEvenAnEvent)
{
	FBoundRecorder Recorder;
	for (const TCHAR* Node : {TEXT("CreateHttpRequestGETDownload"), TEXT("CreateHttpRequestGETLowRamDownload")})
	{
		for (const FString& File : {FString(), FString(TEXT("no/such/dir/f.bin"))})
		{
			FCreatorCall Call(Node);
			// A URL that would be refused shows that the node ends before its URL check.
			Call.Set(TEXT("url"), FString(TEXT("x"))).Set(TEXT("filePathWithFileName"), File).Run();
			// Not even the id is written here. With E_NOT_OVERWRITE on an existing file it is, so
			// that check comes later in the node than the one for path and directory.
			EXPECT_EQ(Call.Id(), UntouchedId);
			EXPECT_TRUE(IsUntouched(Call.Requests()));
		}
	}
	EXPECT_TRUE(Recorder->Completes.empty());
	// The node must not create the missing directories on its way out.
	EXPECT_FALSE(ExistsNative(TEXT("no")));
}

TEST_F(DownloadCreatorsTest, RangedDownloadKeepsItsStepSizeWithItsSign)
{
	// Puts the directory r in place; without it the node would end and LastObject would be null.
	WriteNative(TEXT("r/.keep"), "");
	// 0 cannot be listed here, since Download takes it as not given.
	for (const int32 Steps : {1000, 1, -5})
	{
		const FCreatorCall Call = Download(TEXT("CreateHttpRequestGETLowRamDownload"), TEXT("r/f.bin"),
			EHTTPWebComFileDownloadResumeType::E_OVERWRITE, Steps);
		ASSERT_NE(Call.LastObject(), nullptr);
		EXPECT_EQ(Call.LastObject()->chunkSize, int64(Steps));
		EXPECT_EQ(Call.Requests().Last().requestType, EHTTPWebComRequestType::GETLowRamDownload);
	}
	const FCreatorCall Plain = Download(TEXT("CreateHttpRequestGETDownload"), TEXT("r/f.bin"), EHTTPWebComFileDownloadResumeType::E_OVERWRITE);
	EXPECT_EQ(Plain.Requests().Last().requestType, EHTTPWebComRequestType::GET);
	EXPECT_EQ(Plain.LastObject()->chunkSize, 0);
}
