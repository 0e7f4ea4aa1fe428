#pragma once

#include "CoreUObject.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Misc/DateTime.h"
#include "WebCommunicationEnums.h"

// The file library: static nodes that test, read, write, encode, hash, move and
// delete files and directories. Each resolves its directory type and path to one
// absolute path first. Failures are values: false, -1, an empty array, the minimum
// date, or an output left as the caller had it.
UCLASS()
class UFileFunctionsWebCom : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UFileFunctionsWebCom, UBlueprintFunctionLibrary)
public:
	// One platform call each, its result passed on.
	UFUNCTION(BlueprintCallable) static bool createDirectory(EFileFunctionsWebComDirectoryType directoryType, FString path);
	UFUNCTION(BlueprintCallable) static bool deleteDirectory(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static bool deleteFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static bool directoryExists(EFileFunctionsWebComDirectoryType directoryType, FString path);
	UFUNCTION(BlueprintCallable) static bool fileExists(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static int64 fileSize(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static bool isReadOnly(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static bool setReadOnly(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool bNewReadOnlyValue);
	UFUNCTION(BlueprintCallable) static FDateTime getTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static FDateTime getAccessTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static void setTimeStamp(EFileFunctionsWebComDirectoryType directoryType, FString filePath, FDateTime DateTime);
	UFUNCTION(BlueprintCallable) static FString getFilenameOnDisk(EFileFunctionsWebComDirectoryType directoryType, FString filePath);
	// Moves the file at the "from" path to the "to" path; an existing destination is kept.
	UFUNCTION(BlueprintCallable) static bool moveFile(EFileFunctionsWebComDirectoryType directoryTypeTo, FString filePathTo,
		EFileFunctionsWebComDirectoryType directoryTypeFrom, FString filePathFrom);

	// File contents and Base64.
	UFUNCTION(BlueprintCallable) static TArray<uint8> readBytesFromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success);
	UFUNCTION(BlueprintCallable) static void readStringFromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success, FString& data);
	UFUNCTION(BlueprintCallable) static void writeBytesToFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, TArray<uint8> bytes, bool& success);
	UFUNCTION(BlueprintCallable) static void writeStringToFile(EFileFunctionsWebComDirectoryType directoryType, FString data, FString filePath, bool& success);
	// success reports only that the file could be opened for appending.
	UFUNCTION(BlueprintCallable) static void addBytesToFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, TArray<uint8> bytes, bool& success);
	// fileName is never written: the caller's variable keeps its value.
	UFUNCTION(BlueprintCallable) static void fileToBase64String(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success,
		FString& base64String, FString& fileName);
	// Streams the file in 1 KiB pieces, so files of any size are hashed in constant memory.
	UFUNCTION(BlueprintCallable) static void getMD5FromFile(EFileFunctionsWebComDirectoryType directoryType, FString filePath, bool& success, FString& MD5);
	UFUNCTION(BlueprintCallable) static void bytesToBase64String(TArray<uint8> bytes, FString& base64String);
	// directoryType is not used: nothing touches a file.
	UFUNCTION(BlueprintCallable) static TArray<uint8> base64StringToBytes(EFileFunctionsWebComDirectoryType directoryType, FString base64String, bool& success);
};
