// The share-link flow of the share-page service against a loopback server whose two
// answers the input scripts: a page around the download anchor (or none, or one to
// another scheme), then the file. The flow must end in exactly one complete event, and
// that event is one of three things, never a mix:
// - the failure event ("No Response", 500), when an answer did not arrive whole or the
//   page led nowhere the flow may go;
// - the first answer passed on unchanged (its status and its bytes), with no follow-up;
// - after exactly one follow-up of the page's link, sent with no headers of its own, that
//   answer passed on unchanged.
// A page whose last line is the anchor alone, answered whole, is always followed.
#include "FuzzTarget.h"

#include "SharePage.h"
#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpServer.h"
#include "UObject/UObjectGlobals.h"
#include "WebComCompleteListener.h"
#include "WebCommunicationBPLibrary.h"

#include <optional>

namespace
{
	constexpr double RunTimeoutSeconds = 20.0;
	constexpr int32 Statuses[] = {200, 206, 404, 500, 204, 302};
	// Headers the HTTP layer sends on every GET; the follow-up adds none of its own.
	constexpr std::string_view LayerHeaders[] = {"host", "accept", "user-agent", "content-type"};

	struct FScriptedAnswer
	{
		int32 Status = 200;
		std::string Body;
		// Declares one byte more than it sends, then closes: the HTTP layer fails it.
		bool bCutShort = false;
	};

	enum class EAnchor : uint8
	{
		Loopback,    // a link to this server's file
		OtherScheme, // a link the flow must not follow
		None,
		Count,
	};

	// No ":" in text from the input, so no link in it can name a scheme, and so no host:
	// only the anchor this target writes can lead anywhere, and it leads here.
	std::string WithoutColons(std::string_view Text)
	{
		std::string Kept;
		for (const char Char : Text)
		{
			Kept += Char == ':' ? '.' : Char;
		}
		return Kept;
	}

	// Letters, digits and a few query characters, so the link stays one URL.
	std::string QueryText(std::string_view Text)
	{
		std::string Kept;
		for (const char Char : Text)
		{
			if (std::isalnum(uint8(Char)) || Char == '=' || Char == '&' || Char == '_' || Char == '.')
			{
				Kept += Char;
			}
		}
		return Kept;
	}

	FScriptedAnswer ReadAnswer(FFuzzInput& Input)
	{
		FScriptedAnswer Answer;
		const uint8 Flags = Input.Byte();
		Answer.Status = (Flags & 1) ? Statuses[Input.Byte() % std::size(Statuses)] : 200;
		// A 204 has no body for a length to promise.
		Answer.bCutShort = (Flags & 2) != 0 && Answer.Status != 204;
		return Answer;
	}

	void Send(const FScriptedAnswer& Answer, FResponseWriter& Writer)
	{
		// One connection per answer: a 204's unread body cannot pass for the next answer.
		const FHeaderLines Headers{{"Content-Length", std::to_string(Answer.Body.size() + (Answer.bCutShort ? 1 : 0))}, {"Connection", "close"}};
		if (Writer.SendHead(Answer.Status, Headers))
		{
			Writer.Send(Answer.Body);
		}
		Writer.Close();
	}

	// The page's last non-empty line, as the flow reads it; none when it has no text line.
	std::optional<FString> LastPageLine(const std::string& Page)
	{
		TArray<FString> Lines;
		FString::FromUtf8(Page).ParseIntoArray(Lines, TEXT("\r\n"), true);
		return Lines.IsEmpty() ? std::nullopt : std::optional<FString>(Lines.Last());
	}

	// What reaches the client of a whole answer: a 204 has no body, whatever followed its head.
	std::string Delivered(const FScriptedAnswer& Answer) { return Answer.Status == 204 ? std::string() : Answer.Body; }

	bool IsLayerHeader(const std::string& Name)
	{
		for (const std::string_view Known : LayerHeaders)
		{
			if (Name.size() == Known.size() && std::equal(Name.begin(), Name.end(), Known.begin(), [](char A, char B) { return std::tolower(uint8(A)) == B; }))
			{
				return true;
			}
		}
		return false;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static UFuzzCompleteListener* const Listener = ListenToWebComCompleteEvents();
	// The callback objects of the last input have ended; nothing else frees them.
	CollectGarbage();
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));

	FLoopbackHttpServer Server;
	const std::string FileTarget = "/file?" + QueryText(Input.Chunk());
	FScriptedAnswer Page = ReadAnswer(Input);
	FScriptedAnswer File = ReadAnswer(Input);
	const EAnchor Anchor = EAnchor(Input.Byte() % uint8(EAnchor::Count));
	const std::string Before = WithoutColons(Input.Chunk());
	const std::string After = WithoutColons(Input.Chunk());
	File.Body = std::string(Input.Rest());

	const std::string Link = Anchor == EAnchor::Loopback ? Server.Url(FileTarget) : "ftp://127.0.0.1/file";
	const std::string AnchorText = Anchor == EAnchor::None ? "" : "<a id=\"download-url\" href=\"" + Link + "\"><img></a>";
	Page.Body = Before + AnchorText + After;
	const std::optional<FString> PageLine = LastPageLine(Delivered(Page));
	const FString FollowedLink = PageLine ? ShareLinkOfSharePage(*PageLine) : FString();
	// Never a request off this machine, whatever the page turned into.
	FUZZ_CHECK(!IsFollowableLink(FollowedLink) || FollowedLink.StartsWith(FString::FromUtf8(Server.Url("/"))));
	// An anchor on a line of its own is read as written.
	if (!AnchorText.empty() && PageLine && *PageLine == FString::FromUtf8(AnchorText))
	{
		FUZZ_CHECK(FollowedLink == FString::FromUtf8(Link));
	}

	Server.Handle("/page", [&Page](const FRecordedRequest&, FResponseWriter& Writer) { Send(Page, Writer); });
	Server.Handle("/file", [&File](const FRecordedRequest&, FResponseWriter& Writer) { Send(File, Writer); });

	TArray<FhttpRequest> Requests;
	FString RequestId;
	UWebCommunicationBPLibrary::CreateHttpRequestAnonfiles({}, FString::FromUtf8(Server.Url("/page")), TEXT("share"), Requests, RequestId);
	FUZZ_CHECK(Requests.Num() == 1);
	Listener->Completes.clear();
	UWebCommunicationBPLibrary* Target = nullptr;
	UWebCommunicationBPLibrary::executeHttpRequests(Requests, Target);
	FUZZ_CHECK(PumpUntil([&] { return !Listener->Completes.empty(); }, RunTimeoutSeconds));
	// A request the flow would still make reaches the server within a few more ticks.
	const size_t RequestCount = Server.GetRequests().size();
	PumpUntil([&] { return Server.GetRequests().size() != RequestCount || Listener->Completes.size() > 1; }, 0.01);
	FUZZ_CHECK(Listener->Completes.size() == 1);

	const std::vector<FRecordedRequest> Received = Server.GetRequests();
	FUZZ_CHECK(Received.size() == RequestCount && (Received.size() == 1 || Received.size() == 2));
	const UFuzzCompleteListener::FComplete& Complete = Listener->Completes.front();
	const bool bFailure = Complete.statusCode == 500 && Complete.header.IsEmpty() && Complete.data.Num() == 1
		&& Complete.data[0] == TEXT("No Response") && Complete.byteData.empty();
	const bool bPassedOn = !Page.bCutShort && (!PageLine || FollowedLink.EndsWith(TEXT("confirm=")));
	const bool bFollowed = !Page.bCutShort && !bPassedOn && IsFollowableLink(FollowedLink);
	FUZZ_CHECK(Received.size() == (bFollowed ? 2u : 1u));
	if (bFollowed)
	{
		// The page's link as it stands, with no headers of the flow's own.
		FUZZ_CHECK(FString::FromUtf8(Server.Url(Received[1].Target)) == FollowedLink);
		for (const auto& Header : Received[1].Headers)
		{
			FUZZ_CHECK(IsLayerHeader(Header.first));
		}
	}
	const FScriptedAnswer& Last = bFollowed ? File : Page;
	if (Last.bCutShort || (!bFollowed && !bPassedOn))
	{
		FUZZ_CHECK(bFailure);
	}
	else
	{
		FUZZ_CHECK(Complete.statusCode == Last.Status);
		FUZZ_CHECK(Complete.byteData == Delivered(Last));
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	std::vector<std::string> Seeds;
	for (const uint8 Anchor : {uint8(EAnchor::Loopback), uint8(EAnchor::OtherScheme), uint8(EAnchor::None)})
	{
		Seeds.push_back(FFuzzInputWriter().Chunk("id=F1").Byte(0).Byte(0).Byte(Anchor).Chunk("<html>\r\n").Chunk("\r\n").Rest("file bytes").Get());
	}
	// A follow-up cut short; an error page as the file; a page that is itself cut short.
	Seeds.push_back(FFuzzInputWriter().Chunk("").Byte(0).Byte(2).Byte(0).Chunk("<p>\r\n").Chunk("").Rest("partial").Get());
	Seeds.push_back(FFuzzInputWriter().Chunk("x=1").Byte(0).Byte(1).Byte(2).Byte(0).Chunk("").Chunk("").Rest("<h1>gone</h1>").Get());
	Seeds.push_back(FFuzzInputWriter().Chunk("").Byte(2).Byte(0).Byte(0).Chunk("").Chunk("").Rest("never").Get());
	return Seeds;
}
