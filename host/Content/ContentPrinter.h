#pragma once

#include "ContentSyntax.h"

// Writes a parsed content file back as text that reads back to the same parse:
// structs first, then functions, then the graph's statements, indented by block.
// Lines move (comments and blank lines are gone), nothing else does.
FString PrintContentScript(const FContentScript& Script);
