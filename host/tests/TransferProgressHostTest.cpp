// The host's display of running transfers, as a player sees it: on pseudo-terminals
// of 60 and 80 columns (also one that changes its size) and through a pipe, for
// transfers that a loopback server holds at known places.
#include "GameHostProcess.h"

#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

#include "UObject/UObjectGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

namespace
{
	using testing::Contains;
	using testing::ElementsAre;
	using testing::HasSubstr;
	using testing::IsEmpty;
	using testing::MatchesRegex;
	using testing::Not;

	constexpr size_t PieceSize = 256 * 1024;
	constexpr int PieceCount = 4;
	// The host's live lines are wiped with this before each redraw.
	constexpr const char* ClearToEnd = "\x1b[J";

	bool IsWebLinked()
	{
		return FindClassByName(TEXT("WebCommunicationBPLibrary")) != nullptr;
	}

	// Serves files in pieces: the head and the first piece at once, every further piece
	// when the test releases it. Should a test never release them, they all go out
	// after a while, so that it fails on its checks instead of hanging.
	class FHeldDownloads
	{
	public:
		FHeldDownloads()
		{
			Watchdog = std::thread([this]
			{
				for (int Tenth = 0; Tenth < 300 && !bStopping; ++Tenth)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(100));
				}
				OpenAll();
			});
		}

		~FHeldDownloads()
		{
			bStopping = true;
			Watchdog.join();
		}

		// A file of PieceCount pieces at /Name; its gate is the Index-th made.
		std::string Add(const std::string& Name)
		{
			Gates.push_back(Server.MakeGate());
			Server.Handle("/" + Name, LoopbackAnswers::InPieces(std::vector<std::string>(PieceCount, std::string(PieceSize, 'x')), Gates.back()));
			return Server.Url("/" + Name);
		}

		void Release(size_t Gate, int Pieces = 1) { Gates[Gate]->Release(Pieces); }

		FLoopbackHttpServer& GetServer() { return Server; }

	private:
		void OpenAll()
		{
			for (const std::shared_ptr<FServerGate>& Gate : Gates)
			{
				Gate->Open();
			}
		}

		FLoopbackHttpServer Server;
		std::vector<std::shared_ptr<FServerGate>> Gates;
		std::atomic<bool> bStopping{false};
		std::thread Watchdog;
	};

	// Content that starts the given downloads together (Calls: creator calls that
	// append to Requests) and ends when every one has completed.
	std::string DownloadsContent(const std::vector<std::string>& Calls)
	{
		std::string Text =
			"var Target: UWebCommunicationBPLibrary\n"
			"var Requests: TArray<httpRequest>\n"
			"var Id: FString\n"
			"var Done: int32 = 0\n"
			"var Going: bool = true\n"
			"function OnComplete(data: TArray<FString>, header: TArray<FString>, statusCode: int32, byteData: TArray<uint8>, requestID: FString)\n"
			"  print requestID, statusCode\n"
			"  call UHostMathLibrary.Add_IntInt(A=Done, B=1, ReturnValue=>Done)\n"
			"end\n"
			"call UFileFunctionsWebCom.createDirectory(directoryType=EFileFunctionsWebComDirectoryType::E_gd, path=\"d\")\n"
			"call UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>Target)\n"
			"bind Target.onhttpRequestCompleteDelegate -> OnComplete\n";
		for (const std::string& Call : Calls)
		{
			Text += "call UWebCommunicationBPLibrary." + Call + "\n";
		}
		Text +=
			"call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=Requests, WebCommunicationTarget=>Target)\n"
			"while Going\n"
			"  wait 20ms\n"
			"  call UHostMathLibrary.Less_IntInt(A=Done, B=" + std::to_string(Calls.size()) + ", ReturnValue=>Going)\n"
			"end\n";
		return Text;
	}

	std::string Download(const std::string& Id, const std::string& Url, const std::string& Creator = "CreateHttpRequestGETDownload", const std::string& More = "")
	{
		return Creator + "(otherHttpRequests=Requests, url=\"" + Url +
			"\", ActionIfFileExists=EHTTPWebComFileDownloadResumeType::E_OVERWRITE, DirectoryType=EHTTPWebComFileUpload::E_gd, filePathWithFileName=\"d/" + Id +
			".bin\", optionalRequestID=\"" + Id + "\"" + More + ", httpRequests=>Requests, requestID=>Id)";
	}

	// The rows a terminal shows of Output: control sequences taken out, cut at
	// carriage returns and line feeds.
	std::vector<std::string> VisibleRows(const std::string& Output)
	{
		const std::string Text = std::regex_replace(Output, std::regex("\x1b\\[[0-9;]*[A-Za-z]"), "");
		std::vector<std::string> Rows;
		std::string Row;
		for (const char Char : Text)
		{
			if (Char == '\r' || Char == '\n')
			{
				if (!Row.empty())
				{
					Rows.push_back(Row);
				}
				Row.clear();
			}
			else
			{
				Row += Char;
			}
		}
		if (!Row.empty())
		{
			Rows.push_back(Row);
		}
		return Rows;
	}

	// The widest of the live lines among Rows; the lines that stay (content's and the
	// summaries) wrap as any printed line does.
	size_t WidestLiveRow(const std::vector<std::string>& Rows)
	{
		const std::regex Live("[^ ]+ +[0-9]+% .*");
		size_t Widest = 0;
		for (const std::string& Row : Rows)
		{
			if (std::regex_match(Row, Live))
			{
				Widest = std::max(Widest, Row.size());
			}
		}
		return Widest;
	}

	bool HasRowMatching(const std::vector<std::string>& Rows, const std::string& Pattern)
	{
		const std::regex Expected(Pattern);
		return std::any_of(Rows.begin(), Rows.end(), [&](const std::string& Row) { return std::regex_match(Row, Expected); });
	}

	// Whether what was drawn after the last clear so far holds a live line matching Pattern.
	bool LastDrawingHas(const std::string& Output, size_t From, const std::string& Pattern)
	{
		const size_t Clear = Output.rfind(ClearToEnd);
		return Clear != std::string::npos && Clear >= From && HasRowMatching(VisibleRows(Output.substr(Clear)), Pattern);
	}

	class TransferProgressHostTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!IsWebLinked())
			{
				GTEST_SKIP() << "the web communication module is not linked";
			}
		}

		std::vector<std::string> TourDownload(const std::string& Url) const
		{
			return {Scratch.ProjectOption(), (ExamplesDirectory() / "tour" / "60_download.bpt").string(), "-url=" + Url};
		}

		FScratchDirectory Scratch;
	};

	// A live line of the tour's download at Percent, as the terminal shows it.
	std::string LiveLineAt(int Percent)
	{
		return "tour-download +" + std::to_string(Percent) + "% .*";
	}
}

TEST_F(TransferProgressHostTest, ATerminalShowsALiveLineFittedToItsWidth)
{
	for (const int Columns : {60, 80})
	{
		SCOPED_TRACE(Columns);
		FHeldDownloads Server;
		const std::string Url = Server.Add("file.bin");
		int Released = 0;
		// Each piece goes out once the one before shows on the terminal.
		const FHostRun Run = RunGameHostOnTerminal(TourDownload(Url), Columns, [&](const std::string& Output, FHostTerminal&)
		{
			if (Released < PieceCount - 1 && LastDrawingHas(Output, 0, LiveLineAt((Released + 1) * 25)))
			{
				++Released;
				Server.Release(0);
			}
		});
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_EQ(Released, PieceCount - 1) << Run.Output;
		const std::vector<std::string> Rows = VisibleRows(Run.Output);
		EXPECT_LT(WidestLiveRow(Rows), size_t(Columns)) << Run.Output;
		EXPECT_TRUE(HasRowMatching(Rows, R"(tour-download  50% .*0\.50/1\.00 MiB.*)")) << Run.Output;
		EXPECT_THAT(Rows, Contains(MatchesRegex(R"(download tour-download: 1\.00 MiB in [0-9.]+ s.*, status 200)")));
		EXPECT_THAT(Rows, Contains("Request tour-download completed with status 200"));
		EXPECT_THAT(Rows, Contains("Bytes in tour/download.bin: 1048576"));
		// The finished transfer's line made way for its summary and was not drawn again.
		const size_t Summary = Run.Output.find("download tour-download: 1.00 MiB");
		EXPECT_THAT(VisibleRows(Run.Output.substr(Summary)), Not(Contains(MatchesRegex(LiveLineAt(100)))));
	}
}

TEST_F(TransferProgressHostTest, ALiveLineFollowsTheTerminalWhenItsSizeChanges)
{
	FHeldDownloads Server;
	const std::string Url = Server.Add("file.bin");
	size_t ResizedAt = std::string::npos;
	bool bReleased = false;
	const FHostRun Run = RunGameHostOnTerminal(TourDownload(Url), 80, [&](const std::string& Output, FHostTerminal& Terminal)
	{
		if (ResizedAt == std::string::npos && LastDrawingHas(Output, 0, LiveLineAt(25)))
		{
			ResizedAt = Output.size();
			Terminal.Resize(60);
		}
		// The transfer is held: only the new size can make the line be drawn again.
		else if (!bReleased && ResizedAt != std::string::npos && LastDrawingHas(Output, ResizedAt, LiveLineAt(25)))
		{
			bReleased = true;
			Server.Release(0, PieceCount);
		}
	});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	ASSERT_NE(ResizedAt, std::string::npos) << Run.Output;
	EXPECT_TRUE(bReleased) << Run.Output;
	const std::vector<std::string> Before = VisibleRows(Run.Output.substr(0, ResizedAt));
	EXPECT_GT(WidestLiveRow(Before), size_t(60)) << "80 columns leave room for all there is to show";
	EXPECT_LT(WidestLiveRow(Before), size_t(80));
	EXPECT_LT(WidestLiveRow(VisibleRows(Run.Output.substr(ResizedAt))), size_t(60)) << Run.Output;
}

TEST_F(TransferProgressHostTest, EveryRunningTransferHasALineOfItsOwn)
{
	FHeldDownloads Server;
	const std::string First = Server.Add("one.bin");
	const std::string Second = Server.Add("two.bin");
	const auto Content = Scratch.Write("two.bpt", DownloadsContent({Download("one", First), Download("two", Second)}));
	bool bBothShown = false;
	const FHostRun Run = RunGameHostOnTerminal({Scratch.ProjectOption(), Content.string()}, 80, [&](const std::string& Output, FHostTerminal&)
	{
		if (!bBothShown && LastDrawingHas(Output, 0, "one +25% .*") && LastDrawingHas(Output, 0, "two +25% .*"))
		{
			bBothShown = true;
			Server.Release(0, PieceCount);
			Server.Release(1, PieceCount);
		}
	});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(bBothShown) << Run.Output;
	const std::vector<std::string> Rows = VisibleRows(Run.Output);
	EXPECT_THAT(Rows, Contains(MatchesRegex(R"(download one: 1\.00 MiB in .*, status 200)")));
	EXPECT_THAT(Rows, Contains(MatchesRegex(R"(download two: 1\.00 MiB in .*, status 200)")));
	EXPECT_THAT(Rows, Contains("one 200"));
	EXPECT_THAT(Rows, Contains("two 200"));
}

TEST_F(TransferProgressHostTest, ARangedDownloadShowsAsOneTransferWithTheHostsOwnSpeed)
{
	constexpr uint64_t Size = 4 * 1024 * 1024;
	FLoopbackHttpServer Server;
	// Every request of the chain takes a while, so that the speed can be measured
	// across the chunks.
	Server.Handle("/ranged.bin", [Ranged = LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(Size))](const FRecordedRequest& Request, FResponseWriter& Writer)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		Ranged(Request, Writer);
	});
	const auto Content = Scratch.Write("ranged.bpt",
		DownloadsContent({Download("ranged", Server.Url("/ranged.bin"), "CreateHttpRequestGETLowRamDownload", ", FileSizeStepsInBytes=1048576")}));
	const FHostRun Run = RunGameHostOnTerminal({Scratch.ProjectOption(), Content.string()}, 80);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(std::filesystem::file_size(Scratch.Path() / "Project" / "d" / "ranged.bin"), Size);
	const std::vector<std::string> Rows = VisibleRows(Run.Output);
	// Once the first chunk is in, its successors count on with a speed the host measured.
	EXPECT_TRUE(HasRowMatching(Rows, R"(ranged +[2-9][0-9]% .* [0-9.]+ (KiB|MiB)/s .*)")) << Run.Output;
	EXPECT_THAT(Rows, Contains(MatchesRegex(R"(download ranged: 4\.00 MiB in [0-9.]+ s \([0-9.]+ (KiB|MiB)/s\), status 206)")));
	EXPECT_THAT(Rows, Not(Contains(HasSubstr("%  0.00"))));
}

TEST_F(TransferProgressHostTest, WithoutATerminalAPlainLineComesEveryFewSecondsAtMost)
{
	FHeldDownloads Server;
	const std::string Url = Server.Add("file.bin");
	std::atomic<bool> bDone{false};
	// A piece every second and a half: the transfer runs some four and a half seconds.
	std::thread Releaser([&]
	{
		for (int Piece = 1; Piece < PieceCount && !bDone; ++Piece)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1500));
			Server.Release(0);
		}
	});
	const FSeparateHostRun Run = RunGameHostSeparately(TourDownload(Url));
	bDone = true;
	Releaser.join();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.OutputLines(), ElementsAre("Downloading " + Url, "Request tour-download completed with status 200", "Bytes in tour/download.bin: 1048576"));
	EXPECT_EQ(Run.Errors.find_first_of("\r\x1b"), std::string::npos) << Run.Errors;
	std::vector<double> PlainLineTimes;
	for (const FHostLine& Line : Run.Lines)
	{
		if (Line.bError && Line.Text.find("elapsed") != std::string::npos)
		{
			EXPECT_THAT(Line.Text, MatchesRegex(R"(download tour-download: [0-9]+%, [0-9.]+/1\.00 MiB, .*elapsed 0:0[0-9])"));
			PlainLineTimes.push_back(Line.Seconds);
		}
	}
	EXPECT_GE(PlainLineTimes.size(), 1u) << Run.Errors;
	for (size_t Index = 1; Index < PlainLineTimes.size(); ++Index)
	{
		EXPECT_GE(PlainLineTimes[Index] - PlainLineTimes[Index - 1], 2.5) << Run.Errors;
	}
	EXPECT_THAT(Run.ErrorLines(), Contains(MatchesRegex(R"(download tour-download: 1\.00 MiB in [0-9.]+ s \([0-9.]+ KiB/s\), status 200)")));
}

TEST_F(TransferProgressHostTest, TheOptionsChooseWhatShows)
{
	FLoopbackHttpServer Server;
	Server.SetPage("/file.bin", 200, std::string(64 * 1024, 'x'));
	const std::string Summary = R"(download tour-download: 64\.0 KiB in [0-9.]+ s.*, status 200)";
	struct FCase
	{
		std::string Option;
		std::vector<std::string> Errors;
	};
	const FCase Cases[] = {
		{"--progress=lines", {Summary}},
		{"--progress=none", {Summary}},
		{"--quiet", {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Option);
		std::vector<std::string> Arguments = TourDownload(Server.Url("/file.bin"));
		Arguments.insert(Arguments.begin(), Case.Option);
		const FSeparateHostRun Run = RunGameHostSeparately(Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
		EXPECT_EQ(Run.OutputLines().size(), 3u);
		const std::vector<std::string> Errors = Run.ErrorLines();
		ASSERT_EQ(Errors.size(), Case.Errors.size()) << Run.Errors;
		for (size_t Index = 0; Index < Errors.size(); ++Index)
		{
			EXPECT_THAT(Errors[Index], MatchesRegex(Case.Errors[Index]));
		}
	}
}

TEST_F(TransferProgressHostTest, RequestsWithNoBodyToShowGetNoLine)
{
	FLoopbackHttpServer Server;
	Server.SetPage("/empty", 204, "");
	const std::string Url = Server.Url("/empty");
	const auto Content = Scratch.Write("plain.bpt", DownloadsContent({
		"CreateHttpRequestGET(otherHttpRequests=Requests, url=\"" + Url + "\", optionalRequestID=\"get\", httpRequests=>Requests, requestID=>Id)",
		"CreateHttpRequestPOST(otherHttpRequests=Requests, url=\"" + Url + "\", POSTData=((\"a\", \"1\")), optionalRequestID=\"post\", httpRequests=>Requests, requestID=>Id)",
	}));
	const FSeparateHostRun Run = RunGameHostSeparately({Scratch.ProjectOption(), Content.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.OutputLines(), testing::UnorderedElementsAre("get 204", "post 204"));
	EXPECT_THAT(Run.ErrorLines(), IsEmpty());
}

TEST_F(TransferProgressHostTest, AnAnswerOfUnknownLengthShowsNoPercentage)
{
	FLoopbackHttpServer Server;
	Server.Handle("/stream", LoopbackAnswers::RawBytes("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'z')));
	const FSeparateHostRun Run = RunGameHostSeparately({"--progress=lines", Scratch.ProjectOption(),
		(ExamplesDirectory() / "tour" / "60_download.bpt").string(), "-url=" + Server.Url("/stream")});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.ErrorLines(), ElementsAre(MatchesRegex(R"(download tour-download: 4\.88 KiB in [0-9.]+ s.*, status 200)")));
}

TEST_F(TransferProgressHostTest, AnUploadIsCountedInBytesSent)
{
	FLoopbackHttpServer Server;
	Server.SetPage("/upload", 200, "stored");
	// The file lies in the project directory, where the content finds it.
	const std::string FileBytes(2 * 1024 * 1024, 'u');
	Scratch.Write("Project/d/upload.bin", FileBytes);
	const auto Content = Scratch.Write("upload.bpt", DownloadsContent({"CreateHttpRequestFileUploadPUT(otherHttpRequests=Requests, url=\"" + Server.Url("/upload") +
		"\", DirectoryType=EHTTPWebComFileUpload::E_gd, filePath=\"d/upload.bin\", fileID=\"file\", uploadType=EHTTPWebComFileUploadType::PUT_STREAM_BLANK, "
		"optionalRequestID=\"up\", httpRequests=>Requests, requestID=>Id)"}));
	const FSeparateHostRun Run = RunGameHostSeparately({Scratch.ProjectOption(), Content.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.OutputLines(), ElementsAre("up 200"));
	EXPECT_THAT(Run.ErrorLines(), ElementsAre(MatchesRegex(R"(upload up: 2\.00 MiB in [0-9.]+ s.*, status 200)")));
	ASSERT_EQ(Server.GetRequests().size(), 1u);
	EXPECT_EQ(Server.GetRequests()[0].BodyLength, FileBytes.size());
}
