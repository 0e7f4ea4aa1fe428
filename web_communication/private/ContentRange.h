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
