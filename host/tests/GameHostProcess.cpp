/*
 * Runs the GameHost executable in a child process and collects what it prints and how it exits.
 * Both ways of running it quote the arguments into one shell command and pass that to RunCommand,
 * which reads the output to its end before asking for the exit status. The terminal variant wraps
 * the command in script(1). FScratchDirectory gives a test its own temporary directory and deletes
 * it on destruction.
 */
#include "GameHostProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{
	std::string ShellQuote(const std::string& Text)
	{
		std::string Quoted = "'";
		for (const char Char : Text)
		{
			// Nothing can be escaped inside single quotes, so the quoting is closed, an escaped
			// quote added and the quoting reopened: it's becomes 'it'\''s'.
			Quoted += Char == '\'' ? std::string("'\\''") : std::string(1, Char);
		}
		return Quoted + "'";
	}
}

std::vector<std::string> FHostRun::Lines() const
{
	std::vector<std::string> Result;
	std::istringstream Stream(Output);
	for (std::string Line; std::getline(Stream, Line);)
	{
		// Text written with CR LF line ends shows as the same lines.
		if (!Line.empty() && Line.back() == '\r')
		{
			Line.pop_back();
		}
		Result.push_back(Line);
	}
	return Result;
}

namespace
{
	std::string GameHostCommand(const std::vector<std::string>& Arguments)
	{
		std::string Command = ShellQuote(GAME_HOST_EXECUTABLE);
		for (const std::string& Argument : Arguments)
		{
			Command += " " + ShellQuote(Argument);
		}
		return Command;
	}

	FHostRun RunCommand(const std::string& Command, const std::function<void(const std::string&)>& OnLine)
	{
		FHostRun Run;
		FILE* Pipe = ::popen((Command + " 2>&1").c_str(), "r");
		if (!Pipe)
		{
			// ExitCode is still -1 here, which no normal exit gives.
			return Run;
		}
		char Buffer[4096];
		// Reads at most 4095 bytes at a time, so a longer line reaches OnLine in several parts.
		// The line end is still attached.
		while (std::fgets(Buffer, sizeof(Buffer), Pipe))
		{
			Run.Output += Buffer;
			if (OnLine)
			{
				OnLine(Buffer);
			}
		}
		// Waits for the command to end, which is what makes the exit status available.
		const int Status = ::pclose(Pipe);
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Run;
	}
}

FHostRun RunGameHost(const std::vector<std::string>& Arguments, const std::function<void(const std::string&)>& OnLine)
{
	return RunCommand(GameHostCommand(Arguments), OnLine);
}

FHostRun RunGameHostOnTerminal(const std::vector<std::string>& Arguments)
{
	// -e: script's own exit status is the command's.
	return RunCommand("script -qfec " + ShellQuote(GameHostCommand(Arguments)) + " /dev/null", {});
}

std::filesystem::path ExamplesDirectory()
{
	return GAME_EXAMPLES_DIRECTORY;
}

FScratchDirectory::FScratchDirectory()
{
	std::string Template = (std::filesystem::temp_directory_path() / "GameHostTest.XXXXXX").string();
	// mkdtemp writes the chosen name over the X's in Template. On failure the path stays empty,
	// and the destructor then removes nothing.
	Directory = ::mkdtemp(Template.data()) ? std::filesystem::path(Template) : std::filesystem::path();
}

FScratchDirectory::~FScratchDirectory()
{
	std::error_code Error;
	if (!Directory.empty())
	{
		// The overload with an error code does not throw for a failed removal, which matters in a
		// destructor.
		std::filesystem::remove_all(Directory, Error);
	}
}

std::filesystem::path FScratchDirectory::Write(const std::string& Name, const std::string& Text) const
{
	const std::filesystem::path File = Directory / Name;
	std::filesystem::create_directories(File.parent_path());
	// The unnamed stream is closed at the end of this statement, so the file is complete before
	// its path is returned.
	std::ofstream(File, std::ios::binary) << Text;
	return File;
}
