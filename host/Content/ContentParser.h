#pragma once

#include "ContentDiagnostics.h"
#include "ContentSyntax.h"

// Reads the text of a content file (File names it in messages). False, with the
// first fault in OutError, when a line is malformed or the blocks do not match.
bool ParseContentScript(const FString& File, const FString& Text, FContentScript& OutScript, FContentError& OutError);
