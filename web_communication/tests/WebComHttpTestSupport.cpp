/*
 * Calls the module's HTTP nodes by name against loopback servers and turns their asynchronous
 * outcome into something a test can wait for. A creator fills a parameter block and hands back the
 * httpRequests array; Execute notes the callback objects in such an array and starts it. Events
 * then land in the bound recorder while one of the waits pumps the engine, so checks on the
 * recorder belong after a wait. FPersistentHeaders and FDirectDownloadServiceOnLoopback change
 * shared settings in their constructors and undo this in their destructors, so their scope must
 * enclose the requests that depend on them.
 */
#include "WebComHttpTestSupport.h"

#include "HttpModule.h"
#include "WebCommunicationSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FRefusingPort::FRefusingPort()
	: Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
	// The port stays 0 in the zeroed address, which asks the kernel for a free one; getsockname
	// then reads back the port it chose. Holding the socket open keeps that port reserved.
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	if (Socket >= 0 && ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), Length) == 0
		&& ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
	{
		Port = ntohs(Address.sin_port);
	}
	// Port keeps its initial 0 when socket, bind or getsockname fails, so this one check covers
	// all three steps.
	EXPECT_NE(Port, 0);
}

FRefusingPort::~FRefusingPort()
{
	if (Socket >= 0)
	{
		::close(Socket);
	}
}

FString FRefusingPort::Url(const char* Path) const
{
	return FString::FromUtf8("http://127.0.0.1:" + std::to_string(Port) + Path);
}

FPersistentHeaders::FPersistentHeaders(const FHeaderMap& Headers)
{
	for (const TPair<FString, FString>& Header : Headers)
	{
		// Removal goes by id alone, so the values need not be kept.
		Names.Add(Header.Key);
		FNodeCall(WebFunction(TEXT("addPersistentHTTPRequestHeader"))).Set(TEXT("id"), Header.Key).Set(TEXT("value"), Header.Value).Run();
	}
}

FPersistentHeaders::~FPersistentHeaders()
{
	for (const FString& Name : Names)
	{
		FNodeCall(WebFunction(TEXT("removePersistentHTTPRequestHeader"))).Set(TEXT("id"), Name).Run();
	}
}

FWebComHttpTest::~FWebComHttpTest()
{
	// The destructor body runs before Server and Recorder are destroyed, so transfers that are
	// still open keep both while this waits.
	EXPECT_TRUE(WaitUntilFinished()) << "a request of the test is still running";
}

TArray<FhttpRequest> FWebComHttpTest::CreateGET(const FString& InUrl, const FHeaderMap& Header, const FString& Id,
	const TArray<FhttpRequest>& Other)
{
	// httpRequests is the output and is filled with Other beforehand, so a node that leaves it
	// untouched hands back what the caller passed.
	return FNodeCall(WebFunction(TEXT("CreateHttpRequestGET")))
		.Set(TEXT("otherHttpRequests"), Other)
		.Set(TEXT("url"), InUrl)
		.Set(TEXT("header"), Header)
		.Set(TEXT("optionalRequestID"), Id)
		.Set(TEXT("httpRequests"), Other)
		.Run()
		.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
}

TArray<FhttpRequest> FWebComHttpTest::CreatePOST(const FString& InUrl, const FHeaderMap& Header, const FHeaderMap& POSTData, const FString& Id)
{
	return FNodeCall(WebFunction(TEXT("CreateHttpRequestPOST")))
		.Set(TEXT("url"), InUrl)
		.Set(TEXT("header"), Header)
		.Set(TEXT("POSTData"), POSTData)
		.Set(TEXT("optionalRequestID"), Id)
		.Run()
		.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
}

TArray<FhttpRequest> FWebComHttpTest::CreateIndividual(const FString& InUrl, const FHeaderMap& Header, const FString& Verb,
	const FString& Content, const FString& Id, bool bAddContentLength)
{
	return FNodeCall(WebFunction(TEXT("CreateHttpRequestIndividual")))
		.Set(TEXT("url"), InUrl)
		.Set(TEXT("header"), Header)
		.Set(TEXT("verb"), Verb)
		.Set(TEXT("content"), Content)
		.Set(TEXT("optionalRequestID"), Id)
		.Set(TEXT("addContentLengthHeader"), bAddContentLength)
		.Run()
		.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
}

TArray<FhttpRequest> FWebComHttpTest::CreateDownload(const FString& InUrl, EHTTPWebComFileDownloadResumeType Action,
	const FString& RelativePath, const FString& Id, const FHeaderMap& Header)
{
	return FNodeCall(WebFunction(TEXT("CreateHttpRequestGETDownload")))
		.Set(TEXT("url"), InUrl)
		.Set(TEXT("header"), Header)
		.Set(TEXT("ActionIfFileExists"), Action)
		.Set(TEXT("DirectoryType"), EHTTPWebComFileUpload::E_gd)
		.Set(TEXT("filePathWithFileName"), RelativePath)
		.Set(TEXT("optionalRequestID"), Id)
		.Run()
		.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
}

TArray<FhttpRequest> FWebComHttpTest::CreateFileInfo(const FString& DownloadId, const FString& Id)
{
	return FNodeCall(WebFunction(TEXT("CreateHttpRequestGoogleDriveFileInfo")))
		.Set(TEXT("downloadID"), DownloadId)
		.Set(TEXT("optionalRequestID"), Id)
		.Run()
		.Get<TArray<FhttpRequest>>(TEXT("httpRequests"));
}

void FWebComHttpTest::Execute(const TArray<FhttpRequest>& Requests)
{
	// The list holds weak pointers and so keeps no callback object alive. A description without a
	// requestObject is skipped, and no wait covers it.
	for (const FhttpRequest& Request : Requests)
	{
		if (Request.requestObject)
		{
			Executed.emplace_back(Request.requestObject);
		}
	}
	FNodeCall(WebFunction(TEXT("executeHttpRequests"))).Set(TEXT("httpRequests"), Requests).Run();
}

void FWebComHttpTest::Cancel(const FString& Id)
{
	// The target is named here because FNodeCall would otherwise fall back to the class default
	// object.
	FNodeCall(WebFunction(TEXT("cancelRequest")), UWebCommunicationBPLibrary::getWebCommunicationTarget()).Set(TEXT("requestID"), Id).Run();
}

bool FWebComHttpTest::WaitUntilFinished(double TimeoutSeconds)
{
	// An object that is already gone counts as ended, like one with no active transfer. A single
	// busy object keeps the pump going: with counts 0, 2 and 0 the loop returns false at the
	// second. The static cast relies on Execute alone filling the list.
	const bool bEnded = PumpUntil([this] {
		for (const FWeakObjectPtr& Weak : Executed)
		{
			const auto* Object = static_cast<const UWebCommunicationRequestCompleteObject*>(Weak.Get());
			if (Object && Object->GetActiveTransferCount() > 0)
			{
				return false;
			}
		}
		return true;
	}, TimeoutSeconds);
	// The drain stands first so that && can't skip it: queued events run even when the wait above
	// timed out.
	return DrainGameThread() && bEnded;
}

bool FWebComHttpTest::WaitForCompletes(size_t Count, double TimeoutSeconds)
{
	// Count is the total since the recorder was created, not the number still to come: after two
	// completes, waiting for one more takes 3.
	return PumpUntil([&] { return Recorder->Completes.size() >= Count; }, TimeoutSeconds);
}

bool FWebComHttpTest::WaitForDownloadEvents(size_t Count, double TimeoutSeconds)
{
	return PumpUntil([&] { return Recorder->Downloads.size() >= Count; }, TimeoutSeconds);
}

const FCompleteCall& FWebComHttpTest::OnlyComplete() const
{
	EXPECT_EQ(Recorder->Completes.size(), 1u);
	// EXPECT_EQ doesn't end the function, so an empty recorder still needs something to refer to;
	// the static object outlives the call. With several completes the first is returned.
	static const FCompleteCall None;
	return Recorder->Completes.empty() ? None : Recorder->Completes.front();
}

std::vector<std::string> Lines(const TArray<FString>& Strings)
{
	std::vector<std::string> Out;
	for (const FString& String : Strings)
	{
		Out.push_back(String.ToUtf8());
	}
	return Out;
}

std::string SyntheticBytes(uint64_t First, size_t Count)
{
	std::string Bytes(Count, '\0');
	for (size_t Index = 0; Index < Count; ++Index)
	{
		// Offsets are absolute: First 100 and Count 3 give the bytes at 100, 101 and 102, so the
		// result can be compared with a range cut from the whole resource.
		Bytes[Index] = char(LoopbackAnswers::SyntheticByte(First + Index));
	}
	return Bytes;
}

// The previous values are read in the initializer list, before the body overwrites them. Nested
// objects must end in reverse order, since each restores what it found.
FDirectDownloadServiceOnLoopback::FDirectDownloadServiceOnLoopback(const FLoopbackHttpsServer& Server)
	: PreviousHost(WebCommunicationSettings::GetDirectDownloadServiceHost())
	, PreviousCa(FHttpModule::Get().GetCaCertificateFile())
{
	const std::string Root = Server.Url("");
	WebCommunicationSettings::SetDirectDownloadServiceHost(FString::FromUtf8(Root.substr(Root.find("//") + 2)));
	FHttpModule::Get().SetCaCertificateFile(FString::FromUtf8(Server.GetCaCertificateFile()));
}

FDirectDownloadServiceOnLoopback::~FDirectDownloadServiceOnLoopback()
{
	WebCommunicationSettings::SetDirectDownloadServiceHost(PreviousHost);
	FHttpModule::Get().SetCaCertificateFile(PreviousCa);
}
