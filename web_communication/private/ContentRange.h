#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpResponse.h"

#include <optional>

// The "Content-Range" header of ranged answers: "bytes first-last/total", or
// "bytes */total" when the asked range lies past the end.

// The header's value: "Content-Range", or "content-range" when that is empty.
FString ContentRangeOf(const IHttpResponse& Response);

// The resource's total length: the text after the first "/" (the whole value without
// one) read as a leading decimal number. Empty when that is no number ("*": the server
// does not know).
std::optional<int64> TotalOfContentRange(const FString& ContentRange);

// The bytes an answer says it carries, both ends inclusive.
struct FContentRangeSpan
{
	int64 First = 0;
	int64 Last = 0;
};

// Empty unless the value has the form "bytes first-last/..." with first <= last.
std::optional<FContentRangeSpan> SpanOfContentRange(const FString& ContentRange);

// Whether the answer continues a file of FileSize bytes: its span starts right at the
// file's end, ends before the total (when the total is known) and is exactly as long
// as the BodyLength bytes received, or at least as long when the transfer was cut
// short (a cancel keeps what arrived of the span so far).
bool RangeContinuesFile(const FString& ContentRange, int64 FileSize, int64 BodyLength, bool bCutShort = false);
