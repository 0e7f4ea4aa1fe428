/*
 * Drives a request from the test's own thread and records what its handlers saw. Run binds the
 * recorders through Watch, starts the request and pumps the engine until the completion has been
 * counted, so tests can read the record directly afterwards. TearDown waits for the engine to let
 * go of its requests before it resets the module-wide settings and deletes the test's directory.
 */
#include "HttpTestSupport.h"

#include "Async/TaskGraphInterfaces.h"
#include "HttpManager.h"

#include <fstream>
#include <unistd.h>

std::shared_ptr<FRequestWatch> Watch(IHttpRequest& Request)
{
	auto Seen = std::make_shared<FRequestWatch>();
	// The handlers share ownership of the record, so it stays valid even if the caller drops its
	// pointer before they run.
	Request.OnProcessRequestComplete().BindLambda([Seen](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		// The &= makes the flag sticky: one call on another thread leaves it false for good.
		Seen->bEveryHandlerOnGameThread &= IsInGameThread();
		++Seen->Completions;
		Seen->bConnected = bConnected;
		Seen->Response = Response;
	});
	Request.OnRequestProgress().BindLambda([Seen](FHttpRequestPtr Started, int32 BytesSent, int32 BytesReceived) {
		Seen->bEveryHandlerOnGameThread &= IsInGameThread();
		Seen->bProgressAfterCompletion |= Seen->Completions > 0;
		const FHttpResponsePtr Response = Started->GetResponse();
		// The body is copied at this moment because it may grow later; before a response exists
		// the entry holds an empty string.
		Seen->Progress.push_back({BytesSent, BytesReceived, Response ? BytesAsString(Response->GetContent()) : std::string()});
		if (Seen->OnProgress)
		{
			Seen->OnProgress(Started);
		}
	});
	return Seen;
}

void FHttpTest::TearDown()
{
	FHttpModule& Module = FHttpModule::Get();
	// Every started request has completed and been let go by the engine.
	EXPECT_TRUE(PumpUntil([&] { return Module.GetHttpManager().GetNumActiveRequests() == 0; }, 20.0));
	// These settings belong to the module, not to the fixture, so a value changed by one test
	// would otherwise reach the next.
	Module.SetHttpConnectionTimeout(30.0f);
	Module.SetHttpActivityTimeout(60.0f);
	Module.SetCaCertificateFile(FString());
	if (!TemporaryDirectory.empty())
	{
		std::filesystem::remove_all(TemporaryDirectory);
	}
}

TSharedRef<IHttpRequest> FHttpTest::MakeRequest(const TCHAR* Verb, const std::string& PathAndQuery)
{
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(Text(Server.Url(PathAndQuery)));
	return Request;
}

std::shared_ptr<FRequestWatch> FHttpTest::Run(IHttpRequest& Request, double TimeoutSeconds)
{
	std::shared_ptr<FRequestWatch> Seen = Watch(Request);
	Request.ProcessRequest();
	// Nothing has been pumped yet, so a completion counted here must have run inside the call.
	EXPECT_EQ(Seen->Completions, 0) << "a handler ran inside ProcessRequest";
	EXPECT_TRUE(PumpUntil([&] { return Seen->Completions > 0; }, TimeoutSeconds)) << "no completion";
	return Seen;
}

FRecordedRequest FHttpTest::OnlyRecordedRequest() const
{
	const std::vector<FRecordedRequest> Requests = Server.GetRequests();
	EXPECT_EQ(Requests.size(), 1u);
	// EXPECT does not stop the function, so an empty list still needs a value to return.
	return Requests.empty() ? FRecordedRequest() : Requests.front();
}

std::string FHttpTest::TemporaryPath(const std::string& Name)
{
	if (TemporaryDirectory.empty())
	{
		// mkdtemp overwrites the X characters in place, which is why it gets a writable local
		// string.
		std::string Template = (std::filesystem::temp_directory_path() / "http-test-XXXXXX").string();
		TemporaryDirectory = ::mkdtemp(Template.data()) ? Template : std::string();
	}
	return (TemporaryDirectory / Name).string();
}

std::string FHttpTest::WriteTemporaryFile(const std::string& Name, const std::string& Contents)
{
	const std::string Path = TemporaryPath(Name);
	// The temporary stream closes at the end of this statement, so the contents are written out
	// before the path is returned.
	std::ofstream(Path, std::ios::binary) << Contents;
	return Path;
}
