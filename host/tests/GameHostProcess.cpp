/*
 * Runs GameHost as a child process for the tests and gathers its output and exit code. RunGameHost
 * goes through a shell with both streams merged into one text, RunGameHostSeparately forks and
 * polls two pipes to keep each line with its stream and time, and RunGameHostOnTerminal gives the
 * child a terminal of its own. The callbacks run in the calling thread between reads, so a slow
 * one holds up the reading. The forking runs build their arguments before the fork and collect the
 * child only after its output has ended.
 */
#include "GameHostProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	std::string ShellQuote(const std::string& Text)
	{
		std::string Quoted = "'";
		for (const char Char : Text)
		{
			// Nothing is special to the shell inside single quotes but the quote itself. It is
			// written by closing the quotes, adding an escaped one and opening them again: it's
			// becomes 'it'\''s'.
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
			return Run;
		}
		char Buffer[4096];
		while (std::fgets(Buffer, sizeof(Buffer), Pipe))
		{
			// The buffer keeps the line end, and a line longer than 4095 bytes arrives in several
			// pieces, each with its own call of OnLine.
			Run.Output += Buffer;
			if (OnLine)
			{
				OnLine(Buffer);
			}
		}
		const int Status = ::pclose(Pipe);
		// -1 stands for a run that did not end by a normal exit.
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Run;
	}
}

FHostRun RunGameHost(const std::vector<std::string>& Arguments, const std::function<void(const std::string&)>& OnLine)
{
	return RunCommand(GameHostCommand(Arguments), OnLine);
}

namespace
{
	// The argument vector for execv, made before fork: the child may only exec.
	class FGameHostArguments
	{
	public:
		explicit FGameHostArguments(const std::vector<std::string>& Arguments) : Strings(Arguments)
		{
			// The program name has to come in before the pointers are taken, because inserting
			// moves the strings.
			Strings.insert(Strings.begin(), GAME_HOST_EXECUTABLE);
			for (std::string& String : Strings)
			{
				Pointers.push_back(String.data());
			}
			// execv finds the end of the arguments by this null pointer.
			Pointers.push_back(nullptr);
		}

		[[noreturn]] void Exec() const
		{
			::execv(GAME_HOST_EXECUTABLE, Pointers.data());
			::_exit(127);
		}

	private:
		std::vector<std::string> Strings;
		std::vector<char*> Pointers;
	};

	int WaitForExit(pid_t Child)
	{
		int Status = 0;
		// A signal can interrupt the wait before the child has ended, so it is started again.
		while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR)
		{
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

	// Cuts what a stream delivers into lines, each stamped when its line end came.
	class FLineSplitter
	{
	public:
		FLineSplitter(bool bInError, FSeparateHostRun& InRun, const std::function<void(const FHostLine&)>& InOnLine)
			: bError(bInError), Run(InRun), OnLine(InOnLine)
		{
		}

		void Add(const char* Bytes, size_t Count, double Seconds)
		{
			for (size_t Index = 0; Index < Count; ++Index)
			{
				if (Bytes[Index] != '\n')
				{
					Pending += Bytes[Index];
					continue;
				}
				Flush(Seconds);
			}
		}

		// Also used for a last line that came without a line end, once the stream is closed.
		void Flush(double Seconds)
		{
			Run.Lines.push_back({bError, Pending, Seconds});
			Pending.clear();
			if (OnLine)
			{
				OnLine(Run.Lines.back());
			}
		}

		bool HasPending() const { return !Pending.empty(); }

	private:
		bool bError;
		FSeparateHostRun& Run;
		// Refers to the caller's function, which must outlive the splitter.
		const std::function<void(const FHostLine&)>& OnLine;
		std::string Pending;
	};
}

std::vector<std::string> FSeparateHostRun::OutputLines() const
{
	std::vector<std::string> Result;
	for (const FHostLine& Line : Lines)
	{
		if (!Line.bError)
		{
			Result.push_back(Line.Text);
		}
	}
	return Result;
}

std::vector<std::string> FSeparateHostRun::ErrorLines() const
{
	std::vector<std::string> Result;
	for (const FHostLine& Line : Lines)
	{
		if (Line.bError)
		{
			Result.push_back(Line.Text);
		}
	}
	return Result;
}

FSeparateHostRun RunGameHostSeparately(const std::vector<std::string>& Arguments, const std::function<void(const FHostLine&)>& OnLine)
{
	FSeparateHostRun Run;
	const FGameHostArguments Exec(Arguments);
	int OutPipe[2];
	int ErrPipe[2];
	if (::pipe(OutPipe) != 0 || ::pipe(ErrPipe) != 0)
	{
		return Run;
	}
	const pid_t Child = ::fork();
	if (Child == 0)
	{
		::dup2(OutPipe[1], STDOUT_FILENO);
		::dup2(ErrPipe[1], STDERR_FILENO);
		// The copies on standard output and standard error are enough for the child. An open write
		// end left over would delay the end of the stream.
		for (const int Fd : {OutPipe[0], OutPipe[1], ErrPipe[0], ErrPipe[1]})
		{
			::close(Fd);
		}
		Exec.Exec();
	}
	::close(OutPipe[1]);
	::close(ErrPipe[1]);
	const auto Start = std::chrono::steady_clock::now();
	const auto Since = [Start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); };
	FLineSplitter Splitters[2] = {{false, Run, OnLine}, {true, Run, OnLine}};
	pollfd Streams[2] = {{OutPipe[0], POLLIN, 0}, {ErrPipe[0], POLLIN, 0}};
	// Counts the streams still open. The parent has closed its write ends by now; otherwise read
	// would never report the end.
	for (int Open = 2; Open > 0;)
	{
		if (::poll(Streams, 2, -1) < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			break;
		}
		for (int Index = 0; Index < 2; ++Index)
		{
			if (Streams[Index].fd < 0 || Streams[Index].revents == 0)
			{
				continue;
			}
			char Buffer[4096];
			const ssize_t Count = ::read(Streams[Index].fd, Buffer, sizeof(Buffer));
			if (Count <= 0)
			{
				::close(Streams[Index].fd);
				// poll passes over a negative descriptor, so the other stream can go on alone.
				Streams[Index].fd = -1;
				--Open;
				continue;
			}
			if (Index == 1)
			{
				Run.Errors.append(Buffer, size_t(Count));
			}
			Splitters[Index].Add(Buffer, size_t(Count), Since());
		}
	}
	for (FLineSplitter& Splitter : Splitters)
	{
		if (Splitter.HasPending())
		{
			Splitter.Flush(Since());
		}
	}
	// Comes after both pipes are drained, since a child blocked on a full pipe would never exit.
	Run.ExitCode = WaitForExit(Child);
	return Run;
}

void FHostTerminal::Resize(int Columns, int Rows)
{
	// winsize takes the rows first, the reverse of the parameters here.
	const winsize Size = {static_cast<unsigned short>(Rows), static_cast<unsigned short>(Columns), 0, 0};
	::ioctl(Master, TIOCSWINSZ, &Size);
}

FHostRun RunGameHostOnTerminal(const std::vector<std::string>& Arguments, int Columns,
	const std::function<void(const std::string& OutputSoFar, FHostTerminal& Terminal)>& OnOutput)
{
	FHostRun Run;
	const FGameHostArguments Exec(Arguments);
	winsize Size = {24, static_cast<unsigned short>(Columns), 0, 0};
	int Master = -1;
	const pid_t Child = ::forkpty(&Master, nullptr, nullptr, &Size);
	if (Child < 0)
	{
		return Run;
	}
	if (Child == 0)
	{
		Exec.Exec();
	}
	FHostTerminal Terminal(Master);
	for (;;)
	{
		char Buffer[4096];
		const ssize_t Count = ::read(Master, Buffer, sizeof(Buffer));
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		// The terminal reports an error once the last of GameHost has closed it.
		if (Count <= 0)
		{
			break;
		}
		Run.Output.append(Buffer, size_t(Count));
		if (OnOutput)
		{
			OnOutput(Run.Output, Terminal);
		}
	}
	::close(Master);
	Run.ExitCode = WaitForExit(Child);
	return Run;
}

std::filesystem::path ExamplesDirectory()
{
	return GAME_EXAMPLES_DIRECTORY;
}

FScratchDirectory::FScratchDirectory()
{
	std::string Template = (std::filesystem::temp_directory_path() / "GameHostTest.XXXXXX").string();
	// mkdtemp writes the final name into Template. On failure the path stays empty, and the
	// destructor then removes nothing.
	Directory = ::mkdtemp(Template.data()) ? std::filesystem::path(Template) : std::filesystem::path();
}

FScratchDirectory::~FScratchDirectory()
{
	// With an error code remove_all reports failures without throwing, which a destructor must not
	// do.
	std::error_code Error;
	if (!Directory.empty())
	{
		std::filesystem::remove_all(Directory, Error);
	}
}

std::filesystem::path FScratchDirectory::Write(const std::string& Name, const std::string& Text) const
{
	const std::filesystem::path File = Directory / Name;
	// Name may contain directories, which are made first.
	std::filesystem::create_directories(File.parent_path());
	// The unnamed stream closes at the end of this statement, so the text is written out before a
	// host reads the file.
	std::ofstream(File, std::ios::binary) << Text;
	return File;
}
