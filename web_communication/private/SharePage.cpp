#include "SharePage.h"

#include "DecimalText.h"

#include <cmath>

namespace
{
	constexpr float BytesPerMegabyte = 1048576.0f;
	constexpr float BytesPerGigabyte = 1073741824.0f;
	// 2^63, the first value past the 64-bit range, exact in single precision.
	constexpr float Int64Limit = 9223372036854775808.0f;

	// Splits Source at the first Separator (ignoring case) into Left and Right; when it
	// is missing both keep what they held. Source is copied first, so it may be one of them.
	void SplitInto(FString Source, const TCHAR* Separator, FString& Left, FString& Right)
	{
		Source.Split(Separator, &Left, &Right);
	}
}

FString ShareLinkOfSharePage(const FString& PageLine)
{
	FString Left;
	FString Right;
	SplitInto(PageLine, TEXT("id=\"download-url\""), Left, Right);
	SplitInto(Right, TEXT("</a>"), Left, Right);
	FString BeforeHref;
	FString AfterHref;
	SplitInto(Left, TEXT("href="), BeforeHref, AfterHref);
	FString Href;
	FString Rest;
	SplitInto(AfterHref, TEXT("><"), Href, Rest);
	return Href.Replace(TEXT("\""), TEXT(""));
}

FString ConfirmedLinkOfDirectDownloadPage(const FString& PageLine, const FString& Url)
{
	FString Left;
	FString Right;
	SplitInto(PageLine, TEXT(";confirm="), Left, Right);
	// Without an "&" after the token, Left still holds the text before ";confirm=".
	SplitInto(Right, TEXT("&"), Left, Right);
	return Url + TEXT("&confirm=") + Left;
}

int64 SizeHintOfDirectDownloadPage(const FString& PageLine)
{
	FString Left;
	FString Right;
	SplitInto(PageLine, TEXT("uc-name-size"), Left, Right);
	SplitInto(Right, TEXT("</span>"), Left, Right);
	FString BeforeName;
	FString Size;
	Left.Split(TEXT("</a>"), &BeforeName, &Size, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	Size = Size.Replace(TEXT("("), TEXT("")).Replace(TEXT(")"), TEXT("")).Replace(TEXT(" "), TEXT("")).Replace(TEXT(","), TEXT("."));
	float Factor = BytesPerGigabyte;
	if (Size.Contains(TEXT("M")))
	{
		Size = Size.Replace(TEXT("M"), TEXT(""));
		Factor = BytesPerMegabyte;
	}
	else
	{
		Size = Size.Replace(TEXT("G"), TEXT(""));
	}
	const float Bytes = float(ReadLeadingDouble(Size)) * Factor;
	// NaN, an infinity or a size past the 64-bit range is no hint at all.
	if (!std::isfinite(Bytes) || Bytes >= Int64Limit || Bytes < -Int64Limit)
	{
		return 0;
	}
	return int64(Bytes);
}

bool IsFollowableLink(const FString& Link)
{
	return Link.StartsWith(TEXT("http://")) || Link.StartsWith(TEXT("https://"));
}
