#pragma once

#include "CoreMinimal.h"

// A fault in a content file: where it is and what is wrong, in the form compilers
// use ("file:line: message"), so editors can jump to it.
struct FContentError
{
	FString File;
	// 1-based; 0 when the fault concerns the file as a whole (it cannot be read).
	int32 Line = 0;
	FString Message;

	FString ToString() const
	{
		return Line > 0 ? FString::Printf(TEXT("%s:%d: %s"), *File, Line, *Message) : FString::Printf(TEXT("%s: %s"), *File, *Message);
	}
};

// A file reports at most this many faults; a last line says how many more it has.
inline constexpr int32 MaxContentErrorsPerFile = 20;

// Adds the faults of one file to Out, sorted by line (stable), at most
// MaxContentErrorsPerFile of them.
void AppendInLineOrder(TArray<FContentError> FileErrors, TArray<FContentError>& Out);
