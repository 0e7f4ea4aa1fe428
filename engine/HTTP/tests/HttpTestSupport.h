#pragma once

#include "Http.h"
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline std::string Utf8(const FString& Text)
{
	return Text.ToUtf8();
}

inline FString Text(const std::string& Utf8Text)
{
	return FString::FromUtf8(Utf8Text);
}

inline std::string BytesAsString(const TArray<uint8>& Bytes)
{
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
}

inline TArray<uint8> StringAsBytes(const std::string& Bytes)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
}

// What the handlers of one request saw.
struct FRequestWatch
{
	struct FProgress
	{
		int32 BytesSent;
		int32 BytesReceived;
		// The response body as it stood when the progress handler ran.
		std::string BodySoFar;
	};

	int32 Completions = 0;
	bool bConnected = false;
	FHttpResponsePtr Response;
	std::vector<FProgress> Progress;
	bool bProgressAfterCompletion = false;
	bool bEveryHandlerOnGameThread = true;
	// Run by the progress handler after it recorded the call.
	std::function<void(const FHttpRequestPtr&)> OnProgress;
};

// Binds recording handlers to the request.
std::shared_ptr<FRequestWatch> Watch(IHttpRequest& Request);

// A loopback server per test, module settings restored afterwards, temporary files removed.
class FHttpTest : public ::testing::Test
{
protected:
	void TearDown() override;

	TSharedRef<IHttpRequest> MakeRequest(const TCHAR* Verb, const std::string& PathAndQuery);
	// Starts the request and pumps the engine until its completion has run.
	std::shared_ptr<FRequestWatch> Run(IHttpRequest& Request, double TimeoutSeconds = 20.0);
	// The one request the server received.
	FRecordedRequest OnlyRecordedRequest() const;
	// A file in a directory of the test's own, removed when the test ends.
	std::string WriteTemporaryFile(const std::string& Name, const std::string& Contents);
	std::string TemporaryPath(const std::string& Name);

	FLoopbackHttpServer Server;

private:
	std::filesystem::path TemporaryDirectory;
};
