/*
 * Builds the text that closes a multipart upload and takes it off the end of a file again. The
 * original file size serves twice, as the number inside the boundary and as the offset where the
 * closing text must begin, so a file is cut only when both agree.
 */
#include "UploadBoundary.h"

#include "DecimalText.h"
#include "HAL/PlatformFile.h"
#include "HAL/PlatformFilemanager.h"
#include "Misc/Char.h"

const TCHAR* const UploadBoundaryPrefix = TEXT("UE4WebCommunicationPlugin_");
const TCHAR* const UploadCopyMarker = TEXT("_UEUploadCopy_");

FString MakeUploadBoundary(int64 Number)
{
	return UploadBoundaryPrefix + int64ToString(Number);
}

FString DelimiterLine(const FString& Boundary)
{
	return TEXT("------") + Boundary;
}

FString ClosingBoundary(const FString& Boundary)
{
	return TEXT("\r\n") + DelimiterLine(Boundary) + TEXT("--\r\n");
}

TArray<uint8> stringToUtf8Bytes(const FString& Text)
{
	const std::string Utf8 = Text.ToUtf8();
	return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), int32(Utf8.size()));
}

namespace
{
	bool HoldsClosingBoundaryAt(IFileHandle& File, int64 OriginalFileSize)
	{
		// A size of 1000 gives a closing text of 42 bytes, so the file must hold at least 1042
		// bytes before anything is read at offset 1000.
		const TArray<uint8> Expected = stringToUtf8Bytes(ClosingBoundary(MakeUploadBoundary(OriginalFileSize)));
		if (File.Size() < OriginalFileSize + Expected.Num() || !File.Seek(OriginalFileSize))
		{
			return false;
		}
		TArray<uint8> Found;
		Found.AddUninitialized(Expected.Num());
		if (!File.Read(Found.GetData(), Found.Num()))
		{
			return false;
		}
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			if (FChar::ToLower(TCHAR(Found[Index])) != FChar::ToLower(TCHAR(Expected[Index])))
			{
				return false;
			}
		}
		return true;
	}
}

bool CutClosingBoundary(const FString& Path, int64 OriginalFileSize)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	// Opening for writing would create a file that is gone (-1) or cut nothing useful.
	if (OriginalFileSize < 1 || PlatformFile.FileSize(*Path) < OriginalFileSize)
	{
		return false;
	}
	// Append mode keeps the existing content on opening, and read access is needed because the
	// same handle first compares the bytes and then truncates.
	TUniquePtr<IFileHandle> File(PlatformFile.OpenWrite(*Path, true, true));
	if (!File || !HoldsClosingBoundaryAt(*File, OriginalFileSize))
	{
		return false;
	}
	const bool bCut = File->Truncate(OriginalFileSize);
	File->Flush();
	return bCut;
}
