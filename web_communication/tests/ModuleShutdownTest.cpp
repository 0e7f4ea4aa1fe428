// The module's shutdown, as the engine loop's exit runs it: nothing handed to the file
// workers is lost, and a streamed upload still running is cancelled so that its file
// gets its bytes back before the process ends.
#include "Modules/ModuleManager.h"
#include "Testing/GameThreadPump.h"
#include "TruncateUploadedFileThread.h"
#include "UploadTestSupport.h"
#include "WebCommunicationModule.h"

namespace
{
	const FName ModuleName(TEXT("WebCommunication"));

	void WriteBytes(EHTTPWebComFileBytesToFileActionType Action, const std::string& Bytes, const FString& Relative)
	{
		UWebCommunicationBPLibrary::byteDataToFile(Action, ArrayOf(Bytes), EHTTPWebComFileUpload::E_gd, Relative);
	}
}

TEST(ModuleTest, LoadsTheHttpModuleFirstSoThatItShutsDownAfterwards)
{
	FModuleManager& Manager = FModuleManager::Get();
	IModuleInterface* Module = Manager.LoadModule(ModuleName);
	ASSERT_NE(dynamic_cast<FWebCommunicationModule*>(Module), nullptr);
	const TArray<FName> Loaded = Manager.GetLoadedModuleNames();
	EXPECT_LT(Loaded.IndexOfByKey(FName(TEXT("HTTP"))), Loaded.IndexOfByKey(ModuleName));
	EXPECT_TRUE(Manager.UnloadModule(ModuleName));
}

TEST_F(FUploadTest, ByteJobsAndRestoresQueuedBeforeShutdownAreOnDiskWhenItReturns)
{
	using EAction = EHTTPWebComFileBytesToFileActionType;
	ASSERT_NE(FModuleManager::Get().LoadModule(ModuleName), nullptr);
	std::string Big(8 << 20, '\0');
	for (size_t Index = 0; Index < Big.size(); ++Index)
	{
		Big[Index] = char(Index * 7 % 253);
	}
	// A finished upload whose restore still has its two seconds to wait.
	WriteNative(TEXT("finished.txt"), "finished");
	FhttpRequest Finished = DescribePut(EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("finished.txt"));
	Send(Finished);
	ASSERT_TRUE(IsUploadRestorePending(Path(TEXT("finished.txt"))));
	// An upload still running: the server has its body and holds the answer.
	Server.Handle("/held", [](const FRecordedRequest&, FResponseWriter& Writer) { Writer.HoldOpen(); });
	WriteNative(TEXT("running.txt"), "running");
	TArray<FhttpRequest> Running;
	FString RunningId;
	UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPUT({}, FString::FromUtf8(Server.Url("/held")), {}, EHTTPWebComFileUpload::E_gd,
		TEXT("running.txt"), TEXT("upfile"), EHTTPWebComFileUploadType::PUT_STREAM_MP, TEXT("running"), Running, RunningId);
	UWebCommunicationBPLibrary* Target = nullptr;
	UWebCommunicationBPLibrary::executeHttpRequests(Running, Target);
	ASSERT_TRUE(PumpUntil([&] { return Server.GetRequests().size() == 2; }, 30.0));
	// Byte jobs queued last, in an order that only an in-order drain gets right.
	WriteBytes(EAction::E_OVERWRITE, Big, TEXT("out/big.bin"));
	WriteBytes(EAction::E_NOT_OVERWRITE, "and the end", TEXT("out/big.bin"));
	WriteBytes(EAction::E_OVERWRITE, "first", TEXT("out/small.bin"));
	WriteBytes(EAction::E_OVERWRITE, "12345", TEXT("out/small.bin"));

	ASSERT_TRUE(FModuleManager::Get().UnloadModule(ModuleName));
	EXPECT_TRUE(ReadNative(TEXT("out/big.bin")) == Big + "and the end");
	EXPECT_EQ(ReadNative(TEXT("out/small.bin")), "12345");
	EXPECT_EQ(ReadNative(TEXT("finished.txt")), "finished");
	EXPECT_EQ(ReadNative(TEXT("running.txt")), "running");
	EXPECT_FALSE(IsUploadRestorePending(Path(TEXT("running.txt"))));
	EXPECT_FALSE(FWebCommunicationModule::HasRunningRequests());

	// Loaded again, the module starts new workers on first use.
	ASSERT_NE(FModuleManager::Get().LoadModule(ModuleName), nullptr);
	WriteBytes(EAction::E_OVERWRITE, "again", TEXT("out/again.bin"));
	ASSERT_TRUE(FModuleManager::Get().UnloadModule(ModuleName));
	EXPECT_EQ(ReadNative(TEXT("out/again.bin")), "again");
}
