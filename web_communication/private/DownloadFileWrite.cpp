#include "DownloadFileWrite.h"

#include "ContentRange.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFilemanager.h"
#include "Interfaces/IHttpResponse.h"
#include "Math/UnrealMathUtility.h"

#include <memory>
#include <optional>

namespace
{
	constexpr int32 PartialContentStatus = 206;

	// A whole answer needs no "Content-Range". One that carries a span anyway is taken
	// as whole only when the span covers the body from the resource's first byte to its
	// last; any other span says the body is a part.
	bool NamesOnlyAPart(const FString& ContentRange, int64 BodyLength, bool bCutShort)
	{
		const std::optional<FContentRangeSpan> Span = SpanOfContentRange(ContentRange);
		if (!Span)
		{
			return false;
		}
		const std::optional<int64> Total = TotalOfContentRange(ContentRange);
		// Past the first test the span ends before the total, so the total is at least 1.
		return !RangeContinuesFile(ContentRange, 0, BodyLength, bCutShort) || (Total && *Total - 1 != Span->Last);
	}

	EDownloadWrite PlanWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath, int64 BodyLength, bool bCutShort)
	{
		const int32 StatusCode = Response.GetResponseCode();
		const FString ContentRange = ContentRangeOf(Response);
		const int64 FileSize = FPlatformFileManager::Get().GetPlatformFile().FileSize(*FilePath);
		if (!ContentRange.IsEmpty())
		{
			const std::optional<int64> Total = TotalOfContentRange(ContentRange);
			if (Total && FileSize >= *Total)
			{
				// A file longer than the resource is not that resource.
				return FileSize > *Total && IsSuccessStatus(StatusCode) ? EDownloadWrite::Refused : EDownloadWrite::AlreadyComplete;
			}
		}
		if (!IsSuccessStatus(StatusCode))
		{
			return EDownloadWrite::NotWritten;
		}
		if (StatusCode == PartialContentStatus)
		{
			// A part is appended only where it belongs: right at the file's end.
			return RangeContinuesFile(ContentRange, FMath::Max<int64>(FileSize, 0), BodyLength, bCutShort) ? EDownloadWrite::Append
																										  : EDownloadWrite::Refused;
		}
		if (NamesOnlyAPart(ContentRange, BodyLength, bCutShort))
		{
			return EDownloadWrite::Refused;
		}
		const bool bResumed = Request && !Request->GetHeader(TEXT("Range")).IsEmpty();
		return bResumed ? EDownloadWrite::Replace : EDownloadWrite::Append;
	}
}

bool IsSuccessStatus(int32 StatusCode)
{
	return StatusCode >= 200 && StatusCode < 300;
}

EDownloadWrite PlanDownloadWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath)
{
	return PlanWrite(Request, Response, FilePath, Response.GetContent().Num(), false);
}

EDownloadWrite PlanCutShortDownloadWrite(const IHttpRequest* Request, const IHttpResponse& Response, const FString& FilePath, int64 KeptLength)
{
	return PlanWrite(Request, Response, FilePath, KeptLength, true);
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
