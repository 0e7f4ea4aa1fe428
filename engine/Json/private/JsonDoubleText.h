#pragma once

#include "CoreMinimal.h"

namespace JsonDoubleText
{
	// The longest text WriteSeventeenDigits writes.
	inline constexpr int32 MaxLength = 32;

	// Writes Value exactly as the C library's printf prints it with "%.17g" (inf
	// and nan included) and returns the number of characters written.
	int32 WriteSeventeenDigits(double Value, TCHAR* Out);
}
