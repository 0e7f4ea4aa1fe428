#pragma once

#include "CoreMinimal.h"

// Adds the built-in table of file extensions (without the dot) to MIME types: 491
// extensions, 364 types. Keys compare without regard to case, as in every
// FString-keyed map; values keep their case, including the few that begin with "#".
void AddBuiltInMimeTypes(TMap<FString, FString>& MimeTypes);
