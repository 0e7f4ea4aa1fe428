#pragma once

#include "CoreMinimal.h"

struct FPlatformHttp
{
	// The text's UTF-8 bytes with letters, digits and "-", "_", ".", "~" kept and every
	// other byte written as "%" and two upper-case hexadecimal digits.
	static FString UrlEncode(const FString& UnencodedString);
};
