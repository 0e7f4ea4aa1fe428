#pragma once

#include "CoreMinimal.h"

// Pieces of the executor with plain interfaces, so they are checked directly too.

// The form body of a POST: key "=" value for every entry in the map's order, joined
// with "&". Neither keys nor values are encoded; an empty map gives an empty body.
FString buildFormBody(const TMap<FString, FString>& POSTData);

// The "Range" of a plain GET that resumes a download at RangeStart: to the end.
FString ResumeRangeValue(int64 RangeStart);

// The "Range" of one request of a ranged download: the one-byte size probe while the
// total is not known, else the next chunk (both ends inclusive, so ChunkSize + 1 bytes),
// or the rest of the resource when the chunk would reach past its end.
FString ChunkRangeValue(int64 RangeStart, int64 ChunkSize, int64 TotalFileSize);
