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
// The same on a terminal of its own (through script(1)), as a player sees it.
FHostRun RunGameHostOnTerminal(const std::vector<std::string>& Arguments);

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
