/*
 * Turns a caller's arguments into request descriptions for a later executeHttpRequests call;
 * nothing is sent from here. A creator settles the request id, checks its input, fills a
 * description, pairs it with a new callback object and hands back the caller's earlier
 * descriptions with the new one at the end. The description says what to send, while the callback
 * object holds the transfer's state, such as the file path, resume offset and share-link step.
 * Input that is turned down leaves httpRequests untouched, and only a URL that is too short is
 * reported by an event. The download creators also touch the disk at once, to measure or delete
 * the target file.
 */
#include "HAL/PlatformFilemanager.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "RequestCreation.h"
#include "WebComEvents.h"
#include "WebComFilePaths.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationSettings.h"

#include <utility>

// The object is not rooted here; ExecuteRequestBatch adds the transfer root when it takes up the
// description.
UWebCommunicationRequestCompleteObject* newRequestCompleteObject()
{
	UClass* CallbackClass = UWebCommunicationRequestCompleteObject::StaticClass();
	return NewObject<UWebCommunicationRequestCompleteObject>(CallbackClass, CallbackClass);
}

void initRequestCompleteObject(UWebCommunicationRequestCompleteObject* object, const FString& requestID, const FhttpRequest& description,
	UWebCommunicationBPLibrary* target)
{
	// A copy by value: what a creator writes to its description after this call does not reach the
	// object.
	object->request = description;
	object->requestID = requestID;
	object->target = target;
}

namespace
{
	// No server sends this one: it stands for a URL that never became a request.
	constexpr int32 RejectedUrlStatus = 400;

	// The verbs an INDIVIDUAL request may carry, upper case.
	const TCHAR* const IndividualVerbs[] = {
		TEXT("GET"), TEXT("HEAD"), TEXT("POST"), TEXT("PUT"), TEXT("DELETE"), TEXT("TRACE"), TEXT("OPTIONS"), TEXT("CONNECT"), TEXT("PATCH")};

	// The caller's id, or a new GUID as 32 upper-case hexadecimal digits.
	FString ResolveRequestId(const FString& optionalRequestID)
	{
		// A given id is taken as it is, with no test for duplicates. The ranged download needs
		// this, since it passes its own id again for each follow-up chunk.
		return optionalRequestID.IsEmpty() ? FGuid::NewGuid().ToString(EGuidFormats::Digits) : optionalRequestID;
	}

	// Writes the request id to the caller's output, then checks the URL: one of two
	// characters or fewer is refused at once, inside the node call, with the 400 event.
	bool AcceptRequest(const FString& url, const FString& optionalRequestID, FString& requestID)
	{
		// Set before the check, so that a refused call still gives the caller the id its 400 event
		// carries.
		requestID = ResolveRequestId(optionalRequestID);
		// Only the length counts: "ab" is refused and "abc" passes. A malformed but longer URL
		// shows up when the request is executed.
		if (url.Len() > 2)
		{
			return true;
		}
		broadcastComplete(UWebCommunicationBPLibrary::getWebCommunicationTarget(), TArray<FString>(), TArray<FString>(), RejectedUrlStatus,
			TArray<uint8>(), requestID);
		return false;
	}

	// Sets what the request types share. Body, verb and upload fields must be added before the
	// callback object is made, or its copy of the description lacks them.
	FhttpRequest MakeDescription(EHTTPWebComRequestType RequestType, const FString& url, const TMap<FString, FString>& header)
	{
		FhttpRequest Description;
		Description.requestType = RequestType;
		Description.url = url;
		Description.header = header;
		return Description;
	}

	// The callback object keeps its own copy of the description, taken before the
	// description points at it, so the copy's requestObject stays null.
	UWebCommunicationRequestCompleteObject* CreateCallbackObject(const FhttpRequest& Description, const FString& requestID)
	{
		UWebCommunicationRequestCompleteObject* Object = newRequestCompleteObject();
		initRequestCompleteObject(Object, requestID, Description, UWebCommunicationBPLibrary::getWebCommunicationTarget());
		return Object;
	}

	// The new description goes last, after the caller's earlier ones in their order.
	void AppendDescription(TArray<FhttpRequest> otherHttpRequests, FhttpRequest Description, UWebCommunicationRequestCompleteObject* Object,
		TArray<FhttpRequest>& httpRequests)
	{
		// Description is this function's own copy, so the caller's description keeps a null
		// requestObject.
		Description.requestObject = Object;
		otherHttpRequests.Add(std::move(Description));
		// Replaces the output instead of adding to it. With two earlier descriptions the result
		// holds three, and the executor starts them in that order. Since otherHttpRequests came by
		// value, the caller may use one array for both input and output.
		httpRequests = std::move(otherHttpRequests);
	}

	// The whole of the plain creators: id, URL check, description, callback object,
	// output. Null when the URL was refused.
	UWebCommunicationRequestCompleteObject* CreateRequest(TArray<FhttpRequest> otherHttpRequests, const FhttpRequest& Description,
		const FString& optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
	{
		if (!AcceptRequest(Description.url, optionalRequestID, requestID))
		{
			return nullptr;
		}
		UWebCommunicationRequestCompleteObject* Object = CreateCallbackObject(Description, requestID);
		AppendDescription(std::move(otherHttpRequests), Description, Object, httpRequests);
		// The appended description points at this same object, so a creator can still set fields
		// on it after the list has been handed over.
		return Object;
	}

	// Both download creators. Nothing at all happens without a path or when the
	// file's directory is missing (directories are never created here).
	void CreateDownload(EHTTPWebComRequestType RequestType, int64 chunkSize, TArray<FhttpRequest> otherHttpRequests, const FString& url,
		const TMap<FString, FString>& header, EHTTPWebComFileDownloadResumeType ActionIfFileExists, EHTTPWebComFileUpload DirectoryType,
		const FString& filePathWithFileName, const FString& optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
	{
		if (filePathWithFileName.IsEmpty())
		{
			return;
		}
		const FString Path = ResolveFilePath(DirectoryType, filePathWithFileName);
		// The directory is tested first, so a missing one gives no id and no 400 event, even when
		// the URL is too short as well. CreateNextChunkRequest recognises this case by the output
		// that stays empty.
		if (!FPaths::DirectoryExists(FPaths::GetPath(Path)) || !AcceptRequest(url, optionalRequestID, requestID))
		{
			return;
		}
		const FhttpRequest Description = MakeDescription(RequestType, url, header);
		UWebCommunicationRequestCompleteObject* Object = CreateCallbackObject(Description, requestID);
		Object->downloadFilePath = Path;
		// Read for ranged requests only. While the object's totalFileSize is 0 the executor
		// ignores this step and asks for bytes=0-0, the size probe.
		Object->chunkSize = chunkSize;

		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		switch (ActionIfFileExists)
		{
		case EHTTPWebComFileDownloadResumeType::E_OVERWRITE:
			// Now, whether or not the description is ever executed; a missing file is no error.
			PlatformFile.DeleteFile(*Path);
			break;
		case EHTTPWebComFileDownloadResumeType::E_RESUME:
			// FileSize is -1 for a missing file, which becomes 0 and means a download from the
			// start. A file of 4096 bytes makes a plain GET ask for "bytes=4096-".
			Object->rangeStart = FMath::Max<int64>(PlatformFile.FileSize(*Path), 0);
			break;
		case EHTTPWebComFileDownloadResumeType::E_NOT_OVERWRITE:
			// By now requestID is already written, but httpRequests stays as it was and no event
			// follows.
			if (FPaths::FileExists(Path))
			{
				// Dropped: the callback object is left to the garbage collector.
				return;
			}
			break;
		}
		// The description itself knows neither path nor offset. Both travel on the object, where
		// the executor reads rangeStart.
		AppendDescription(std::move(otherHttpRequests), Description, Object, httpRequests);
	}

	// Both creators of the direct-download service: the URL is built from the id by
	// plain concatenation; there is no URL check.
	UWebCommunicationRequestCompleteObject* CreateDirectDownloadServiceRequest(TArray<FhttpRequest> otherHttpRequests, const FString& downloadID,
		const FString& Path, const FString& Suffix, const FString& optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
	{
		// Leaves requestID unwritten too, and fires no event.
		if (downloadID.IsEmpty())
		{
			return nullptr;
		}
		requestID = ResolveRequestId(optionalRequestID);
		// For the id abc, the download creator's pieces give /uc?id=abc&export=download after the
		// host.
		const FString url = TEXT("https://") + WebCommunicationSettings::GetDirectDownloadServiceHost() + Path + downloadID + Suffix;
		// No headers of its own: on execution it gets the executor's defaults and the persistent
		// headers.
		const FhttpRequest Description = MakeDescription(EHTTPWebComRequestType::GET, url, TMap<FString, FString>());
		UWebCommunicationRequestCompleteObject* Object = CreateCallbackObject(Description, requestID);
		Object->downloadID = downloadID;
		AppendDescription(std::move(otherHttpRequests), Description, Object, httpRequests);
		return Object;
	}

	// The four results share one branch in the executor, which passes the description to
	// BuildUploadRequest. An upload type without a case here is sent as a plain PUT.
	EHTTPWebComRequestType RequestTypeOfUpload(EHTTPWebComFileUploadType uploadType)
	{
		switch (uploadType)
		{
		case EHTTPWebComFileUploadType::PUT_STREAM_BLANK:
			return EHTTPWebComRequestType::PUT_STREAM_BLANK;
		case EHTTPWebComFileUploadType::PUT_STREAM_COPY:
			return EHTTPWebComRequestType::PUT_STREAM_COPY;
		case EHTTPWebComFileUploadType::PUT_STREAM_MP:
			return EHTTPWebComRequestType::PUT_STREAM_MP;
		default:
			return EHTTPWebComRequestType::PUT;
		}
	}

	// Expects upper case, which its caller provides: "patch" reaches it as "PATCH" and passes. An
	// empty verb matches nothing.
	bool IsIndividualVerb(const FString& Verb)
	{
		for (const TCHAR* Allowed : IndividualVerbs)
		{
			if (Verb.Equals(Allowed, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}
}

// The returned pointer is not needed: a refused URL has already been reported by its event.
void UWebCommunicationBPLibrary::CreateHttpRequestGET(TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header,
	FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	CreateRequest(std::move(otherHttpRequests), MakeDescription(EHTTPWebComRequestType::GET, url, header), optionalRequestID, httpRequests,
		requestID);
}

// The fields are only stored here. The executor joins them later, so a=1 and b=2 become the body
// a=1&b=2.
void UWebCommunicationBPLibrary::CreateHttpRequestPOST(TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header,
	TMap<FString, FString> POSTData, FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	FhttpRequest Description = MakeDescription(EHTTPWebComRequestType::POST, url, header);
	Description.POSTData = std::move(POSTData);
	CreateRequest(std::move(otherHttpRequests), Description, optionalRequestID, httpRequests, requestID);
}

void UWebCommunicationBPLibrary::CreateHttpRequestIndividual(TArray<FhttpRequest> otherHttpRequests, FString url,
	TMap<FString, FString> header, FString verb, FString content, FString optionalRequestID, TArray<FhttpRequest>& httpRequests,
	FString& requestID, bool addContentLengthHeader)
{
	// The header test comes first, so an empty map ends the call without an id or an event.
	if (header.IsEmpty() || !AcceptRequest(url, optionalRequestID, requestID))
	{
		return;
	}
	const FString Verb = verb.ToUpper();
	// Unlike a bad URL, an unknown verb is turned down without an event, though requestID is
	// already filled.
	if (!IsIndividualVerb(Verb))
	{
		return;
	}
	// Must come before the description is made, which copies the header map, and before content is
	// moved away. A body of one accented letter such as e-acute has Len 1 but gets the value 2.
	if (addContentLengthHeader)
	{
		// The length of the body as sent: its UTF-8 bytes. Replaces an entry of that
		// name in any letter case.
		header.Add(TEXT("Content-Length"), FString::FromInt(FTCHARToUTF8(*content, content.Len()).Length()));
	}
	FhttpRequest Description = MakeDescription(EHTTPWebComRequestType::INDIVIDUAL, url, header);
	Description.verb = Verb;
	Description.content = std::move(content);
	// Before the next line moves Description away, since the object takes its copy from it.
	UWebCommunicationRequestCompleteObject* Object = CreateCallbackObject(Description, requestID);
	AppendDescription(std::move(otherHttpRequests), std::move(Description), Object, httpRequests);
}

// Path and directory type are stored as given, neither resolved nor tested, unlike in the
// downloads. BuildUploadRequest receives them on execution, and if it returns false the transfer
// is not started.
void UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPOST(TArray<FhttpRequest> otherHttpRequests, FString url,
	TMap<FString, FString> header, EHTTPWebComFileUpload DirectoryType, FString filePath, FString fileID, TMap<FString, FString> POSTData,
	FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	FhttpRequest Description = MakeDescription(EHTTPWebComRequestType::POST_UPLOAD, url, header);
	Description.POSTData = std::move(POSTData);
	Description.DirectoryType = DirectoryType;
	Description.filePath = std::move(filePath);
	Description.fileID = std::move(fileID);
	CreateRequest(std::move(otherHttpRequests), Description, optionalRequestID, httpRequests, requestID);
}

void UWebCommunicationBPLibrary::CreateHttpRequestFileUploadPUT(TArray<FhttpRequest> otherHttpRequests, FString url,
	TMap<FString, FString> header, EHTTPWebComFileUpload DirectoryType, FString filePath, FString fileID, EHTTPWebComFileUploadType uploadType,
	FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	// The upload type survives only as the request type; the other fields are the same for all
	// four ways of sending.
	FhttpRequest Description = MakeDescription(RequestTypeOfUpload(uploadType), url, header);
	Description.DirectoryType = DirectoryType;
	Description.filePath = std::move(filePath);
	Description.fileID = std::move(fileID);
	CreateRequest(std::move(otherHttpRequests), Description, optionalRequestID, httpRequests, requestID);
}

void UWebCommunicationBPLibrary::CreateHttpRequestGETDownload(TArray<FhttpRequest>& httpRequests, FString& requestID,
	TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header, EHTTPWebComFileDownloadResumeType ActionIfFileExists,
	EHTTPWebComFileUpload DirectoryType, FString filePathWithFileName, FString optionalRequestID)
{
	// The step of 0 has no effect, as the executor's GET branch never reads chunkSize.
	CreateDownload(EHTTPWebComRequestType::GET, 0, std::move(otherHttpRequests), url, header, ActionIfFileExists, DirectoryType,
		filePathWithFileName, optionalRequestID, httpRequests, requestID);
}

void UWebCommunicationBPLibrary::CreateHttpRequestGETLowRamDownload(TArray<FhttpRequest>& httpRequests, FString& requestID,
	TArray<FhttpRequest> otherHttpRequests, FString url, TMap<FString, FString> header, EHTTPWebComFileDownloadResumeType ActionIfFileExists,
	EHTTPWebComFileUpload DirectoryType, FString filePathWithFileName, int32 FileSizeStepsInBytes, FString optionalRequestID)
{
	// Widened to 64 bits because the executor adds the step to a 64-bit file offset. Also called
	// by CreateNextChunkRequest, with E_RESUME, so that the next range starts at the file's
	// current end.
	CreateDownload(EHTTPWebComRequestType::GETLowRamDownload, int64(FileSizeStepsInBytes), std::move(otherHttpRequests), url, header,
		ActionIfFileExists, DirectoryType, filePathWithFileName, optionalRequestID, httpRequests, requestID);
}

void UWebCommunicationBPLibrary::CreateHttpRequestGoogleDrive(TArray<FhttpRequest> otherHttpRequests, FString downloadID,
	FString optionalRequestID, int64 optionalFileSizeInByte, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	// Null only for an empty downloadID, in which case there is no object to mark.
	if (UWebCommunicationRequestCompleteObject* Object = CreateDirectDownloadServiceRequest(std::move(otherHttpRequests), downloadID,
			TEXT("/uc?id="), TEXT("&export=download"), optionalRequestID, httpRequests, requestID))
	{
		Object->expectedFileSize = optionalFileSizeInByte;
		// A step other than 0 makes the executor bind the share-link handlers and skip the Range
		// header.
		Object->shareLinkStep = 1;
		Object->shareService = EHTTPWebComShareService::E_DIRECT_DOWNLOAD;
	}
}

void UWebCommunicationBPLibrary::CreateHttpRequestGoogleDriveFileInfo(TArray<FhttpRequest> otherHttpRequests, FString downloadID,
	FString optionalRequestID, TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	if (UWebCommunicationRequestCompleteObject* Object = CreateDirectDownloadServiceRequest(std::move(otherHttpRequests), downloadID,
			TEXT("/file/d/"), TEXT("/view"), optionalRequestID, httpRequests, requestID))
	{
		// shareLinkStep is not set here, unlike in the download above; while it is 0 the executor
		// binds the ordinary transfer handlers.
		Object->shareService = EHTTPWebComShareService::E_FILE_INFO;
	}
}

void UWebCommunicationBPLibrary::CreateHttpRequestAnonfiles(TArray<FhttpRequest> otherHttpRequests, FString url, FString optionalRequestID,
	TArray<FhttpRequest>& httpRequests, FString& requestID)
{
	// The caller supplies the whole URL, so this one does pass the length check and can end in the
	// 400 event.
	if (UWebCommunicationRequestCompleteObject* Object = CreateRequest(std::move(otherHttpRequests),
			MakeDescription(EHTTPWebComRequestType::GET, url, TMap<FString, FString>()), optionalRequestID, httpRequests, requestID))
	{
		// Same routing as the download by id; shareService is what tells the two apart.
		Object->shareLinkStep = 1;
		Object->shareService = EHTTPWebComShareService::E_SHARE_PAGE;
	}
}
