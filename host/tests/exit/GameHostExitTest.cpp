// Work still in flight when the game host ends, whichever way it ends: every byte job
// queued by content is on disk, and every file that a streamed upload changed has its
// bytes back, also when the upload was still running.
#include "RunningGameHost.h"
#include "Testing/LoopbackHttpServer.h"

#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using ::testing::HasSubstr;

namespace
{
	std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		std::ostringstream Bytes;
		Bytes << Stream.rdbuf();
		return Bytes.str();
	}

	void WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Bytes;
	}

	std::string Patterned(size_t Size)
	{
		std::string Bytes(Size, '\0');
		for (size_t Index = 0; Index < Size; ++Index)
		{
			Bytes[Index] = char(Index * 131 % 251);
		}
		return Bytes;
	}

	std::string Upload(const std::string& Url, const std::string& File, const std::string& Into)
	{
		return "call UWebCommunicationBPLibrary.CreateHttpRequestFileUploadPUT(url=\"" + Url + "\", DirectoryType=EHTTPWebComFileUpload::E_gd, filePath=\""
			+ File + "\", fileID=\"upfile\", uploadType=EHTTPWebComFileUploadType::PUT_STREAM_MP, httpRequests=>" + Into + ", requestID=>Id)\n"
			+ "call UWebCommunicationBPLibrary.executeHttpRequests(httpRequests=" + Into + ", WebCommunicationTarget=>Target)\n";
	}

	std::string WriteBytes(const std::string& Action, const std::string& Bytes, const std::string& File)
	{
		return "call UWebCommunicationBPLibrary.byteDataToFile(fileAction=EHTTPWebComFileBytesToFileActionType::" + Action + ", byteData=" + Bytes
			+ ", DirectoryType=EHTTPWebComFileUpload::E_gd, filePath=\"" + File + "\")\n";
	}

	// Leaves behind, all at once: a finished upload whose restore has its two seconds
	// still to wait, an upload whose answer the server holds, and byte jobs (10 MiB and
	// 5 bytes to one file, 5 bytes to another). Then Ending ends the run.
	std::string ContentLeavingWorkInFlight(const FLoopbackHttpServer& Server, const std::string& Ending)
	{
		return "var Target: UWebCommunicationBPLibrary\n"
			   "var Finished: TArray<httpRequest>\n"
			   "var Running: TArray<httpRequest>\n"
			   "var Id: FString\n"
			   "var Ok: bool\n"
			   "var Big: TArray<uint8>\n"
			   "var Small: TArray<uint8> = (1,2,3,4,5)\n"
			   "var Actor: AActor\n"
			   "var Distance: float\n"
			   "call UFileFunctionsWebCom.readBytesFromFile(directoryType=EFileFunctionsWebComDirectoryType::E_gd, filePath=\"source.bin\", success=>Ok, "
			   "ReturnValue=>Big)\n"
			   "call UWebCommunicationBPLibrary.getWebCommunicationTarget(ReturnValue=>Target)\n"
			+ Upload(Server.Url("/upload"), "finished.txt", "Finished") + "wait event Target.onhttpRequestCompleteDelegate\n"
			+ Upload(Server.Url("/held"), "running.txt", "Running") + "wait event Target.onhttpFileUploadDelegate\n"
			+ WriteBytes("E_OVERWRITE", "Big", "out/big.bin") + WriteBytes("E_NOT_OVERWRITE", "Small", "out/big.bin")
			+ WriteBytes("E_OVERWRITE", "Small", "out/small.bin") + Ending;
	}

	struct FEnding
	{
		const char* Name;
		std::string Statements;
		// 0: none; else sent once "queued" was printed.
		int Signal;
		int ExitCode;
	};
}

TEST(GameHostExitTest, ByteJobsAndRestoresQueuedRightBeforeTheEndAreOnDiskAfterwards)
{
	FLoopbackHttpServer Server;
	Server.SetPage("/upload", 200, "stored");
	Server.Handle("/held", [](const FRecordedRequest&, FResponseWriter& Writer) { Writer.HoldOpen(); });
	const std::string Source = Patterned(10 << 20);
	const std::string Small("\x01\x02\x03\x04\x05", 5);
	const std::vector<FEnding> Endings = {
		{"the end of content", "", 0, 0},
		{"exit", "exit\n", 0, 0},
		{"a script error", "call Actor.GetDistanceTo(OtherActor=Actor, ReturnValue=>Distance)\n", 0, 1},
		{"SIGINT", "print \"queued\"\nwait 30s\n", SIGINT, 130},
		{"SIGTERM", "print \"queued\"\nwait 30s\n", SIGTERM, 130},
	};
	for (const FEnding& Ending : Endings)
	{
		SCOPED_TRACE(Ending.Name);
		const FScratchDirectory Scratch;
		const std::filesystem::path Project = Scratch.Path() / "Project";
		WriteFile(Project / "source.bin", Source);
		WriteFile(Project / "finished.txt", "finished");
		WriteFile(Project / "running.txt", "running");
		const auto Content = Scratch.Write("leave.bpt", ContentLeavingWorkInFlight(Server, Ending.Statements));

		FRunningGameHost Host({Scratch.ProjectOption(), Content.string()});
		if (Ending.Signal != 0)
		{
			ASSERT_TRUE(Host.WaitForLine("queued"));
			Host.Signal(Ending.Signal);
		}
		const FHostRun Run = Host.Finish();
		EXPECT_EQ(Run.ExitCode, Ending.ExitCode) << Run.Output;
		EXPECT_TRUE(ReadFile(Project / "out/big.bin") == Source + Small) << "the 10 MiB job and the one after it, in order";
		EXPECT_EQ(ReadFile(Project / "out/small.bin"), Small);
		EXPECT_EQ(ReadFile(Project / "finished.txt"), "finished");
		EXPECT_EQ(ReadFile(Project / "running.txt"), "running");
	}
}
