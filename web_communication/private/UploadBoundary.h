#pragma once

#include "CoreMinimal.h"

// The texts that frame this module's multipart uploads, and the closing boundary that a
// streamed multipart upload leaves at the end of its file until it is restored.
//
// A boundary B is UploadBoundaryPrefix followed by a decimal number. The Content-Type
// names "----" + B, so every delimiter line in a body is "------" + B.

extern const TCHAR* const UploadBoundaryPrefix;

// In the name of every copy that PUT_STREAM_COPY makes, between the source's base name
// and a new GUID: the restore worker deletes no file without it.
extern const TCHAR* const UploadCopyMarker;

// UploadBoundaryPrefix followed by Number in decimal (a leading "-" when negative).
FString MakeUploadBoundary(int64 Number);
// "------" + Boundary.
FString DelimiterLine(const FString& Boundary);
// CR LF, the delimiter line, "--", CR LF: the end of every multipart body, and what a
// streamed multipart upload appends to its file.
FString ClosingBoundary(const FString& Boundary);

// The UTF-8 encoding of Text, without a terminating zero.
TArray<uint8> stringToUtf8Bytes(const FString& Text);

// Cuts the file at Path back to OriginalFileSize, but only when the bytes at that offset
// begin with the closing boundary of an upload of that size (letters compared without
// case): a file that was rewritten meanwhile is left alone. True when it was cut.
bool CutClosingBoundary(const FString& Path, int64 OriginalFileSize);
