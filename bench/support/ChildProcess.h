#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts Arguments[0] (a path, or a name found on the PATH), its standard output into
// OutputFile when one is named; the process id, or -1 when it could not start.
pid_t StartProcess(std::vector<std::string> Arguments, const std::string& OutputFile = std::string());

// Starts the program and waits for its end; true when it exited with 0.
bool RunToEnd(std::vector<std::string> Arguments, const std::string& OutputFile = std::string());

// Seconds "curl -s -f Arguments..." took, or a negative number when it failed.
double TimeCurl(std::vector<std::string> Arguments);
