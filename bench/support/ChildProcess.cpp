/*
 * Runs other programs for the benchmarks. StartProcess spawns without waiting, so its caller must
 * reap the process; RunToEnd adds that wait, and TimeCurl puts a clock around RunToEnd.
 */
#include "ChildProcess.h"

#include "BenchTiming.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t StartProcess(std::vector<std::string> Arguments, const std::string& OutputFile)
{
	std::vector<char*> Argv;
	for (std::string& Argument : Arguments)
	{
		Argv.push_back(Argument.data());
	}
	// The list must end in a null pointer; the other entries point into Arguments, which has to
	// stay unchanged until the spawn.
	Argv.push_back(nullptr);
	posix_spawn_file_actions_t Actions;
	::posix_spawn_file_actions_init(&Actions);
	if (!OutputFile.empty())
	{
		::posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	}
	pid_t Pid = -1;
	const bool bSpawned = ::posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) == 0;
	::posix_spawn_file_actions_destroy(&Actions);
	return bSpawned ? Pid : -1;
}

bool RunToEnd(std::vector<std::string> Arguments, const std::string& OutputFile)
{
	const pid_t Pid = StartProcess(std::move(Arguments), OutputFile);
	int Status = 0;
	// A child killed by a signal fails WIFEXITED and counts as a failure.
	return Pid > 0 && ::waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

double TimeCurl(std::vector<std::string> Arguments)
{
	Arguments.insert(Arguments.begin(), {"curl", "-s", "-f"});
	const auto Start = FBenchClock::now();
	// The time includes starting the curl process.
	return RunToEnd(std::move(Arguments)) ? Seconds(FBenchClock::now() - Start) : -1.0;
}
