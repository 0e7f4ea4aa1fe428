// The download example against a server on loopback: the host shows the transfer's
// progress from the download events, and the example reports the completion.
#include "GameHostProcess.h"
#include "TransferProgress.h"

#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

#include "UObject/UObjectGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
	using testing::HasSubstr;

	constexpr size_t PieceSize = 256 * 1024;
	constexpr int PieceCount = 4;

	// Serves PieceCount pieces; the next piece goes out once the host has shown the
	// progress of the one before, so every piece is seen on its own.
	class FPiecewiseDownload
	{
	public:
		FPiecewiseDownload() : Gate(Server.MakeGate())
		{
			Server.Handle("/file.bin", LoopbackAnswers::InPieces(std::vector<std::string>(PieceCount, std::string(PieceSize, 'x')), Gate));
			// Should the host never show progress, the pieces go out anyway after a
			// while, so that the test fails on its checks instead of hanging.
			Watchdog = std::thread([this]
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				if (!Finished.wait_for(Lock, std::chrono::seconds(30), [this] { return bFinished; }))
				{
					Gate->Open();
				}
			});
		}

		~FPiecewiseDownload()
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				bFinished = true;
			}
			Finished.notify_all();
			Watchdog.join();
		}

		std::string Url() const { return Server.Url("/file.bin"); }

		void OnLine(const std::string& Line)
		{
			if (Line.find("download tour-download:") != std::string::npos)
			{
				++ProgressLines;
				Gate->Release();
			}
		}

		int ProgressLines = 0;

	private:
		FLoopbackHttpServer Server;
		std::shared_ptr<FServerGate> Gate;
		std::mutex Mutex;
		std::condition_variable Finished;
		bool bFinished = false;
		std::thread Watchdog;
	};

	bool IsWebLinked()
	{
		return FindClassByName(TEXT("WebCommunicationBPLibrary")) != nullptr;
	}

	std::vector<std::string> DownloadExample(const FScratchDirectory& Scratch, const std::string& Url)
	{
		return {Scratch.ProjectOption(), (ExamplesDirectory() / "tour" / "60_download.bpt").string(), "-url=" + Url};
	}
}

TEST(DownloadExampleTest, ShowsProgressLinesAndTheCompletion)
{
	if (!IsWebLinked())
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	FPiecewiseDownload Download;
	const FScratchDirectory Scratch;
	const FHostRun Run = RunGameHost(DownloadExample(Scratch, Download.Url()), [&Download](const std::string& Line) { Download.OnLine(Line); });
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_GE(Download.ProgressLines, PieceCount) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr("download tour-download:  25.0%  0.25 of 1.00 MB"));
	EXPECT_THAT(Run.Output, HasSubstr("download tour-download: 100.0%  1.00 of 1.00 MB"));
	EXPECT_THAT(Run.Output, HasSubstr("Request tour-download completed with status 200"));
	EXPECT_THAT(Run.Output, HasSubstr("Bytes in tour/download.bin: 1048576"));
	EXPECT_EQ(std::filesystem::file_size(Scratch.Path() / "Project" / "tour" / "download.bin"), PieceSize * PieceCount);
}

TEST(DownloadExampleTest, ARejectedUrlCompletesAtOnceWithoutWaiting)
{
	if (!IsWebLinked())
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	const FScratchDirectory Scratch;
	const FHostRun Run = RunGameHost(DownloadExample(Scratch, "x"));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr("Request tour-download completed with status 400"));
	EXPECT_THAT(Run.Output, HasSubstr("Bytes in tour/download.bin: -1"));
}

TEST(DownloadExampleTest, ATerminalShowsOneBarRedrawnInPlace)
{
	if (!IsWebLinked())
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	FLoopbackHttpServer Server;
	Server.SetPage("/small.bin", 200, std::string(4096, 'y'));
	const FScratchDirectory Scratch;
	const FHostRun Run = RunGameHostOnTerminal(DownloadExample(Scratch, Server.Url("/small.bin")));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr("\r\x1b[K[########################] download tour-download: 100.0%"));
	EXPECT_THAT(Run.Output, HasSubstr("Request tour-download completed with status 200"));
}

TEST(DownloadExampleTest, TheBarFillsWithThePercentage)
{
	EXPECT_EQ(RenderProgressBar(0.0f, 4), TEXT("[----]"));
	EXPECT_EQ(RenderProgressBar(50.0f, 4), TEXT("[##--]"));
	EXPECT_EQ(RenderProgressBar(100.0f, 4), TEXT("[####]"));
	// A size the server did not announce gives percentages past 100, or none at all.
	EXPECT_EQ(RenderProgressBar(250.0f, 4), TEXT("[####]"));
	EXPECT_EQ(RenderProgressBar(-5.0f, 4), TEXT("[----]"));
	EXPECT_EQ(RenderProgressBar(std::numeric_limits<float>::quiet_NaN(), 4), TEXT("[----]"));
}
