// Waits for events in content run by the real GameHost: broadcasts that come while
// the graph does something else are kept for its later waits, and a wait that can
// never end, or that runs out of time, ends the run with its line.
#include "GameHostProcess.h"

#include "Testing/LoopbackHttpAnswers.h"
#include "Testing/LoopbackHttpServer.h"

#include "UObject/UObjectGlobals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
	using testing::HasSubstr;
	using testing::Not;

	// A GET of Url on Target, whose completion the graph then waits for.
	std::string Get(const std::string& Url, const std::string& Id)
	{
		return "call UWebCommunicationBPLibrary.CreateHttpRequestGET(url=\"" + Url + "\", optionalRequestID=\"" + Id + "\", httpRequests=>Requests)\n"
			"call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=Requests, WebCommunicationTarget=>Target)\n";
	}

	const char* const Declarations =
		"var Target: UWebCommunicationBPLibrary\n"
		"var Requests: TArray<httpRequest>\n"
		"call UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>Target)\n";

	class ContentWaitTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!FindClassByName(TEXT("WebCommunicationBPLibrary")))
			{
				GTEST_SKIP() << "the web communication module is not linked";
			}
		}

		FHostRun Run(const std::string& Source)
		{
			File = Scratch.Write("wait.bpt", Source);
			return RunGameHost({Scratch.ProjectOption(), File.string()});
		}

		FScratchDirectory Scratch;
		std::filesystem::path File;
		FLoopbackHttpServer Server;
	};
}

TEST_F(ContentWaitTest, BroadcastsThatComeBeforeTheWaitAreKeptForIt)
{
	Server.SetPage("/a", 200, "first");
	Server.SetPage("/b", 200, "second");
	// Both requests complete while the graph sleeps: each of the two waits after
	// that takes one of the kept broadcasts.
	const FHostRun Run = this->Run(std::string(Declarations) + Get(Server.Url("/a"), "a") + Get(Server.Url("/b"), "b")
		+ "wait 500ms\n"
		  "wait event Target.onhttpRequestCompleteDelegate\n"
		  "print \"one\"\n"
		  "wait event Target.onhttpRequestCompleteDelegate\n"
		  "print \"two\"\n");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The host's progress lines may stand among them.
	std::vector<std::string> Printed;
	for (const std::string& Line : Run.Lines())
	{
		if (Line == "one" || Line == "two")
		{
			Printed.push_back(Line);
		}
	}
	EXPECT_EQ(Printed, (std::vector<std::string>{"one", "two"})) << Run.Output;
}

TEST_F(ContentWaitTest, AWaitForAnEventNothingCanFireEndsTheRunWithItsLine)
{
	Server.SetPage("/a", 200, "only one");
	// One request, two waits: the second has nothing left that could end it. (Its
	// timeout only keeps the test from hanging should that go unnoticed.)
	const FHostRun Run = this->Run(std::string(Declarations) + Get(Server.Url("/a"), "a")
		+ "wait event Target.onhttpRequestCompleteDelegate\n"
		  "print \"first came\"\n"
		  "wait event Target.onhttpRequestCompleteDelegate timeout 20s\n"
		  "print \"never\"\n");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr("first came"));
	EXPECT_THAT(Run.Output, HasSubstr(File.string() + ":8: waiting for Target.onhttpRequestCompleteDelegate, but nothing that could fire it is running"));
	EXPECT_THAT(Run.Output, Not(HasSubstr("never")));
}

TEST_F(ContentWaitTest, AWaitWithATimeoutGivesUpWhileTheRequestStillRuns)
{
	Server.Handle("/silent", LoopbackAnswers::NeverAnswer());
	const FHostRun Run = this->Run(std::string(Declarations) + Get(Server.Url("/silent"), "silent")
		+ "wait event Target.onhttpRequestCompleteDelegate timeout 300ms\n"
		  "print \"never\"\n");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr(File.string() + ":6: waiting for Target.onhttpRequestCompleteDelegate, but it did not fire within 0.3s"));
	EXPECT_THAT(Run.Output, Not(HasSubstr("never")));
}

TEST_F(ContentWaitTest, AWaitWithoutAnythingStartedFailsAtOnce)
{
	const FHostRun Run = this->Run(std::string(Declarations) + "wait event Target.onhttpRequestCompleteDelegate timeout 20s\n");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr(File.string() + ":4: waiting for Target.onhttpRequestCompleteDelegate, but nothing that could fire it is running"));
}
