/*
 * Runs the game host as a child process and gathers its output through one pipe, so that a test
 * can signal it midway. ReadSome moves bytes from the pipe into Run.Output; WaitForLine and Finish
 * both loop over it against a deadline. Finish reaps the child and resets Pid, after which Signal
 * and the destructor leave that process id alone.
 */
#include "RunningGameHost.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

FRunningGameHost::FRunningGameHost(const std::vector<std::string>& Arguments)
{
	int Pipe[2];
	// Close-on-exec drops the child's original pipe ends at execv; only the dup2 copies stay open.
	if (::pipe2(Pipe, O_CLOEXEC) != 0)
	{
		return;
	}
	std::vector<std::string> Words{GAME_HOST_EXECUTABLE};
	Words.insert(Words.end(), Arguments.begin(), Arguments.end());
	std::vector<char*> Argv;
	// Argv points into Words, so Words must not change from here on.
	for (std::string& Word : Words)
	{
		Argv.push_back(Word.data());
	}
	Argv.push_back(nullptr);
	Pid = ::fork();
	if (Pid == 0)
	{
		// Standard output and standard error together, as a terminal shows them.
		::dup2(Pipe[1], STDOUT_FILENO);
		::dup2(Pipe[1], STDERR_FILENO);
		::execv(Argv[0], Argv.data());
		::_exit(127);
	}
	::close(Pipe[1]);
	Output = Pipe[0];
}

FRunningGameHost::~FRunningGameHost()
{
	if (Pid > 0)
	{
		::kill(Pid, SIGKILL);
		::waitpid(Pid, nullptr, 0);
	}
	if (Output >= 0)
	{
		::close(Output);
	}
}

bool FRunningGameHost::ReadSome(double TimeoutSeconds)
{
	pollfd Poll{Output, POLLIN, 0};
	// Running out of time also returns true; callers check their own deadline.
	if (::poll(&Poll, 1, int(TimeoutSeconds * 1000.0)) <= 0)
	{
		return true;
	}
	char Buffer[4096];
	const ssize_t Read = ::read(Output, Buffer, sizeof(Buffer));
	if (Read <= 0)
	{
		return false;
	}
	Run.Output.append(Buffer, size_t(Read));
	return true;
}

bool FRunningGameHost::WaitForLine(const std::string& Text, double TimeoutSeconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	for (;;)
	{
		// Only a whole line counts.
		const size_t Found = Run.Output.find(Text, Scanned);
		const size_t LineEnd = Found == std::string::npos ? Found : Run.Output.find('\n', Found);
		if (LineEnd != std::string::npos)
		{
			// The next wait starts after this line, so one line never satisfies two waits.
			Scanned = LineEnd + 1;
			return true;
		}
		const double Left = std::chrono::duration<double>(Deadline - std::chrono::steady_clock::now()).count();
		if (Left <= 0.0 || !ReadSome(Left))
		{
			return false;
		}
	}
}

void FRunningGameHost::Signal(int Number)
{
	if (Pid > 0)
	{
		::kill(Pid, Number);
	}
}

FHostRun FRunningGameHost::Finish()
{
	// A host that does not end within this is killed and reported with exit code -1.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	for (;;)
	{
		const double Left = std::chrono::duration<double>(Deadline - std::chrono::steady_clock::now()).count();
		if (Left <= 0.0)
		{
			::kill(Pid, SIGKILL);
			break;
		}
		// Reading to the end before waitpid keeps the host from blocking on a full pipe.
		if (!ReadSome(Left))
		{
			break;
		}
	}
	int Status = 0;
	if (Pid > 0 && ::waitpid(Pid, &Status, 0) == Pid)
	{
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		Pid = -1;
	}
	return Run;
}
