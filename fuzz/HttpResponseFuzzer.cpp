// The HTTP module's handling of any answer: a loopback server sends the input's
// bytes as they are and closes, and a real libcurl transfer reads them. Every
// request completes exactly once, within the time-out, on the game thread, and
// what it reports holds together: headers as GetHeader returns them, a body that
// only grows during progress, and a response whenever it counts as connected.
#include "FuzzTarget.h"

#include "Async/TaskGraphInterfaces.h"
#include "Http.h"
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

namespace
{
	constexpr double CompletionTimeoutSeconds = 30.0;
	constexpr std::string_view RedirectTarget = "/redirected";

	bool StartsWithIgnoringCase(std::string_view Text, std::string_view Prefix)
	{
		if (Text.size() < Prefix.size())
		{
			return false;
		}
		for (size_t Index = 0; Index < Prefix.size(); ++Index)
		{
			if (std::tolower(uint8(Text[Index])) != Prefix[Index])
			{
				return false;
			}
		}
		return true;
	}

	// Tests talk to loopback only, and a followed redirect could lead anywhere: every
	// line that libcurl could read as a "Location" header (it splits lines at "\n")
	// points back to this server instead.
	std::string WithRedirectsKeptHere(std::string_view Answer)
	{
		std::string Kept;
		while (!Answer.empty())
		{
			const size_t LineEnd = Answer.find('\n');
			const std::string_view Line = Answer.substr(0, LineEnd == std::string_view::npos ? Answer.size() : LineEnd + 1);
			Answer.remove_prefix(Line.size());
			if (StartsWithIgnoringCase(Line, "location"))
			{
				Kept += "Location: ";
				Kept += RedirectTarget;
				Kept += Line.ends_with('\n') ? "\r\n" : "";
			}
			else
			{
				Kept += Line;
			}
		}
		return Kept;
	}

	struct FObservedRequest
	{
		int32 Completions = 0;
		bool bConnected = false;
		bool bEveryHandlerOnGameThread = true;
		int32 LastBytesReceived = 0;
		int32 LastBodyLength = 0;
		FHttpResponsePtr Response;
	};

	void CheckResponse(const IHttpResponse& Response)
	{
		FUZZ_CHECK(Response.GetResponseCode() >= 0);
		FUZZ_CHECK(Response.GetContentLength() >= 0);
		(void)Response.GetContentAsString();
		(void)Response.GetContentType();
		for (const FString& Line : Response.GetAllHeaders())
		{
			const int32 Separator = Line.Find(TEXT(": "), ESearchCase::CaseSensitive);
			FUZZ_CHECK(Separator > 0);
			FUZZ_CHECK(Response.GetHeader(Line.Left(Separator)).Equals(Line.Mid(Separator + 2), ESearchCase::CaseSensitive));
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	const bool bHead = Input.Bool();
	FLoopbackHttpServer Server;
	Server.Handle("/answer", LoopbackAnswers::RawBytes(WithRedirectsKeptHere(Input.Rest())));
	Server.SetPage(std::string(RedirectTarget), 200, "after the redirect");

	const TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(bHead ? TEXT("HEAD") : TEXT("GET"));
	Request->SetURL(FString::FromUtf8(Server.Url("/answer")));
	FObservedRequest Observed;
	Request->OnProcessRequestComplete().BindLambda([&Observed](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		Observed.bEveryHandlerOnGameThread &= IsInGameThread();
		++Observed.Completions;
		Observed.bConnected = bConnected;
		Observed.Response = Response;
	});
	Request->OnRequestProgress().BindLambda([&Observed](FHttpRequestPtr Started, int32, int32 BytesReceived) {
		Observed.bEveryHandlerOnGameThread &= IsInGameThread();
		FUZZ_CHECK(Observed.Completions == 0);
		FUZZ_CHECK(BytesReceived >= Observed.LastBytesReceived);
		Observed.LastBytesReceived = BytesReceived;
		if (const FHttpResponsePtr Response = Started->GetResponse())
		{
			FUZZ_CHECK(Response->GetContent().Num() >= Observed.LastBodyLength);
			Observed.LastBodyLength = Response->GetContent().Num();
			CheckResponse(*Response);
		}
	});

	FUZZ_CHECK(Request->ProcessRequest());
	FUZZ_CHECK(PumpUntil([&Observed] { return Observed.Completions > 0; }, CompletionTimeoutSeconds));
	FUZZ_CHECK(Observed.Completions == 1 && Observed.bEveryHandlerOnGameThread);
	FUZZ_CHECK(!Observed.bConnected || Observed.Response);
	FUZZ_CHECK(Observed.bConnected == (Request->GetStatus() == EHttpRequestStatus::Succeeded));
	if (Observed.Response)
	{
		CheckResponse(*Observed.Response);
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	const std::string_view Answers[] = {
		"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 5\r\n\r\nhello",
		"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-A: 1\r\nx-a: 2\r\n\r\n5\r\nhello\r\n0\r\nTrailer: t\r\n\r\n",
		"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!",
		"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/elsewhere\r\nContent-Length: 0\r\n\r\n",
		"HTTP/1.0 200 OK\r\nFolded: first\r\n  second\r\n\r\nbody until the connection closes",
		"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-3/10\r\nContent-Length: 10\r\n\r\ncut",
		"HTTP/1.1 200 OK\nContent-Length: 2\n\nhi",
		"not http at all\r\n\r\n",
	};
	std::vector<std::string> Seeds;
	for (const std::string_view Answer : Answers)
	{
		Seeds.push_back(FFuzzInputWriter().Bool(false).Rest(Answer).Get());
	}
	Seeds.push_back(FFuzzInputWriter().Bool(true).Rest(Answers[0]).Get());
	return Seeds;
}
