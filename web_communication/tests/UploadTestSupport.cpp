/*
 * Builds the multipart text that uploads are expected to send, and drives single uploads against
 * the loopback server without going through executeHttpRequests. A description from DescribePut or
 * DescribePost goes to Build, which prepares the request and keeps it in Built, and Start then
 * sends that kept request, so Build has to come first. Send runs the whole sequence and returns
 * what the server recorded. Completions and restores are awaited by pumping the game thread.
 */
#include "UploadTestSupport.h"

#include "Testing/GameThreadPump.h"
#include "TruncateUploadedFileThread.h"
#include "WebCommunicationRequestCompleteObject.h"

// The header announces the boundary with four leading dashes and a delimiter line adds two more,
// hence six. The leading line end belongs to the delimiter, not to the contents.
std::string ClosingBoundaryText(const std::string& Boundary)
{
	return "\r\n------" + Boundary + "--\r\n";
}

std::string FilePartHead(const std::string& FieldName, const std::string& FileName, const std::string& Mime)
{
	return "Content-Disposition: form-data; name=\"" + FieldName + "\"; filename=\"" + FileName + "\"\r\nContent-Type: " + Mime;
}

// Form fields follow the file part, in the order given. Each delimiter brings the line end that
// closes the value before it.
std::string MultipartBody(const std::string& Boundary, const std::string& PartHead, const std::string& Contents,
	const std::vector<std::pair<std::string, std::string>>& Fields)
{
	std::string Body = "------" + Boundary + "\r\n" + PartHead + "\r\n\r\n" + Contents;
	for (const auto& [Key, Value] : Fields)
	{
		Body += "\r\n------" + Boundary + "\r\nContent-Disposition: form-data; name=\"" + Key + "\"\r\n\r\n" + Value;
	}
	return Body + ClosingBoundaryText(Boundary);
}

// Returns the boundary without its four dashes, ready for MultipartBody, or an empty string for
// another content type.
std::string BoundaryOf(const FRecordedRequest& Request)
{
	const std::string Type = Request.Header("Content-Type");
	const std::string Lead = "multipart/form-data; boundary=----";
	return Type.rfind(Lead, 0) == 0 ? Type.substr(Lead.size()) : std::string();
}

FUploadTest::FUploadTest()
{
	Server.SetPage("/upload", 200, "stored");
}

namespace
{
	FhttpRequest LastOf(const TArray<FhttpRequest>& Requests)
	{
		EXPECT_EQ(Requests.Num(), 1);
		return Requests.Num() > 0 ? Requests.Last() : FhttpRequest();
	}
}

FhttpRequest FUploadTest::DescribePut(EHTTPWebComFileUploadType UploadType, const FString& Relative, const FString& fileID)
{
	TArray<FhttpRequest> Requests;
	FString RequestId;
	UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPUT({}, FString::FromUtf8(Server.Url("/upload")), {}, EHTTPWebComFileUpload::E_gd,
		Relative, fileID, UploadType, TEXT(""), Requests, RequestId);
	return LastOf(Requests);
}

FhttpRequest FUploadTest::DescribePost(const FString& Relative, const FString& fileID, const TMap<FString, FString>& POSTData)
{
	TArray<FhttpRequest> Requests;
	FString RequestId;
	UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPOST({}, FString::FromUtf8(Server.Url("/upload")), {}, EHTTPWebComFileUpload::E_gd,
		Relative, fileID, POSTData, TEXT(""), Requests, RequestId);
	return LastOf(Requests);
}

bool FUploadTest::Build(FhttpRequest& Description)
{
	// TSharedRef has no empty state, so the pointer around it stands for "nothing built yet".
	Built = std::make_unique<TSharedRef<IHttpRequest>>(FHttpModule::Get().CreateRequest());
	const bool bBuilt = UWebCommunicationBPLibrary::getWebCommunicationTarget()->BuildUploadRequest(Description, *Built);
	BuiltDescription = Description;
	return bBuilt;
}

std::shared_ptr<FUploadCompletion> FUploadTest::Start()
{
	auto Completion = std::make_shared<FUploadCompletion>();
	UWebCommunicationRequestCompleteObject* Object = BuiltDescription.requestObject;
	(*Built)->OnProcessRequestComplete().BindLambda([Completion, Object](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		if (Object)
		{
			QueueUploadRestore(Object->request);
		}
		Completion->bDone = true;
		Completion->bConnected = bConnected;
		Completion->Status = Response ? Response->GetResponseCode() : 0;
	});
	(*Built)->ProcessRequest();
	return Completion;
}

bool FUploadTest::WaitFor(const std::shared_ptr<FUploadCompletion>& Completion, double TimeoutSeconds)
{
	return PumpUntil([&] { return Completion->bDone; }, TimeoutSeconds);
}

FRecordedRequest FUploadTest::Send(FhttpRequest& Description)
{
	// Counting from the requests already recorded lets one test send several uploads.
	const size_t Before = Server.GetRequests().size();
	EXPECT_TRUE(Build(Description));
	const std::shared_ptr<FUploadCompletion> Completion = Start();
	EXPECT_TRUE(WaitFor(Completion));
	EXPECT_TRUE(Completion->bConnected);
	const std::vector<FRecordedRequest> Requests = Server.GetRequests();
	EXPECT_EQ(Requests.size(), Before + 1);
	return Requests.size() > Before ? Requests.back() : FRecordedRequest();
}

// True means only that the path is not listed, which also holds for a file never queued.
bool FUploadTest::WaitForRestore(const FString& AbsolutePath, double TimeoutSeconds)
{
	return PumpUntil([&] { return !IsUploadRestorePending(AbsolutePath); }, TimeoutSeconds);
}
