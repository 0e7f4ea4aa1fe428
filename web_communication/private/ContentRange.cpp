/*
 * Takes Content-Range values apart and decides whether a ranged answer continues a file of a given
 * size. The span and the total are parsed separately, so an unknown total does not spoil a valid
 * span. Text that does not parse gives an empty optional.
 */
#include "ContentRange.h"

#include "DecimalText.h"
#include "Misc/Char.h"

namespace
{
	bool IsDigits(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!FChar::IsDigit(Text[Index]))
			{
				return false;
			}
		}
		return !Text.IsEmpty();
	}
}

FString ContentRangeOf(const IHttpResponse& Response)
{
	const FString Value = Response.GetHeader(TEXT("Content-Range"));
	return Value.IsEmpty() ? Response.GetHeader(TEXT("content-range")) : Value;
}

std::optional<int64> TotalOfContentRange(const FString& ContentRange)
{
	FString Total = ContentRange;
	ContentRange.Split(TEXT("/"), nullptr, &Total);
	return ReadLeadingInt64(Total);
}

std::optional<FContentRangeSpan> SpanOfContentRange(const FString& ContentRange)
{
	FString Span = ContentRange.TrimStart();
	if (!Span.RemoveFromStart(TEXT("bytes ")))
	{
		return std::nullopt;
	}
	FString FirstText;
	FString Rest;
	FString LastText;
	if (!Span.Split(TEXT("-"), &FirstText, &Rest) || !Rest.Split(TEXT("/"), &LastText, nullptr))
	{
		return std::nullopt;
	}
	// Only plain digits on both sides: a sign or blank inside the span is no range.
	if (!IsDigits(FirstText) || !IsDigits(LastText))
	{
		return std::nullopt;
	}
	const std::optional<int64> First = ReadLeadingInt64(FirstText);
	const std::optional<int64> Last = ReadLeadingInt64(LastText);
	if (!First || !Last || *First > *Last)
	{
		return std::nullopt;
	}
	return FContentRangeSpan{*First, *Last};
}

bool RangeContinuesFile(const FString& ContentRange, int64 FileSize, int64 BodyLength, bool bCutShort)
{
	const std::optional<FContentRangeSpan> Span = SpanOfContentRange(ContentRange);
	if (!Span || Span->First != FileSize)
	{
		return false;
	}
	const std::optional<int64> Total = TotalOfContentRange(ContentRange);
	// Both ends are inclusive; compared without adding one, which a span ending at the
	// largest number would overflow.
	const int64 SpanLastIndex = Span->Last - Span->First;
	// For a file of 100 bytes and "bytes 100-199/1000" the index is 99: a complete body must hold
	// exactly 100 bytes, a cut one may hold fewer, even none.
	const bool bLengthFits = bCutShort ? BodyLength - 1 <= SpanLastIndex : BodyLength - 1 == SpanLastIndex;
	return bLengthFits && (!Total || Span->Last < *Total);
}
