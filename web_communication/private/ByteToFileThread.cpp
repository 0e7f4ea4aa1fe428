#include "ByteToFileThread.h"

#include "HAL/FileManager.h"
#include "WebComFilePaths.h"
#include "WebCommunicationBPLibrary.h"

#include <utility>

FByteToFileThread* FByteToFileThread::Instance = nullptr;

FByteToFileThread& FByteToFileThread::Get()
{
	if (!Instance)
	{
		Instance = new FByteToFileThread();
		Instance->Start(TEXT("FByteToFileThread"));
	}
	return *Instance;
}

void FByteToFileThread::Process(FByteToFileJob& Job)
{
	if (Job.byteData.IsEmpty() || Job.filePath.IsEmpty())
	{
		return;
	}
	const FString Path = ResolveFilePath(Job.DirectoryType, Job.filePath);
	// Overwriting opens the file to replace its contents: deleting it first would append
	// to the old contents whenever the delete failed.
	const uint32 WriteFlags = Job.fileAction == EHTTPWebComFileBytesToFileActionType::E_OVERWRITE ? FILEWRITE_None : FILEWRITE_Append;
	TUniquePtr<FArchive> Writer(IFileManager::Get().CreateFileWriter(*Path, WriteFlags));
	if (!Writer)
	{
		return;
	}
	Writer->Serialize(Job.byteData.GetData(), Job.byteData.Num());
	Writer->Flush();
	Writer->Close();
}

void UWebCommunicationBPLibrary::byteDataToFile(EHTTPWebComFileBytesToFileActionType fileAction, TArray<uint8> byteData,
	EHTTPWebComFileUpload DirectoryType, FString filePath)
{
	// The game thread pays for the one copy the call made and an enqueue; everything
	// else, checks included, happens on the worker.
	FByteToFileThread::Get().AddJob(FByteToFileJob{std::move(byteData), DirectoryType, std::move(filePath), fileAction});
}
