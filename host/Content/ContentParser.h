#pragma once

#include "ContentDiagnostics.h"
#include "ContentSyntax.h"

// Bounds of nesting, which reading (and compiling) recurses through: blocks inside
// each other (a function's body is one, each if and while inside it another).
inline constexpr int32 MaxContentBlockDepth = 64;

// Reads the text of a content file (File names it in messages). False, with the
// faults added to OutErrors in line order, when lines are malformed or the blocks
// do not match; a faulty line is left out and the lines after it are read on.
bool ParseContentScript(const FString& File, const FString& Text, FContentScript& OutScript, TArray<FContentError>& OutErrors);
