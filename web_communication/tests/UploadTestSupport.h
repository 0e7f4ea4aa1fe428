#pragma once

// What the upload tests share: descriptions made by the creator nodes, requests built by
// the communication target and sent to a loopback server that records them byte for
// byte, and the bodies the server must receive, written out independently of the
// builder.
#include "Http.h"
#include "Testing/LoopbackHttpServer.h"
#include "WebComTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The ending of a streamed multipart upload's file, and of every multipart body.
std::string ClosingBoundaryText(const std::string& Boundary);

// The body a multipart upload must deliver: the file's part, the form fields in order,
// the closing delimiter.
std::string MultipartBody(const std::string& Boundary, const std::string& PartHead, const std::string& Contents,
	const std::vector<std::pair<std::string, std::string>>& Fields = {});
// The file part's head as it travels: Content-Disposition with name and filename, and the
// Content-Type line, without the empty line after it.
std::string FilePartHead(const std::string& FieldName, const std::string& FileName, const std::string& Mime);

// The boundary named by a recorded multipart request's Content-Type ("" when none).
std::string BoundaryOf(const FRecordedRequest& Request);

// The state of one started request.
struct FUploadCompletion
{
	bool bDone = false;
	bool bConnected = false;
	int32 Status = 0;
};

class FUploadTest : public FProjectDirTest
{
protected:
	FUploadTest();

	// A description made by CreateHttpRequestFileUploadPUT for the server's "/upload".
	FhttpRequest DescribePut(EHTTPWebComFileUploadType UploadType, const FString& Relative, const FString& fileID = TEXT("upfile"));
	// A description made by CreateHttpRequestFileUploadPOST.
	FhttpRequest DescribePost(const FString& Relative, const FString& fileID, const TMap<FString, FString>& POSTData);

	// BuildUploadRequest of the communication target on a new engine request.
	bool Build(FhttpRequest& Description);
	TSharedRef<IHttpRequest> LastRequest() const { return *Built; }

	// Starts the last built request. Its completion hands a streamed multipart upload to the
	// restore worker, as the module's completion handler does.
	std::shared_ptr<FUploadCompletion> Start();
	bool WaitFor(const std::shared_ptr<FUploadCompletion>& Completion, double TimeoutSeconds = 30.0);
	// Builds, starts and waits; the one request the server then has.
	FRecordedRequest Send(FhttpRequest& Description);

	// Pumps until no restore of Path is pending.
	bool WaitForRestore(const FString& AbsolutePath, double TimeoutSeconds = 15.0);

	FLoopbackHttpServer Server;

private:
	std::unique_ptr<TSharedRef<IHttpRequest>> Built;
	FhttpRequest BuiltDescription;
};
