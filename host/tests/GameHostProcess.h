#pragma once

// Runs the GameHost executable as a player would, for tests of the whole game.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct FHostRun
{
	int ExitCode = -1;
	// Standard output and standard error together, as a terminal shows them.
	std::string Output;
	// The output's lines, without their line ends.
	std::vector<std::string> Lines() const;
};

// Runs GameHost with Arguments; OnLine sees each line of output as it comes.
FHostRun RunGameHost(const std::vector<std::string>& Arguments, const std::function<void(const std::string&)>& OnLine = {});

// A line of a run whose two output streams were kept apart.
struct FHostLine
{
	bool bError = false;
	std::string Text;
	// Since the start of the run.
	double Seconds = 0.0;
};

struct FSeparateHostRun
{
	int ExitCode = -1;
	std::vector<FHostLine> Lines;
	std::vector<std::string> OutputLines() const;
	std::vector<std::string> ErrorLines() const;
	// Standard error as it came, line ends and all.
	std::string Errors;
};

// Runs GameHost with standard output and standard error on pipes of their own.
FSeparateHostRun RunGameHostSeparately(const std::vector<std::string>& Arguments, const std::function<void(const FHostLine&)>& OnLine = {});

// The pseudo-terminal a run of GameHost has for its own, as a player's window.
class FHostTerminal
{
public:
	explicit FHostTerminal(int InMaster) : Master(InMaster) {}
	// Changes the window's size, which tells GameHost as a window does.
	void Resize(int Columns, int Rows = 24);

private:
	int Master;
};

// Runs GameHost on a terminal Columns wide; OnOutput sees all output so far each time
// more comes, and may resize the terminal. Output holds what the terminal received.
FHostRun RunGameHostOnTerminal(const std::vector<std::string>& Arguments, int Columns,
	const std::function<void(const std::string& OutputSoFar, FHostTerminal& Terminal)>& OnOutput = {});

// The examples shipped with the game.
std::filesystem::path ExamplesDirectory();

// A directory of its own for one test, removed with it.
class FScratchDirectory
{
public:
	FScratchDirectory();
	~FScratchDirectory();
	FScratchDirectory(const FScratchDirectory&) = delete;
	FScratchDirectory& operator=(const FScratchDirectory&) = delete;

	const std::filesystem::path& Path() const { return Directory; }
	// Writes a file below the directory and returns its path.
	std::filesystem::path Write(const std::string& Name, const std::string& Text) const;
	std::string ProjectOption() const { return "--project-dir=" + (Directory / "Project").string(); }

private:
	std::filesystem::path Directory;
};
