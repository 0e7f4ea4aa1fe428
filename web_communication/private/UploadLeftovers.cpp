// Finding and removing the closing boundary that a streamed multipart upload left at the
// end of its file when its restore never ran (the process ended first). Only the last
// 56 bytes of the file are read.
#include "HAL/FileManager.h"
#include "Math/UnrealMathUtility.h"
#include "RunningRequests.h"
#include "TruncateUploadedFileThread.h"
#include "UploadBoundary.h"
#include "WebComFilePaths.h"
#include "WebCommunicationBPLibrary.h"

#include <algorithm>
#include <string_view>

namespace
{
	// The delimiter line of a one-digit size with its line end ("------", the prefix, one
	// digit, "--", CR LF), and room for sizes of up to 20 characters, sign included.
	constexpr int64 ShortestWindow = 37;
	constexpr int64 LongestWindow = ShortestWindow + 19;

	// The shortest window at the end of the file that starts with six dashes; empty when
	// there is none or the file cannot be read.
	TArray<uint8> FindDelimiterWindow(const FString& Path)
	{
		TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*Path));
		if (!Reader)
		{
			return {};
		}
		const int64 Size = Reader->TotalSize();
		if (Size < ShortestWindow)
		{
			return {};
		}
		// One read covers every window: each is a tail of the longest one.
		const int32 Count = int32(FMath::Min(Size, LongestWindow));
		TArray<uint8> End;
		End.AddUninitialized(Count);
		Reader->Seek(Size - Count);
		Reader->Serialize(End.GetData(), Count);
		if (!Reader->Close())
		{
			return {};
		}
		for (int32 Length = int32(ShortestWindow); Length <= Count; ++Length)
		{
			const uint8* Window = End.GetData() + Count - Length;
			if (std::all_of(Window, Window + 6, [](uint8 Byte) { return Byte == '-'; }))
			{
				return TArray<uint8>(Window, Length);
			}
		}
		return {};
	}

	// The number in "------" + prefix + number + "--" (letters compared without case),
	// after trailing white space is dropped; false when the text has another form.
	bool ParseDelimiterLine(const TArray<uint8>& Window, int64& OutNumber)
	{
		const uint8* const Zero = std::find(Window.begin(), Window.end(), uint8(0));
		FString Text = FString::FromUtf8(std::string_view(reinterpret_cast<const char*>(Window.GetData()), size_t(Zero - Window.begin())))
						   .TrimEnd();
		if (!Text.StartsWith(DelimiterLine(UploadBoundaryPrefix)) || !Text.EndsWith(TEXT("--")))
		{
			return false;
		}
		Text.RemoveFromStart(DelimiterLine(UploadBoundaryPrefix));
		Text.RemoveFromEnd(TEXT("--"));
		if (Text.IsEmpty() || !Text.IsNumeric())
		{
			return false;
		}
		OutNumber = FCString::Atoi64(*Text);
		return true;
	}
}

void UWebCommunicationBPLibrary::searchUploadLeftovers(EHTTPWebComFileUpload DirectoryType, FString filePath, bool& foundLeftovers,
	int64& originalFileSize)
{
	foundLeftovers = false;
	originalFileSize = 0;
	const TArray<uint8> Window = FindDelimiterWindow(ResolveFilePath(DirectoryType, filePath));
	if (!Window.IsEmpty() && ParseDelimiterLine(Window, originalFileSize))
	{
		foundLeftovers = originalFileSize >= 1;
	}
}

bool UWebCommunicationBPLibrary::repairFileAfterUpload(EHTTPWebComFileUpload DirectoryType, FString filePath)
{
	bool bFound = false;
	int64 OriginalFileSize = 0;
	searchUploadLeftovers(DirectoryType, filePath, bFound, OriginalFileSize);
	const FString Path = ResolveFilePath(DirectoryType, filePath);
	// A file that a streamed upload is still sending, or whose restore is still to come,
	// is busy: cutting its boundary would cut the body under the transfer, and the restore
	// worker puts the file right itself. Elsewhere the cut is made only where the boundary
	// for that size begins, so a delimiter line whose number does not match its place
	// never cuts into the file's own bytes.
	const bool bBusy = IsFileBeingStreamed(Path) || IsUploadRestorePending(Path);
	return bFound && !bBusy && CutClosingBoundary(Path, OriginalFileSize);
}
