// Garbage collected while content runs: what the content still holds stays usable.
#include "GameHostProcess.h"

#include "Testing/LoopbackHttpServer.h"

#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// More objects than one collection lets pass are made and dropped while a struct of
// the file and a request description are held; after a wait (frames, and with them
// collections) both are used.
TEST(GameHostGarbageTest, ContentKeepsItsStructsAndHeldRequestsThroughCollections)
{
	if (!FindClassByName(TEXT("WebCommunicationBPLibrary")))
	{
		GTEST_SKIP() << "WebCommunication is not linked";
	}
	FLoopbackHttpServer Server;
	Server.SetPage("/held", 200, "held");
	const FScratchDirectory Scratch;
	const auto File = Scratch.Write("garbage.bpt",
		"struct Probe\n"
		"  Name: FString\n"
		"  Level: int32\n"
		"end\n"
		"var Kept: Probe = (Name=\"kept\",Level=7)\n"
		"var Held: TArray<httpRequest>\n"
		"var Dropped: TArray<httpRequest>\n"
		"var Target: UWebCommunicationBPLibrary\n"
		"var Count: int32 = 0\n"
		"var Going: bool = true\n"
		"function OnComplete(data: TArray<FString>, header: TArray<FString>, statusCode: int32, byteData: TArray<uint8>, requestID: FString)\n"
		"  print requestID, statusCode, data\n"
		"end\n"
		"call UWebCommunicationBPLibrary.CreateHttpRequestGET(url=\"" + Server.Url("/held") + "\", optionalRequestID=\"held\", httpRequests=>Held)\n"
		"while Going\n"
		"  call UWebCommunicationBPLibrary.CreateHttpRequestGET(url=\"" + Server.Url("/dropped") + "\", httpRequests=>Dropped)\n"
		"  call UHostMathLibrary.Add_IntInt(A=Count, B=1, ReturnValue=>Count)\n"
		"  call UHostMathLibrary.Less_IntInt(A=Count, B=2500, ReturnValue=>Going)\n"
		"end\n"
		"wait 100ms\n"
		"print Kept\n"
		"call UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>Target)\n"
		"bind Target.onhttpRequestCompleteDelegate -> OnComplete\n"
		"call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=Held, WebCommunicationTarget=>Target)\n"
		"wait event Target.onhttpRequestCompleteDelegate\n");
	const FHostRun Run = RunGameHost({Scratch.ProjectOption(), File.string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	std::vector<std::string> ContentLines;
	for (const std::string& Line : Run.Lines())
	{
		// The host's own progress display.
		if (!Line.starts_with("download "))
		{
			ContentLines.push_back(Line);
		}
	}
	EXPECT_EQ(ContentLines, (std::vector<std::string>{"(Name=\"kept\",Level=7)", "held 200 (\"held\")"})) << Run.Output;
	EXPECT_EQ(Server.GetRequests().size(), 1u);
}
