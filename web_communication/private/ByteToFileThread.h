#pragma once

#include "CoreMinimal.h"
#include "FileWorker.h"
#include "WebCommunicationEnums.h"

// One call of byteDataToFile: copies of everything it was given. The path is resolved
// by the worker.
struct FByteToFileJob
{
	TArray<uint8> byteData;
	EHTTPWebComFileUpload DirectoryType = EHTTPWebComFileUpload::E_gd;
	FString filePath;
	EHTTPWebComFileBytesToFileActionType fileAction = EHTTPWebComFileBytesToFileActionType::E_OVERWRITE;
};

// Writes the byte arrays handed to byteDataToFile into their files, in call order, away
// from the game thread. One for the whole process, whichever communication target it
// serves.
class FByteToFileThread final : public TFileWorker<FByteToFileJob>
{
public:
	// Game thread only; the first call starts the worker.
	static FByteToFileThread& Get();
	// At shutdown: returns once every queued job is written and the thread has ended.
	static void Shutdown() { StopAndDestroyWorker(Instance); }

private:
	FByteToFileThread() = default;

	// E_OVERWRITE replaces the file's contents, E_NOT_OVERWRITE appends; both create the
	// file and its missing directories. A job without bytes or path, or whose file cannot
	// be opened, is dropped; nobody is told.
	void Process(FByteToFileJob& Job) override;

	static FByteToFileThread* Instance;
};
