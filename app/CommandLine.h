// The command line: `morvane [path]`, `morvane --help` (or -h), `morvane --version`.
// The path is opened after start-up: a folder shows that folder, a file its folder with
// its extension as the filter. A wrong command line is answered with one line on
// standard error and exit status 2, before any window exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace morvane {

struct CommandLine {
    enum class Action { Start, ShowUsage, ShowVersion, Refuse };
    Action action = Action::Start;
    std::string path;     // Start: the path to take, as bytes; empty for none
    std::string message;  // Refuse: the error line, without its line end
};

// Reads the arguments after the program name as given, without looking at the disk.
// "--" ends the options, so a path may start with '-'.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Parses, then makes the path absolute from currentFolder and refuses one that does
// not exist.
CommandLine ReadCommandLine(const std::vector<std::string>& args, std::string_view currentFolder,
                            IFileSystem& fileSystem);

// What --help and --version print, each ending with a line end.
std::string UsageText();
std::string VersionText();

inline constexpr int kExitBadCommandLine = 2;

// This process's command line, read against its current folder and the real disk.
CommandLine ReadProcessCommandLine(int argc, char** argv);
// Prints what a command line that starts no window asks for; returns the exit status.
int AnswerCommandLine(const CommandLine& commandLine);

}  // namespace morvane
