#pragma once

#include "CoreMinimal.h"

// The body's text lines: the pieces between CR LF pairs, empty ones dropped, each decoded
// from UTF-8. Bare line feeds and carriage returns stay in the text. A large body's lines
// are decoded on several threads.
TArray<FString> TextLinesOf(const TArray<uint8>& Body);
