#pragma once

#include "ContentCompiler.h"

#include <vector>

class UContentObject;

// Runs compiled content on the game thread, one file after another: each file's
// object is made and its graph started when the file before it has finished (its
// graph has run to the end and waits for nothing). When the last one has finished,
// or a script error stops the run, the runner asks the engine to exit.
class FContentRunner
{
public:
	explicit FContentRunner(std::vector<FCompiledContent> InContent);
	~FContentRunner();
	FContentRunner(const FContentRunner&) = delete;
	FContentRunner& operator=(const FContentRunner&) = delete;

	// Once per frame, after the engine's tick.
	void Tick(float DeltaSeconds);
	bool HasFailed() const { return bFailed; }

private:
	void StartNext();
	void OnScriptError(const FContentError& Error);

	std::vector<FCompiledContent> Content;
	size_t NextContent = 0;
	UContentObject* Current = nullptr;
	bool bFailed = false;
};
