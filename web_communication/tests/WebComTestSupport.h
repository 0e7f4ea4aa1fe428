#pragma once

// What the module's tests share: a temporary project directory, the Blueprint
// surface by name, and objects that receive the four events.
#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/DynamicDelegates.h"
#include "WebCommunicationBPLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Pumps the engine tick until every game-thread task queued so far has run.
bool DrainGameThread();

UFunction* WebFunction(const TCHAR* Name);
UFunction* FileFunction(const TCHAR* Name);
UWebCommunicationBPLibrary* WebLibraryDefaults();

// Calls a node by name through ProcessEvent with a parameter block, as a Blueprint
// does from native code. Parameters are addressed by name.
class FNodeCall
{
public:
	FNodeCall(UFunction* InFunction, UObject* InTarget = nullptr);

	template <typename T>
	FNodeCall& Set(const TCHAR* Param, const T& Value)
	{
		*Find(Param)->ContainerPtrToValuePtr<T>(Block->GetData()) = Value;
		return *this;
	}
	template <typename T>
	T Get(const TCHAR* Param) const
	{
		return *Find(Param)->ContainerPtrToValuePtr<T>(Block->GetData());
	}
	FNodeCall& Run();

private:
	FProperty* Find(const TCHAR* Param) const;

	UFunction* Function;
	UObject* Target;
	std::unique_ptr<FParmsBlock> Block;
};

// Each test gets a fresh directory under /tmp that is also the project directory;
// the project directory the process had is restored afterwards. Files are prepared
// and inspected with the standard library, so the engine's file layer is never its
// own witness.
class FProjectDirTest : public ::testing::Test
{
protected:
	FProjectDirTest();
	~FProjectDirTest() override;

	// The full path of Relative inside the directory.
	FString Path(const FString& Relative) const { return FString::FromUtf8(Root.string()) + TEXT("/") + Relative; }
	std::string Native(const FString& Relative) const { return (Root / Relative.ToUtf8()).string(); }
	void WriteNative(const FString& Relative, const std::string& Bytes) const;
	std::string ReadNative(const FString& Relative) const;
	bool ExistsNative(const FString& Relative) const;

	std::filesystem::path Root;

private:
	FString PreviousProjectDir;
};

std::string BytesOf(const TArray<uint8>& Bytes);
TArray<uint8> ArrayOf(const std::string& Bytes);

// One call of each event, as a handler received it.
struct FCompleteCall
{
	TArray<FString> data;
	TArray<FString> header;
	int32 statusCode = 0;
	TArray<uint8> byteData;
	FString requestID;
};
struct FFileInfoCall
{
	FString fileName;
	int64 fileSizeInBytes = 0;
	int32 statusCode = 0;
	FString downloadID;
	FString requestID;
};
struct FDownloadCall
{
	float size = 0.0f;
	float megaBytesReceived = 0.0f;
	float percentDownload = 0.0f;
	float megaBit = 0.0f;
	FString requestID;
};
struct FUploadCall
{
	float size = 0.0f;
	int32 bytesSent = 0;
	float percentUpload = 0.0f;
	FString requestID;
};

// A native object whose UFUNCTIONs record every event they receive.
UCLASS()
class UWebComEventRecorder : public UObject
{
	DECLARE_UCLASS(UWebComEventRecorder, UObject)
public:
	UFUNCTION() void OnComplete(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode, const TArray<uint8>& byteData,
		FString requestID);
	UFUNCTION() void OnFileInfo(FString fileName, int64 fileSizeInBytes, int32 statusCode, FString downloadID, FString requestID);
	UFUNCTION() void OnDownload(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID);
	UFUNCTION() void OnUpload(float size, int32 bytesSent, float percentUpload, FString requestID);

	// Binds every handler to the events of Target.
	void BindTo(UWebCommunicationBPLibrary* Target);

	std::vector<FCompleteCall> Completes;
	std::vector<FFileInfoCall> FileInfos;
	std::vector<FDownloadCall> Downloads;
	std::vector<FUploadCall> Uploads;
};

// A node doing what a Blueprint's "Bind Event to onhttpRequestCompleteDelegate" does, so
// that a script can bind its own handler after executing its requests.
UCLASS()
class UWebComTestNodes : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UWebComTestNodes, UBlueprintFunctionLibrary)
public:
	UFUNCTION(BlueprintCallable) static void BindEventToRequestComplete(UWebCommunicationBPLibrary* Target, UObject* Listener, FName FunctionName);
};

// The recorder of a test: rooted, bound to the communication target, unbound and
// released when the test ends.
class FBoundRecorder
{
public:
	FBoundRecorder();
	~FBoundRecorder();
	UWebComEventRecorder* operator->() const { return Recorder; }
	UWebComEventRecorder* Get() const { return Recorder; }

private:
	UWebComEventRecorder* Recorder;
	UWebCommunicationBPLibrary* Target;
};
