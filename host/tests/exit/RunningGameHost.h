#pragma once

// The GameHost executable running beside the test, which reads its output as it comes
// and can send it signals, as a player at a terminal would press Ctrl-C.

#include "../GameHostProcess.h"

#include <string>
#include <sys/types.h>
#include <vector>

class FRunningGameHost
{
public:
	explicit FRunningGameHost(const std::vector<std::string>& Arguments);
	// Kills the process if it still runs.
	~FRunningGameHost();
	FRunningGameHost(const FRunningGameHost&) = delete;
	FRunningGameHost& operator=(const FRunningGameHost&) = delete;

	// Reads output until a line holding Text has come; false when the output ends or
	// the time runs out first.
	bool WaitForLine(const std::string& Text, double TimeoutSeconds = 30.0);
	void Signal(int Number);
	// Reads the rest of the output and waits for the process to end.
	FHostRun Finish();

private:
	// Reads what is there within TimeoutSeconds; false once the output has ended.
	bool ReadSome(double TimeoutSeconds);

	pid_t Pid = -1;
	int Output = -1;
	FHostRun Run;
	size_t Scanned = 0;
};
