// The web module's handling of a server's answers above the HTTP layer: a download into
// a file (resumed or not) and the ranged low-memory chain, against a loopback server
// whose answers the input scripts. Each answer may lie about its status, its
// "Content-Range" span and total, its length or its framing; its bytes are always those
// of the resource it names (a server's content lies cannot be told from the truth).
//
// The oracle is a model of the file. Before the run it holds the first bytes of the
// resource (or is missing). After the run:
// - the request ended in exactly one complete event;
// - a failure event or an error status leaves the file as it was (a chain keeps the
//   chunks it wrote before: the file is still the resource's start, no shorter);
// - a 2xx complete event leaves the resource's first bytes in order, a ranged part never
//   shorter than before; a chain's 2xx complete event means the whole resource whenever
//   the size probe told the truth about its total;
// - when every answer is honest the file ends up the whole resource.
#include "FuzzTarget.h"

#include "Testing/GameThreadPump.h"
#include "Testing/LoopbackHttpServer.h"
#include "UObject/UObjectGlobals.h"
#include "WebComCompleteListener.h"
#include "WebCommunicationBPLibrary.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace
{
	constexpr double RunTimeoutSeconds = 20.0;
	constexpr uint32 MaxResourceSize = 3000;
	constexpr size_t MaxScriptedAnswers = 8;

	bool IsSuccess(int32 Status) { return Status >= 200 && Status < 300; }

	// Two versions of a resource: the one the file started from and the one a server
	// may have changed it to. Byte i of each is a function of i, so any stretch can be
	// told apart and checked.
	struct FResourceVersion
	{
		uint64_t Size = 0;
		uint8 Seed = 0;
		std::string Bytes(uint64_t First, uint64_t Count) const
		{
			std::string Out;
			for (uint64_t Index = First; Index < First + Count && Index < Size; ++Index)
			{
				Out += char(uint8((Index * 131 + (Index >> 8) * 7 + Seed) & 0xFF));
			}
			return Out;
		}
		std::string All() const { return Bytes(0, Size); }
	};

	enum class EClaim : uint8
	{
		Span,          // "bytes first-last/total"
		None,          // no "Content-Range"
		OtherSpelling, // the same numbers in another spelling of the header or its value
		NoSpan,        // text from the input that holds no span
		UnknownSpan,   // "bytes */total"
		Count,
	};

	enum class EFraming : uint8
	{
		Length,       // a true "Content-Length"
		CutShort,     // declares more than it sends, then closes: the HTTP layer fails it
		UntilClose,   // no length, the body runs to the close
		Count,
	};

	// One scripted answer. Honest ones answer the "Range" the request sent, as a server
	// that honours ranges does.
	struct FAnswerScript
	{
		bool bHonest = true;
		uint8 StatusChoice = 0;
		EClaim Claim = EClaim::Span;
		bool bChangedResource = false;
		int16 FirstShift = 0;
		int16 LastShift = 0;
		int16 TotalShift = 0;
		uint8 Spelling = 0;
		std::string NoSpanText;
		EFraming Framing = EFraming::Length;
	};

	constexpr int32 Statuses[] = {206, 200, 416, 204, 404, 500, 201, 302};

	struct FRun
	{
		FResourceVersion Resource;
		FResourceVersion Changed;
		std::vector<FAnswerScript> Scripts;
	};

	std::mutex RunMutex;
	FRun CurrentRun;
	std::atomic<size_t> AnswerCount{0};

	// "bytes=s-e" or "bytes=s-" of a request; the whole resource when it sent none.
	void RequestedSpan(const FRecordedRequest& Request, uint64_t Size, int64& First, int64& Last)
	{
		First = 0;
		Last = int64(Size) - 1;
		const std::string Range = Request.Header("Range");
		if (Range.rfind("bytes=", 0) != 0)
		{
			return;
		}
		const size_t Dash = Range.find('-');
		First = std::stoll(Range.substr(6, Dash - 6));
		if (Dash + 1 < Range.size())
		{
			Last = std::min<int64>(Last, std::stoll(Range.substr(Dash + 1)));
		}
	}

	// Other spellings of "bytes first-last/total". Those that HTTP's grammar allows
	// (leading zeros, the unit in capitals, blanks around the value) still name the span;
	// the others name none, so a whole answer carrying one is still the whole resource.
	struct FSpelling
	{
		const char* Prefix;
		const char* Dash;
		const char* Suffix;
		bool bWellFormed;
	};
	constexpr FSpelling Spellings[] = {
		{"bytes 00", "-", "", true},
		{"BYTES ", "-", "", true},
		{"  bytes ", "-", " ", true},
		{"bytes=", "-", "", false},
		{"bytes ", " - ", "", false},
	};

	const FSpelling& SpellingOf(const FAnswerScript& Script) { return Spellings[Script.Spelling % std::size(Spellings)]; }

	bool NamesSpan(const FAnswerScript& Script)
	{
		return Script.Claim == EClaim::Span || (Script.Claim == EClaim::OtherSpelling && SpellingOf(Script).bWellFormed);
	}

	std::string SpanText(const FAnswerScript& Script, int64 First, int64 Last, int64 Total)
	{
		const std::string Numbers = std::to_string(First) + "-" + std::to_string(Last) + "/" + std::to_string(Total);
		switch (Script.Claim)
		{
		case EClaim::Span:
			return "bytes " + Numbers;
		case EClaim::OtherSpelling:
		{
			const FSpelling& Spelling = SpellingOf(Script);
			return Spelling.Prefix + std::to_string(First) + Spelling.Dash + std::to_string(Last) + "/" + std::to_string(Total) + Spelling.Suffix;
		}
		case EClaim::UnknownSpan:
			return "bytes */" + std::to_string(Total);
		case EClaim::NoSpan:
			return Script.NoSpanText;
		default:
			return std::string();
		}
	}

	void Answer(const FRecordedRequest& Request, FResponseWriter& Writer)
	{
		FAnswerScript Script;
		FResourceVersion Version;
		{
			std::lock_guard<std::mutex> Lock(RunMutex);
			const size_t Index = AnswerCount++;
			if (Index < CurrentRun.Scripts.size())
			{
				Script = CurrentRun.Scripts[Index];
			}
			Version = Script.bChangedResource ? CurrentRun.Changed : CurrentRun.Resource;
		}
		int64 First = 0;
		int64 Last = 0;
		RequestedSpan(Request, Version.Size, First, Last);
		int32 Status = Request.HasHeader("Range") ? 206 : 200;
		if (First >= int64(Version.Size))
		{
			Status = 416;
		}
		int64 Total = int64(Version.Size);
		if (!Script.bHonest)
		{
			Status = Statuses[Script.StatusChoice % std::size(Statuses)];
			First = std::max<int64>(0, First + Script.FirstShift);
			Last += Script.LastShift;
			// A changed resource tells its own total; a lie about the total is a lie of
			// the resource the file started from.
			Total += Script.bChangedResource ? 0 : Script.TotalShift;
		}
		FHeaderLines Headers;
		std::string Body;
		if (Status == 416)
		{
			Headers.emplace_back("Content-Range", "bytes */" + std::to_string(Total));
		}
		else
		{
			const std::string ContentRange = Status == 200 && Script.bHonest ? std::string() : SpanText(Script, First, Last, Total);
			if (!ContentRange.empty())
			{
				Headers.emplace_back(Script.Claim == EClaim::OtherSpelling && Script.Spelling % 2 ? "content-range" : "Content-Range", ContentRange);
			}
			// The bytes are those the answer names: from its span's first byte, or the
			// whole resource for a whole answer that names no span.
			if (NamesSpan(Script) && !(Status == 200 && Script.bHonest))
			{
				Body = Version.Bytes(uint64_t(First), uint64_t(std::max<int64>(0, Last - First + 1)));
			}
			else
			{
				Body = Version.All();
			}
		}
		switch (Script.Framing)
		{
		case EFraming::CutShort:
			Headers.emplace_back("Content-Length", std::to_string(Body.size() + 1));
			break;
		case EFraming::UntilClose:
			break;
		default:
			Headers.emplace_back("Content-Length", std::to_string(Body.size()));
			break;
		}
		// Every answer on a connection of its own: what a lying answer leaves unread on a
		// connection could otherwise pass for the answer to the next request.
		Headers.emplace_back("Connection", "close");
		if (Writer.SendHead(Status, Headers))
		{
			Writer.Send(Body);
		}
		Writer.Close();
	}

	// What all inputs share. Each input gets a server of its own, whose end joins every
	// connection it served.
	struct FFixture
	{
		std::filesystem::path Directory;
		UFuzzCompleteListener* Listener = nullptr;

		FFixture()
		{
			char Template[] = "/tmp/download-answer-fuzz-XXXXXX";
			Directory = ::mkdtemp(Template);
			Listener = ListenToWebComCompleteEvents();
		}
		~FFixture()
		{
			std::error_code Error;
			std::filesystem::remove_all(Directory, Error);
		}
	};

	FFixture& Fixture()
	{
		static FFixture Instance;
		return Instance;
	}

	std::optional<std::string> ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		if (!File)
		{
			return std::nullopt;
		}
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	bool StartsWith(const std::string& Text, const std::string& Prefix) { return Text.compare(0, Prefix.size(), Prefix) == 0; }

	FAnswerScript ReadScript(FFuzzInput& Input, bool bMayChangeResource)
	{
		FAnswerScript Script;
		const uint8 Flags = Input.Byte();
		Script.bHonest = (Flags & 1) == 0;
		if (Script.bHonest)
		{
			return Script;
		}
		Script.bChangedResource = bMayChangeResource && (Flags & 2) != 0;
		Script.StatusChoice = Input.Byte();
		Script.Claim = EClaim(Input.Byte() % uint8(EClaim::Count));
		Script.Framing = EFraming(Input.Byte() % uint8(EFraming::Count));
		Script.FirstShift = (Flags & 4) ? Input.Integer<int16>() : 0;
		Script.LastShift = (Flags & 8) ? Input.Integer<int16>() : 0;
		Script.TotalShift = (Flags & 16) ? Input.Integer<int16>() : 0;
		Script.Spelling = Input.Byte();
		if (Script.Claim == EClaim::NoSpan)
		{
			// Without "-" no span can be read from it; header values hold no line breaks.
			for (const char Char : Input.Chunk())
			{
				if (Char != '-' && Char != '\r' && Char != '\n' && Char != '\0')
				{
					Script.NoSpanText += Char;
				}
			}
		}
		return Script;
	}

	// Whether a span's total in the probe's answer was the truth, in a form any reader takes.
	bool ProbeToldTheTotal(const FAnswerScript& Probe) { return Probe.bHonest || (Probe.Claim == EClaim::Span && Probe.TotalShift == 0 && !Probe.bChangedResource); }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzInput Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
	FFixture& Fix = Fixture();
	// The callback objects of the last input have ended; nothing else frees them.
	CollectGarbage();
	const bool bChain = Input.Bool();
	FRun Run;
	Run.Resource = FResourceVersion{1 + Input.Below(MaxResourceSize), 0};
	Run.Changed = FResourceVersion{1 + Input.Below(MaxResourceSize), 0x5A};
	if (Run.Changed.Size == Run.Resource.Size)
	{
		++Run.Changed.Size;
	}
	const bool bFileExists = Input.Bool();
	const uint64_t PartLength = bFileExists ? Input.Below(uint32(Run.Resource.Size) + 1) : 0;
	// At least an eighth of the resource, so that a chain takes a few requests, not thousands.
	const int32 ChunkSize = int32(1 + Run.Resource.Size / 8 + Input.Below(2 * MaxResourceSize));
	for (size_t Index = 0; Index < MaxScriptedAnswers && Input.Byte() != 0; ++Index)
	{
		Run.Scripts.push_back(ReadScript(Input, bChain && Index > 0));
	}
	bool bAllHonest = true;
	for (const FAnswerScript& Script : Run.Scripts)
	{
		bAllHonest = bAllHonest && Script.bHonest;
	}
	{
		std::lock_guard<std::mutex> Lock(RunMutex);
		CurrentRun = Run;
		AnswerCount = 0;
	}

	const std::filesystem::path FilePath = Fix.Directory / "dl.bin";
	std::filesystem::remove(FilePath);
	const std::string Before = Run.Resource.Bytes(0, PartLength);
	if (bFileExists)
	{
		std::ofstream(FilePath, std::ios::binary) << Before;
	}

	TArray<FhttpRequest> Requests;
	FString RequestId;
	FLoopbackHttpServer Server;
	Server.Handle("/resource", Answer);
	const FString Url = FString::FromUtf8(Server.Url("/resource"));
	const FString Path = FString::FromUtf8(FilePath.string());
	if (bChain)
	{
		UWebCommunicationBPLibrary::CreateHttpRequestGETLowRamDownload(Requests, RequestId, {}, Url, {},
			EHTTPWebComFileDownloadResumeType::E_RESUME, EHTTPWebComFileUpload::E_ad, Path, ChunkSize, TEXT("fuzz"));
	}
	else
	{
		UWebCommunicationBPLibrary::CreateHttpRequestGETDownload(Requests, RequestId, {}, Url, {}, EHTTPWebComFileDownloadResumeType::E_RESUME,
			EHTTPWebComFileUpload::E_ad, Path, TEXT("fuzz"));
	}
	FUZZ_CHECK(Requests.Num() == 1);
	Fix.Listener->Completes.clear();
	UWebCommunicationBPLibrary* Target = nullptr;
	UWebCommunicationBPLibrary::executeHttpRequests(Requests, Target);
	FUZZ_CHECK(PumpUntil([&] { return !Fix.Listener->Completes.empty(); }, RunTimeoutSeconds));
	// A request the chain would still make reaches the server within a few more ticks.
	const size_t Answers = AnswerCount;
	PumpUntil([&] { return AnswerCount != Answers || Fix.Listener->Completes.size() > 1; }, 0.01);
	FUZZ_CHECK(Fix.Listener->Completes.size() == 1);
	FUZZ_CHECK(AnswerCount == Answers);
	// One answer per request; a chain at most the probe and one per byte still missing.
	FUZZ_CHECK(bChain ? Answers <= 2 + Run.Resource.Size - PartLength : Answers == 1);

	const UFuzzCompleteListener::FComplete& Complete = Fix.Listener->Completes.front();
	const std::optional<std::string> After = ReadFile(FilePath);
	const std::string Resource = Run.Resource.All();
	FUZZ_CHECK(Complete.byteData.empty());
	if (!IsSuccess(Complete.statusCode))
	{
		// Unchanged; a chain may have added whole chunks of the resource before it failed.
		FUZZ_CHECK(After.has_value() == bFileExists || (bChain && After.has_value()));
		FUZZ_CHECK(!After || (StartsWith(Resource, *After) && After->size() >= PartLength && (bChain || *After == Before)));
	}
	else
	{
		// An empty whole answer writes nothing, so it creates no file either.
		FUZZ_CHECK(After.has_value() || !bFileExists);
		const std::string Held = After.value_or(std::string());
		FUZZ_CHECK(StartsWith(Resource, Held));
		if (Complete.statusCode == 206)
		{
			FUZZ_CHECK(Held.size() >= PartLength);
		}
		if (bChain && (Run.Scripts.empty() || ProbeToldTheTotal(Run.Scripts.front())))
		{
			FUZZ_CHECK(Held == Resource);
		}
	}
	if (bAllHonest)
	{
		FUZZ_CHECK(After && *After == Resource);
		FUZZ_CHECK(Complete.statusCode == 200 || Complete.statusCode == 206 || Complete.statusCode == 416);
	}
	return 0;
}

std::vector<std::string> FuzzSeeds()
{
	std::vector<std::string> Seeds;
	// Honest runs: a resume of a single download, a chain from a part.
	for (const bool bChain : {false, true})
	{
		Seeds.push_back(FFuzzInputWriter().Bool(bChain).Below(1499).Below(700).Bool(true).Below(1000).Below(99).Byte(0).Get());
	}
	// The whole resource as a part of a resume, for both.
	for (const bool bChain : {false, true})
	{
		FFuzzInputWriter Writer;
		Writer.Bool(bChain).Below(1499).Below(700).Bool(true).Below(1000).Below(99);
		if (bChain)
		{
			Writer.Byte(1).Byte(0);
		}
		Writer.Byte(1).Byte(1 | 4).Byte(0).Byte(uint8(EClaim::Span)).Byte(uint8(EFraming::Length)).Integer<int16>(-1000).Byte(0).Byte(0);
		Seeds.push_back(Writer.Get());
	}
	// A chain whose second chunk comes from a changed resource; a short chunk; a 200.
	Seeds.push_back(FFuzzInputWriter().Bool(true).Below(1999).Below(1000).Bool(false).Below(499)
						.Byte(1).Byte(0).Byte(1).Byte(0).Byte(1).Byte(1 | 2).Byte(0).Byte(uint8(EClaim::Span)).Byte(0).Byte(0).Byte(0)
						.Get());
	Seeds.push_back(FFuzzInputWriter().Bool(true).Below(1999).Below(1000).Bool(false).Below(499)
						.Byte(1).Byte(0).Byte(1).Byte(1 | 8).Byte(0).Byte(uint8(EClaim::Span)).Byte(0).Integer<int16>(-100).Byte(0).Byte(0)
						.Get());
	Seeds.push_back(FFuzzInputWriter().Bool(false).Below(999).Below(1000).Bool(true).Below(400).Below(0)
						.Byte(1).Byte(1).Byte(1).Byte(uint8(EClaim::None)).Byte(uint8(EFraming::UntilClose)).Byte(0).Byte(0)
						.Get());
	return Seeds;
}
