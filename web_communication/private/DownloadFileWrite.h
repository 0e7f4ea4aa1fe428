#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

// How the body of an answer to a download into a file goes into that file. Only a
// successful (2xx) answer is ever written: an error page appended to a partial
// download would spoil it and every later resume.
enum class EDownloadWrite : uint8
{
	// The file already holds the whole resource that "Content-Range" names.
	AlreadyComplete,
	// Not a 2xx answer: the file is left as it is.
	NotWritten,
	// A successful answer that cannot go into the file: a partial answer that is not
	// the range at the file's end, a whole answer whose "Content-Range" names only a
	// part, or a total smaller than the file. Nothing is written, and the download has
	// failed: reporting it as done would hand the caller a corrupt file.
	Refused,
	// The body continues the file (a ranged answer, or an answer to a request that
	// resumed nothing).
	Append,
	// The server ignored the "Range" the request sent and answered with the whole
	// resource: it replaces what the file held.
	Replace,
};

// A 2xx status: the only answers whose bodies are the resource's bytes.
bool IsSuccessStatus(int32 StatusCode);

// Decides by the answer, the "Range" the request sent and the file's current size,
// for the answer's whole body.
EDownloadWrite PlanDownloadWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath);

// The same for the first KeptLength bytes of a body that a cancel cut short.
EDownloadWrite PlanCutShortDownloadWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath, int64 KeptLength);

// Carries out a plan: Append and Replace write Bytes, the others write nothing. False
// when the file could not be opened or written, so the caller can keep the bytes.
bool WriteDownloadBytes(const FString& FilePath, const TArray<uint8>& Bytes, EDownloadWrite Plan);
