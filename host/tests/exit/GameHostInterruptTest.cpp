// Ctrl-C (or SIGTERM) while a download runs: the first cancels it as a cancel node does,
// so what has arrived is in the download file and a resume fetches the rest; a second
// one ends the host at once.
#include "RunningGameHost.h"
#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
	constexpr uint64_t FileSize = 4 << 20;
	// What the server sends before it holds the rest of the body.
	constexpr size_t SentBeforeHold = 256 << 10;

	std::string Synthetic(uint64_t Offset, uint64_t Count)
	{
		std::string Bytes(Count, '\0');
		for (uint64_t Index = 0; Index < Count; ++Index)
		{
			Bytes[Index] = char(LoopbackAnswers::SyntheticByte(Offset + Index));
		}
		return Bytes;
	}

	std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		std::ostringstream Bytes;
		Bytes << Stream.rdbuf();
		return Bytes.str();
	}

	// A file of FileSize synthetic bytes. A request without "Range" gets its head and the
	// first SentBeforeHold bytes, then nothing more; one with "Range" gets the rest.
	class FHeldDownloadServer
	{
	public:
		FHeldDownloadServer()
		{
			const FRequestHandler Ranged = LoopbackAnswers::Ranged(LoopbackAnswers::SyntheticResource(FileSize));
			const FRequestHandler Held =
				LoopbackAnswers::InPieces({Synthetic(0, SentBeforeHold), Synthetic(SentBeforeHold, FileSize - SentBeforeHold)}, Server.MakeGate());
			Server.Handle("/big.bin", [Ranged, Held](const FRecordedRequest& Request, FResponseWriter& Writer) {
				(Request.HasHeader("Range") ? Ranged : Held)(Request, Writer);
			});
		}
		std::string Url() const { return Server.Url("/big.bin"); }

	private:
		FLoopbackHttpServer Server;
	};

	enum class EWait
	{
		// Prints "receiving" at the first progress event, then waits for the completion.
		ProgressThenCompletion,
		Completion,
	};

	// Downloads into dl/big.bin with Action and prints the status once the request has
	// completed.
	std::string DownloadContent(const std::string& Url, const std::string& Action, EWait Wait = EWait::ProgressThenCompletion)
	{
		const std::string Waits = Wait == EWait::Completion ? std::string()
			: "wait event Target.onhttpFileDownloadDelegate\n"
			  "print \"receiving\"\n";
		return "var Target: UWebCommunicationBPLibrary\n"
			   "var Requests: TArray<httpRequest>\n"
			   "var Id: FString\n"
			   "var Status: int32\n"
			   "function OnComplete(data: TArray<FString>, header: TArray<FString>, statusCode: int32, byteData: TArray<uint8>, requestID: FString)\n"
			   "  set Status = statusCode\n"
			   "  print \"completed with\", statusCode\n"
			   "end\n"
			   "call UFileFunctionsWebCom.createDirectory(directoryType=EFileFunctionsWebComDirectoryType::E_gd, path=\"dl\")\n"
			   "call UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>Target)\n"
			   "bind Target.onhttpRequestCompleteDelegate -> OnComplete\n"
			   "call UWebCommunicationBPLibrary.CreateHttpRequestGETDownload(url=\""
			+ Url + "\", ActionIfFileExists=EHTTPWebComFileDownloadResumeType::" + Action
			+ ", DirectoryType=EHTTPWebComFileUpload::E_gd, filePathWithFileName=\"dl/big.bin\", optionalRequestID=\"big\", httpRequests=>Requests, "
			  "requestID=>Id)\n"
			  "call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=Requests, WebCommunicationTarget=>Target)\n"
			+ Waits + "wait event Target.onhttpRequestCompleteDelegate\n"
			  "print \"after the download\"\n";
	}
}

TEST(GameHostInterruptTest, TheFirstSignalCancelsTheDownloadKeepingWhatArrivedSoThatItCanBeResumed)
{
	for (const int Signal : {SIGINT, SIGTERM})
	{
		SCOPED_TRACE(Signal == SIGINT ? "SIGINT" : "SIGTERM");
		const FHeldDownloadServer Server;
		const FScratchDirectory Scratch;
		const std::filesystem::path File = Scratch.Path() / "Project" / "dl" / "big.bin";
		const auto Content = Scratch.Write("download.bpt", DownloadContent(Server.Url(), "E_OVERWRITE"));
		FHostRun Run;
		{
			FRunningGameHost Host({Scratch.ProjectOption(), Content.string()});
			ASSERT_TRUE(Host.WaitForLine("receiving"));
			// The held part arrives together; a moment lets the rest of it in.
			std::this_thread::sleep_for(std::chrono::milliseconds(300));
			Host.Signal(Signal);
			Run = Host.Finish();
		}
		EXPECT_EQ(Run.ExitCode, 130) << Run.Output;
		EXPECT_THAT(Run.Output, HasSubstr("GameHost: interrupted: cancelling the running requests (interrupt again to quit at once)\n"));
		// The cancelled request's failure event still reaches the content's handler.
		EXPECT_THAT(Run.Output, HasSubstr("completed with 500"));
		EXPECT_THAT(Run.Output, Not(HasSubstr("after the download")));

		const std::string Kept = ReadFile(File);
		ASSERT_FALSE(Kept.empty());
		ASSERT_LE(Kept.size(), SentBeforeHold);
		EXPECT_TRUE(Kept == Synthetic(0, Kept.size())) << "what arrived, as it arrived";
		EXPECT_THAT(Run.Output,
			HasSubstr("GameHost: cancelled GET " + Server.Url() + ": kept " + std::to_string(Kept.size()) + " bytes in " + File.string()));

		// A resume fetches the rest.
		const auto Resume = Scratch.Write("resume.bpt", DownloadContent(Server.Url(), "E_RESUME", EWait::Completion));
		const FHostRun Resumed = FRunningGameHost({Scratch.ProjectOption(), Resume.string()}).Finish();
		EXPECT_EQ(Resumed.ExitCode, 0) << Resumed.Output;
		EXPECT_THAT(Resumed.Output, HasSubstr("completed with 206"));
		EXPECT_TRUE(ReadFile(File) == Synthetic(0, FileSize));
	}
}

TEST(GameHostInterruptTest, ASecondSignalEndsTheHostAtOnce)
{
	const FHeldDownloadServer Server;
	const FScratchDirectory Scratch;
	// Content that starts the download again whenever it fails keeps the host busy
	// cancelling for as long as it waits for completions.
	std::string Retrying = DownloadContent(Server.Url(), "E_OVERWRITE");
	const std::string Execute = "call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=Requests, WebCommunicationTarget=>Target)\n";
	Retrying.insert(Retrying.find("end\n"), "  " + Execute);
	const auto Content = Scratch.Write("retrying.bpt", Retrying);
	FRunningGameHost Host({Scratch.ProjectOption(), Content.string()});
	ASSERT_TRUE(Host.WaitForLine("receiving"));
	Host.Signal(SIGINT);
	ASSERT_TRUE(Host.WaitForLine("GameHost: interrupted: cancelling"));
	Host.Signal(SIGINT);
	const FHostRun Run = Host.Finish();
	EXPECT_EQ(Run.ExitCode, 130) << Run.Output;
	// Gone before the cancels were done or reported.
	EXPECT_THAT(Run.Output, Not(HasSubstr("GameHost: cancelled")));
}

TEST(GameHostInterruptTest, ASignalWithNothingRunningEndsTheRunAt130)
{
	const FScratchDirectory Scratch;
	const auto Content = Scratch.Write("wait.bpt", "print \"waiting\"\nwait 30s\nprint \"after the wait\"\n");
	FRunningGameHost Host({Scratch.ProjectOption(), Content.string()});
	ASSERT_TRUE(Host.WaitForLine("waiting"));
	Host.Signal(SIGTERM);
	const FHostRun Run = Host.Finish();
	EXPECT_EQ(Run.ExitCode, 130) << Run.Output;
	EXPECT_EQ(Run.Lines(), (std::vector<std::string>{"waiting", "GameHost: interrupted"}));
}
