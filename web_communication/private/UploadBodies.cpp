// The upload builder: turns an upload description into a configured engine request.
//
// Three body forms:
// - in memory (PUT, POST_UPLOAD): a whole multipart/form-data body with the file's part
//   and, for POST_UPLOAD, one part per form field;
// - streamed multipart (PUT_STREAM_MP, PUT_STREAM_COPY on a fresh copy): the file is
//   never read here. Its closing boundary is appended to it on disk; the body is the
//   part's head from memory followed by the file streamed from disk, framed by one
//   honest Content-Length. The restore worker takes the boundary off again once the
//   request has finished;
// - raw stream (PUT_STREAM_BLANK): the file alone, described by four headers.
#include "DecimalText.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFile.h"
#include "HAL/PlatformFilemanager.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "TruncateUploadedFileThread.h"
#include "UploadBoundary.h"
#include "WebComFilePaths.h"
#include "WebCommunicationBPLibrary.h"
#include "WebCommunicationRequestCompleteObject.h"

namespace
{
	const TCHAR* const CRLF = TEXT("\r\n");

	// The file an upload sends, as its parts and headers name it.
	struct FUploadFile
	{
		// Resolved, absolute.
		FString Path;
		// The last path component, with its extension.
		FString FileName;
		// Without the dot; empty when the name has none.
		FString Extension;
		FString Mime;
	};

	// Names travel inside header lines (a part's Content-Disposition, the raw stream's
	// headers): a CR, LF or NUL in one would let the name end the line and add headers of
	// its own.
	bool IsSafeInHeaderLine(const FString& Text)
	{
		for (const TCHAR Char : Text.View())
		{
			if (Char == TEXT('\r') || Char == TEXT('\n') || Char == TEXT('\0'))
			{
				return false;
			}
		}
		return true;
	}

	bool AreFormKeysSafe(const TMap<FString, FString>& POSTData)
	{
		for (const TPair<FString, FString>& Field : POSTData)
		{
			if (!IsSafeInHeaderLine(Field.Key))
			{
				return false;
			}
		}
		return true;
	}

	// A quoted parameter of Content-Disposition. A double quote inside would end it early;
	// it goes as %22, as browsers send it.
	FString QuotedParameter(const FString& Text)
	{
		return TEXT("\"") + Text.Replace(TEXT("\""), TEXT("%22"), ESearchCase::CaseSensitive) + TEXT("\"");
	}

	FString MultipartContentType(const FString& Boundary)
	{
		return TEXT("multipart/form-data; boundary=----") + Boundary;
	}

	// Everything in front of the file's bytes: the first delimiter line, then the file
	// part's head, closed by an empty line.
	FString BodyInFrontOfFile(const FString& Boundary, const FString& fileID, const FUploadFile& File)
	{
		return DelimiterLine(Boundary) + CRLF + TEXT("Content-Disposition: form-data; name=") + QuotedParameter(fileID)
			+ TEXT("; filename=") + QuotedParameter(File.FileName) + CRLF + TEXT("Content-Type: ") + File.Mime + CRLF + CRLF;
	}

	// One part per form field, in the map's order; each begins with the line end that
	// closes the part before it.
	FString FormFieldParts(const FString& Boundary, const TMap<FString, FString>& POSTData)
	{
		FString Parts;
		for (const TPair<FString, FString>& Field : POSTData)
		{
			Parts += CRLF + DelimiterLine(Boundary) + CRLF + TEXT("Content-Disposition: form-data; name=") + QuotedParameter(Field.Key) + CRLF
				+ CRLF + Field.Value;
		}
		return Parts;
	}

	// PUT and POST_UPLOAD. The file is read straight into its place in the body, so it is
	// held once, not twice.
	bool SetInMemoryBody(IHttpRequest& Request, const FhttpRequest& Description, const FUploadFile& File, bool bWithFormFields)
	{
		// The low 32 bits of the clock, read as signed: the number may be negative.
		const FString Boundary = MakeUploadBoundary(int32(uint32(uint64(FDateTime::Now().GetTicks()))));
		Request.SetHeader(TEXT("Content-Type"), MultipartContentType(Boundary));
		const TArray<uint8> Head = stringToUtf8Bytes(BodyInFrontOfFile(Boundary, Description.fileID, File));
		const FString FormFields = bWithFormFields ? FormFieldParts(Boundary, Description.POSTData) : FString();
		const TArray<uint8> Rest = stringToUtf8Bytes(FormFields + ClosingBoundary(Boundary));

		TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*File.Path));
		if (!Reader)
		{
			return false;
		}
		const int64 FileSize = Reader->TotalSize();
		// Engine arrays count in int32: a body that would not fit is refused, never wrapped.
		if (FileSize < 0 || FileSize > int64(MAX_int32) - Head.Num() - Rest.Num())
		{
			return false;
		}
		TArray<uint8> Body;
		Body.Reserve(int32(Head.Num() + FileSize + Rest.Num()));
		Body.Append(Head);
		const int32 FileStart = Body.AddUninitialized(int32(FileSize));
		Reader->Serialize(Body.GetData() + FileStart, FileSize);
		if (!Reader->Close())
		{
			return false;
		}
		Body.Append(Rest);
		Request.SetHeader(TEXT("Content-Length"), int64ToString(Body.Num()));
		Request.SetContent(Body);
		return true;
	}

	// Undoes an append that did not go through whole: no restore would ever be queued for it.
	void CutBack(const FString& Path, int64 Size)
	{
		TUniquePtr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenWrite(*Path, true, true));
		if (Handle)
		{
			Handle->Truncate(Size);
		}
	}

	// PUT_STREAM_MP, and PUT_STREAM_COPY with StreamedPath the copy. The parts name the
	// source file. The server receives the same bytes as for an in-memory body without
	// form fields, while the file's own bytes are read only by the transfer.
	bool SetStreamedMultipartBody(IHttpRequest& Request, FhttpRequest& Description, const FString& StreamedPath, const FUploadFile& File)
	{
		// Without a callback object no completion would queue the restore. A file that
		// still waits for the restore of an earlier upload would be cut under this one.
		if (!Description.requestObject || IsUploadRestorePending(StreamedPath))
		{
			return false;
		}
		TUniquePtr<FArchive> Writer(IFileManager::Get().CreateFileWriter(*StreamedPath, FILEWRITE_Append));
		if (!Writer)
		{
			return false;
		}
		const int64 originalFileSize = Writer->TotalSize();
		if (originalFileSize <= 0)
		{
			// An empty file: nothing is appended.
			return false;
		}
		const FString Boundary = MakeUploadBoundary(originalFileSize);
		TArray<uint8> Tail = stringToUtf8Bytes(ClosingBoundary(Boundary));
		Writer->Serialize(Tail.GetData(), Tail.Num());
		if (!Writer->Close())
		{
			CutBack(StreamedPath, originalFileSize);
			return false;
		}

		// The completion handler finds the streamed file and its size in the callback
		// object's copy of the description.
		Description.filePath = StreamedPath;
		Description.originalFileSize = originalFileSize;
		FhttpRequest& Recorded = Description.requestObject->request;
		Recorded = Description;
		Recorded.requestObject = nullptr;

		Request.SetHeader(TEXT("Content-Type"), MultipartContentType(Boundary));
		// The head goes in the body, in front of the file; the transfer sends this same
		// length, counted over the head and the file with its appended tail.
		const TArray<uint8> Head = stringToUtf8Bytes(BodyInFrontOfFile(Boundary, Description.fileID, File));
		Request.SetHeader(TEXT("Content-Length"), int64ToString(Head.Num() + originalFileSize + Tail.Num()));
		Request.SetContentAsStreamedFileWithPrefix(Head, StreamedPath);
		return true;
	}

	// PUT_STREAM_COPY: a fresh copy beside the source, named after it, which the restore
	// worker deletes once the upload has finished. The source file is never changed.
	bool SetCopyStreamBody(IHttpRequest& Request, FhttpRequest& Description, const FUploadFile& File)
	{
		const FString CopyName = FPaths::GetBaseFilename(File.Path) + UploadCopyMarker + FGuid::NewGuid().ToString(EGuidFormats::Digits)
			+ TEXT(".") + File.Extension;
		// Only the last path component is renamed: a directory whose name contains the
		// file's name stays as it is.
		const FString CopyPath = File.Path.LeftChop(File.FileName.Len()) + CopyName;
		if (!FPlatformFileManager::Get().GetPlatformFile().CopyFile(*CopyPath, *File.Path))
		{
			return false;
		}
		// A copy refused from here on (an empty one) stays on disk.
		return SetStreamedMultipartBody(Request, Description, CopyPath, File);
	}

	// PUT_STREAM_BLANK: the file is the whole body; no Content-Type is set here.
	bool SetRawStreamBody(IHttpRequest& Request, const FhttpRequest& Description, const FUploadFile& File)
	{
		Request.SetHeader(TEXT("fileid"), Description.fileID);
		Request.SetHeader(TEXT("filename"), File.FileName);
		Request.SetHeader(TEXT("fileformat"), File.Extension);
		Request.SetHeader(TEXT("mimetype"), File.Mime);
		Request.SetContentAsStreamedFile(File.Path);
		return true;
	}

	bool IsUploadType(EHTTPWebComRequestType RequestType)
	{
		switch (RequestType)
		{
		case EHTTPWebComRequestType::PUT:
		case EHTTPWebComRequestType::PUT_STREAM_MP:
		case EHTTPWebComRequestType::PUT_STREAM_BLANK:
		case EHTTPWebComRequestType::PUT_STREAM_COPY:
		case EHTTPWebComRequestType::POST_UPLOAD:
			return true;
		default:
			return false;
		}
	}
}

bool UWebCommunicationBPLibrary::BuildUploadRequest(FhttpRequest& description, const TSharedRef<IHttpRequest>& request)
{
	const EHTTPWebComRequestType RequestType = description.requestType;
	if (!IsUploadType(RequestType))
	{
		return false;
	}
	FUploadFile File;
	File.Path = ResolveFilePath(description.DirectoryType, description.filePath);
	if (!FPaths::FileExists(File.Path))
	{
		return false;
	}
	File.FileName = FPaths::GetCleanFilename(File.Path);
	File.Extension = FPaths::GetExtension(File.FileName);
	File.Mime = LookupMimeType(File.Extension);
	const bool bWithFormFields = RequestType == EHTTPWebComRequestType::POST_UPLOAD;
	// Refused before anything is read, copied or appended.
	if (!IsSafeInHeaderLine(description.fileID) || !IsSafeInHeaderLine(File.FileName) || (bWithFormFields && !AreFormKeysSafe(description.POSTData)))
	{
		return false;
	}

	IHttpRequest& Request = *request;
	Request.SetVerb(bWithFormFields ? TEXT("POST") : TEXT("PUT"));
	Request.SetURL(description.url);
	switch (RequestType)
	{
	case EHTTPWebComRequestType::PUT_STREAM_MP:
		return SetStreamedMultipartBody(Request, description, File.Path, File);
	case EHTTPWebComRequestType::PUT_STREAM_COPY:
		return SetCopyStreamBody(Request, description, File);
	case EHTTPWebComRequestType::PUT_STREAM_BLANK:
		return SetRawStreamBody(Request, description, File);
	default:
		return SetInMemoryBody(Request, description, File, bWithFormFields);
	}
}
