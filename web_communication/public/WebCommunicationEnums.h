#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// The Blueprint enums of the web communication module. Their values are stored in
// Blueprint assets, so they never change.

// What the executor does with a request description.
UENUM(BlueprintType)
enum class EHTTPWebComRequestType : uint8
{
	GET = 0,
	GETLowRamDownload = 1,
	PUT = 2,
	PUT_STREAM_MP = 3,
	PUT_STREAM_BLANK = 4,
	PUT_STREAM_COPY = 5,
	POST = 6,
	POST_UPLOAD = 7,
	INDIVIDUAL = 8,
};

// How CreateHttpRequestFileUploadPUT sends its file.
UENUM(BlueprintType)
enum class EHTTPWebComFileUploadType : uint8
{
	PUT = 0,
	PUT_STREAM_BLANK = 1,
	PUT_STREAM_COPY = 2,
	PUT_STREAM_MP = 3,
};

// The base of a path given to the web library: the project directory (E_gd) or the
// path as given (E_ad).
UENUM(BlueprintType)
enum class EHTTPWebComFileUpload : uint8
{
	E_gd = 0,
	E_ad = 1,
};

// The same choice for the file library.
UENUM(BlueprintType)
enum class EFileFunctionsWebComDirectoryType : uint8
{
	E_gd = 0,
	E_ad = 1,
};

// What byteDataToFile does with an existing file.
UENUM(BlueprintType)
enum class EHTTPWebComFileBytesToFileActionType : uint8
{
	E_OVERWRITE = 0,
	E_NOT_OVERWRITE = 1,
};

// What a download does with a file that is already there.
UENUM(BlueprintType)
enum class EHTTPWebComFileDownloadResumeType : uint8
{
	E_OVERWRITE = 0,
	E_NOT_OVERWRITE = 1,
	E_RESUME = 2,
};

// Which file-hosting flow a callback object serves. Internal: not reflected.
enum class EHTTPWebComShareService : uint8
{
	// The direct-download service; also every request outside the file-hosting flows.
	E_DIRECT_DOWNLOAD = 0,
	// The direct-download service's file-information page.
	E_FILE_INFO = 1,
	// The share-page service.
	E_SHARE_PAGE = 2,
};
