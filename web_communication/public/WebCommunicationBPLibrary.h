#pragma once

#include "CoreUObject.h"
#include "Interfaces/IHttpRequest.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "WebComHttpRequest.h"
#include "WebCommunicationEnums.h"

// The Blueprint HTTP client. Its static nodes describe, run and tune requests; one
// instance, the communication target, is the object on which requests run and on
// which the four events fire. Every constructed instance becomes the target; the
// class default object, made when the module's classes are registered, is the target
// for the whole run unless content constructs more.
UCLASS()
class UWebCommunicationBPLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_UCLASS(UWebCommunicationBPLibrary, UBlueprintFunctionLibrary)
public:
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FhttpRequestCompleteDelegate,
		const TArray<FString>&, data, const TArray<FString>&, header, int32, statusCode, const TArray<uint8>&, byteData, FString, requestID)
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FhttpRequestCompleteGoogleInfoDelegate,
		FString, fileName, int64, fileSizeInBytes, int32, statusCode, FString, downloadID, FString, requestID)
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FhttpFileDownloadDelegate,
		float, size, float, megaBytesReceived, float, percentDownload, float, megaBit, FString, requestID)
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FhttpFileUploadDelegate,
		float, size, int32, bytesSent, float, percentUpload, FString, requestID)
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FhttpFileProgressDelegate,
		float, size, int32, bytesSent, float, percentUpload, int32, bytesReceived, float, percentDownload)

	UWebCommunicationBPLibrary();
	~UWebCommunicationBPLibrary() override;

	UPROPERTY(BlueprintAssignable) FhttpRequestCompleteDelegate onhttpRequestCompleteDelegate;
	UPROPERTY(BlueprintAssignable) FhttpRequestCompleteGoogleInfoDelegate onhttpRequestCompleteGoogleInfoDelegate;
	UPROPERTY(BlueprintAssignable) FhttpFileDownloadDelegate onhttpFileDownloadDelegate;
	UPROPERTY(BlueprintAssignable) FhttpFileUploadDelegate onhttpFileUploadDelegate;

	// Header name to value, applied to every request by the executor.
	TMap<FString, FString> PersistentHeaders;
	// File extension to MIME type; filled by the constructor, read through LookupMimeType.
	TMap<FString, FString> MimeTypes;
	// Ids whose next progress callback cancels the transfer; each key maps to itself.
	TMap<FString, FString> CancelledRequestIds;
	// The background file workers (the byte worker and the restore worker of streamed
	// uploads) are not members: there is one of each for the process, whichever target
	// is current, created on first use and never stopped.

	// The MIME type of a file extension (no dot); "application/octet-stream" when unknown.
	FString LookupMimeType(const FString& extension) const;

	// The executor: starts an engine request for every description that has a callback
	// object, in array order, on this target. executeHttpRequests calls it, and so do the
	// completion handlers that start follow-up requests.
	void ExecuteRequestBatch(TArray<FhttpRequest> descriptions);
	// Sets an upload's verb, URL, own headers and body. False: the request must not be
	// started, and no event follows. A streamed upload records the streamed file and its
	// size in the description and in its callback object's copy.
	bool BuildUploadRequest(FhttpRequest& description, const TSharedRef<IHttpRequest>& request);

	// Nodes, in the order of their names.
	UFUNCTION(BlueprintCallable) static void addPersistentHTTPRequestHeader(FString id, FString value);
	UFUNCTION(BlueprintCallable) static void byteDataToFile(EHTTPWebComFileBytesToFileActionType fileAction, TArray<uint8> byteData,
		EHTTPWebComFileUpload DirectoryType, FString filePath);
	UFUNCTION(BlueprintPure) static float byteToMegabyte(int32 byte);
	UFUNCTION(BlueprintCallable) void cancelRequest(FString requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestAnonfiles(TArray<FhttpRequest> otherHttpRequests, FString url,
		FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestFileUploadPOST(TArray<FhttpRequest> otherHttpRequests, FString url,
		TMap<FString, FString> header, EHTTPWebComFileUpload DirectoryType, FString filePath, FString fileID,
		TMap<FString, FString> POSTData, FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestFileUploadPUT(TArray<FhttpRequest> otherHttpRequests, FString url,
		TMap<FString, FString> header, EHTTPWebComFileUpload DirectoryType, FString filePath, FString fileID,
		EHTTPWebComFileUploadType uploadType, FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestGET(TArray<FhttpRequest> otherHttpRequests, FString url,
		TMap<FString, FString> header, FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestGETDownload(TArray<FhttpRequest>& httpRequests, FString& requestID,
		TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header,
		EHTTPWebComFileDownloadResumeType ActionIfFileExists, EHTTPWebComFileUpload DirectoryType, FString filePathWithFileName,
		FString optionalRequestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestGETLowRamDownload(TArray<FhttpRequest>& httpRequests, FString& requestID,
		TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header,
		EHTTPWebComFileDownloadResumeType ActionIfFileExists, EHTTPWebComFileUpload DirectoryType, FString filePathWithFileName,
		int32 FileSizeStepsInBytes, FString optionalRequestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestGoogleDrive(TArray<FhttpRequest> otherHttpRequests, FString downloadID,
		FString optionalRequestID, int64 optionalFileSizeInByte, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestGoogleDriveFileInfo(TArray<FhttpRequest> otherHttpRequests, FString downloadID,
		FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestIndividual(TArray<FhttpRequest> otherHttpRequests, FString url,
		TMap<FString, FString> header, FString verb, FString content, FString optionalRequestID, TArray<FhttpRequest>& httpRequests,
		FString& requestID, bool addContentLengthHeader);
	UFUNCTION(BlueprintCallable) static void CreateHttpRequestPOST(TArray<FhttpRequest> otherHttpRequests, FString url,
		TMap<FString, FString> header, TMap<FString, FString> POSTData, FString optionalRequestID, TArray<FhttpRequest>& httpRequests,
		FString& requestID);
	UFUNCTION(BlueprintCallable) static void executeHttpRequests(TArray<FhttpRequest> httpRequests, UWebCommunicationBPLibrary*& WebCommunicationTarget);
	UFUNCTION(BlueprintPure) static UWebCommunicationBPLibrary* getWebCommunicationTarget();
	// Named like the event signatures and reached only through reflection.
	UFUNCTION() void httpFileDownloadDelegate(float size, float megaBytesReceived, float percentDownload, float megaBit, FString requestID);
	UFUNCTION() void httpFileUploadDelegate(float size, int32 bytesSent, float percentUpload, FString requestID);
	UFUNCTION() void httpRequestCompleteDelegate(const TArray<FString>& data, const TArray<FString>& header, int32 statusCode,
		const TArray<uint8>& byteData, FString requestID);
	UFUNCTION() void httpRequestCompleteGoogleInfoDelegate(FString fileName, int64 fileSizeInBytes, int32 statusCode, FString downloadID,
		FString requestID);
	UFUNCTION(BlueprintPure) static int32 megabyteToByte(int32 mb);
	UFUNCTION(BlueprintCallable) static void removePersistentHTTPRequestHeader(FString id);
	UFUNCTION(BlueprintCallable) static bool repairFileAfterUpload(EHTTPWebComFileUpload DirectoryType, FString filePath);
	UFUNCTION(BlueprintCallable) static void searchUploadLeftovers(EHTTPWebComFileUpload DirectoryType, FString filePath,
		bool& foundLeftovers, int64& originalFileSize);
	// Also registered as the pure node urlEncodePure: one implementation, one exec thunk.
	UFUNCTION(BlueprintCallable) static FString urlEncode(FString urlParameter);

private:
	// The communication target: the instance constructed last.
	static UWebCommunicationBPLibrary* webCommunicationTarget;
};
