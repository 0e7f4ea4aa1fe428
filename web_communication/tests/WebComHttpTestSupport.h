#pragma once

// What the module's HTTP tests share: a loopback server, a recorder bound to the
// communication target, and the creators, executeHttpRequests and cancelRequest called
// by name through ProcessEvent, as a Blueprint calls them.
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"
#include "Testing/LoopbackHttpsServer.h"
#include "WebComTestSupport.h"
#include "WebCommunicationRequestCompleteObject.h"

#include <string>
#include <vector>

using FHeaderMap = TMap<FString, FString>;

// A port on 127.0.0.1 that refuses connections: bound, never listening, for as long as
// this object lives.
class FRefusingPort
{
public:
	FRefusingPort();
	~FRefusingPort();
	FString Url(const char* Path) const;

private:
	int Socket = -1;
	uint16_t Port = 0;
};

// Persistent headers added through addPersistentHTTPRequestHeader for one test, removed
// through removePersistentHTTPRequestHeader when it ends.
class FPersistentHeaders
{
public:
	explicit FPersistentHeaders(const FHeaderMap& Headers);
	~FPersistentHeaders();
	FPersistentHeaders(const FPersistentHeaders&) = delete;
	FPersistentHeaders& operator=(const FPersistentHeaders&) = delete;

private:
	TArray<FString> Names;
};

// Points the direct-download service at an HTTPS loopback server and trusts that
// server's test certificate authority for as long as this object lives; the previous
// settings come back when it goes.
class FDirectDownloadServiceOnLoopback
{
public:
	explicit FDirectDownloadServiceOnLoopback(const FLoopbackHttpsServer& Server);
	~FDirectDownloadServiceOnLoopback();
	FDirectDownloadServiceOnLoopback(const FDirectDownloadServiceOnLoopback&) = delete;
	FDirectDownloadServiceOnLoopback& operator=(const FDirectDownloadServiceOnLoopback&) = delete;

private:
	FString PreviousHost;
	FString PreviousCa;
};

class FWebComHttpTest : public FProjectDirTest
{
protected:
	// Waits until every request executed by the test has ended and its events ran, so
	// nothing of it reaches the next test.
	~FWebComHttpTest() override;

	FString Url(const std::string& PathAndQuery) const { return FString::FromUtf8(Server.Url(PathAndQuery)); }

	// The creators, by their names and parameter names; each returns httpRequests (the
	// caller's array when the node refused).
	TArray<FhttpRequest> CreateGET(const FString& Url, const FHeaderMap& Header = {}, const FString& Id = TEXT("get"),
		const TArray<FhttpRequest>& Other = {});
	TArray<FhttpRequest> CreatePOST(const FString& Url, const FHeaderMap& Header, const FHeaderMap& POSTData, const FString& Id = TEXT("post"));
	TArray<FhttpRequest> CreateIndividual(const FString& Url, const FHeaderMap& Header, const FString& Verb, const FString& Content,
		const FString& Id = TEXT("individual"), bool bAddContentLength = false);
	TArray<FhttpRequest> CreateDownload(const FString& Url, EHTTPWebComFileDownloadResumeType Action, const FString& RelativePath,
		const FString& Id = TEXT("download"), const FHeaderMap& Header = {});
	TArray<FhttpRequest> CreateFileInfo(const FString& DownloadId, const FString& Id = TEXT("info"));

	// executeHttpRequests by name; remembers the callback objects to wait for.
	void Execute(const TArray<FhttpRequest>& Requests);
	// cancelRequest by name, on the communication target.
	void Cancel(const FString& Id);

	// Pumps the engine until every executed request has ended and its events ran.
	bool WaitUntilFinished(double TimeoutSeconds = 20.0);
	// Pumps until the recorder holds at least Count complete events.
	bool WaitForCompletes(size_t Count, double TimeoutSeconds = 20.0);
	bool WaitForDownloadEvents(size_t Count, double TimeoutSeconds = 20.0);

	// The one complete event of the test, or a failure when there is not exactly one.
	const FCompleteCall& OnlyComplete() const;
	// The requests the server received.
	std::vector<FRecordedRequest> Received() const { return Server.GetRequests(); }

	FLoopbackHttpServer Server;
	FBoundRecorder Recorder;

private:
	std::vector<FWeakObjectPtr> Executed;
};

// Count bytes of the synthetic resource from offset First.
std::string SyntheticBytes(uint64_t First, size_t Count);

// The data lines and the header of complete events, for compact comparisons.
std::vector<std::string> Lines(const TArray<FString>& Strings);
