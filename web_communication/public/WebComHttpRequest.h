#pragma once

#include "CoreUObject.h"
#include "WebCommunicationEnums.h"

class UWebCommunicationRequestCompleteObject;

// The description of one HTTP request, made by a creator node and run by
// executeHttpRequests. Blueprints pass arrays of it from node to node and cannot
// look inside: the struct is reflected without members.
//
// Every copy shares the one callback object; none owns it. The garbage collector
// still sees the pointer (AddStructReferencedObjects), so a description held by a
// Blueprint keeps its callback object alive until the request has run.
USTRUCT(BlueprintType)
struct FhttpRequest
{
	DECLARE_USTRUCT(FhttpRequest)

	FString url;
	UWebCommunicationRequestCompleteObject* requestObject = nullptr;
	// Form fields of POST and POST_UPLOAD.
	TMap<FString, FString> POSTData;
	EHTTPWebComRequestType requestType = EHTTPWebComRequestType::GET;
	// Base of filePath (uploads).
	EHTTPWebComFileUpload DirectoryType = EHTTPWebComFileUpload::E_gd;
	FString filePath;
	// Multipart form-field name, or the "fileid" header of a raw stream.
	FString fileID;
	// Size of the file before a streamed upload appended to it.
	int64 originalFileSize = 0;
	TMap<FString, FString> header;
	// Verb and body of an INDIVIDUAL request.
	FString verb;
	FString content;

	void AddStructReferencedObjects(FReferenceCollector& Collector) { Collector.AddReferencedObject(requestObject); }
};

template <>
struct TStructOpsTypeTraits<FhttpRequest> : TStructOpsTypeTraitsBase2<FhttpRequest>
{
	static constexpr bool WithAddStructReferencedObjects = true;
};
