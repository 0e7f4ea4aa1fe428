/*
 * Splits saving a download into a decision and its execution: PlanDownloadWrite looks at the
 * answer and the file's size without touching the file, and WriteDownloadBytes then acts on the
 * plan.
 */
#include "DownloadFileWrite.h"

#include "ContentRange.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFilemanager.h"
#include "Interfaces/IHttpResponse.h"

#include <memory>
#include <optional>

namespace
{
	bool IsSuccessStatus(int32 StatusCode)
	{
		return StatusCode >= 200 && StatusCode < 300;
	}
}

EDownloadWrite PlanDownloadWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath)
{
	const FString ContentRange = ContentRangeOf(Response);
	if (!ContentRange.IsEmpty())
	{
		const std::optional<int64> Total = TotalOfContentRange(ContentRange);
		if (Total && FPlatformFileManager::Get().GetPlatformFile().FileSize(*FilePath) >= *Total)
		{
			return EDownloadWrite::AlreadyComplete;
		}
	}
	if (!IsSuccessStatus(Response.GetResponseCode()))
	{
		return EDownloadWrite::NotWritten;
	}
	const bool bResumed = Request && !Request->GetHeader(TEXT("Range")).IsEmpty();
	return bResumed && ContentRange.IsEmpty() ? EDownloadWrite::Replace : EDownloadWrite::Append;
}

bool WriteDownloadBytes(const FString& FilePath, const TArray<uint8>& Bytes, EDownloadWrite Plan)
{
	const bool bReplace = Plan == EDownloadWrite::Replace;
	// Returns before opening, so an empty body neither creates nor truncates the file.
	if (Bytes.IsEmpty() || (!bReplace && Plan != EDownloadWrite::Append))
	{
		return true;
	}
	std::unique_ptr<FArchive> Writer(IFileManager::Get().CreateFileWriter(*FilePath, bReplace ? FILEWRITE_None : FILEWRITE_Append));
	if (!Writer)
	{
		return false;
	}
	if (!bReplace)
	{
		Writer->Seek(Writer->TotalSize());
	}
	Writer->Serialize(const_cast<uint8*>(Bytes.GetData()), Bytes.Num());
	// Close also reports errors from the write above.
	return Writer->Close();
}
