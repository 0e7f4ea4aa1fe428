// The download example of the tour against a server on loopback: the content's own
// lines on standard output, the host's report of the transfer on standard error.
#include "GameHostProcess.h"

#include "Testing/LoopbackHttpServer.h"

#include "UObject/UObjectGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
	using testing::ElementsAre;
	using testing::HasSubstr;
	using testing::MatchesRegex;

	// Whether the module is part of this build; both tests skip without it.
	bool IsWebLinked()
	{
		return FindClassByName(TEXT("WebCommunicationBPLibrary")) != nullptr;
	}

	// The arguments for one run: the project inside the scratch directory, the example file, and
	// the address handed to the content as an option.
	std::vector<std::string> DownloadExample(const FScratchDirectory& Scratch, const std::string& Url)
	{
		return {Scratch.ProjectOption(), (ExamplesDirectory() / "tour" / "60_download.bpt").string(), "-url=" + Url};
	}
}

TEST(DownloadExampleTest, ContentLinesOnStandardOutputTheTransferOnStandardError)
{
	if (!IsWebLinked())
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	FLoopbackHttpServer Server;
	// 300 * 1024 is 307200 bytes. The same size must show up as bytes in the output, as 300 KiB in
	// the report and as the size of the file.
	Server.SetPage("/file.bin", 200, std::string(300 * 1024, 'x'));
	const FScratchDirectory Scratch;
	const std::string Url = Server.Url("/file.bin");
	const FSeparateHostRun Run = RunGameHostSeparately(DownloadExample(Scratch, Url));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.OutputLines(), ElementsAre("Downloading " + Url, "Request tour-download completed with status 200", "Bytes in tour/download.bin: 307200"));
	// The time differs from run to run, so the line is matched by a pattern.
	EXPECT_THAT(Run.ErrorLines(), ElementsAre(MatchesRegex(R"(download tour-download: 300 KiB in [0-9.]+ s.*, status 200)")));
	EXPECT_EQ(std::filesystem::file_size(Scratch.Path() / "Project" / "tour" / "download.bin"), 300u * 1024);
}

TEST(DownloadExampleTest, ARejectedUrlCompletesAtOnceWithoutWaiting)
{
	if (!IsWebLinked())
	{
		GTEST_SKIP() << "the web communication module is not linked";
	}
	const FScratchDirectory Scratch;
	// No server is started: "x" is not an address, and the content still gets a completion, with
	// status 400 and a size of -1.
	const FSeparateHostRun Run = RunGameHostSeparately(DownloadExample(Scratch, "x"));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(Run.OutputLines(), ElementsAre("Downloading x", "Request tour-download completed with status 400", "Bytes in tour/download.bin: -1"));
	// Nothing was transferred, so there is nothing to report.
	EXPECT_EQ(Run.Errors, "");
}
