#pragma once

#include "ContentCompiler.h"

// The content files that the host's arguments name: a file as it is, a directory
// as the content files (*.bpt) in it, in name order. False, with one error per
// argument that names neither, when some cannot be found.
bool CollectContentFiles(const TArray<FString>& Arguments, TArray<FString>& OutFiles, TArray<FContentError>& OutErrors);

// Reads, parses and compiles one content file; its faults are added to OutErrors
// in line order.
bool LoadContentFile(const FString& File, FCompiledContent& OutContent, TArray<FContentError>& OutErrors);
