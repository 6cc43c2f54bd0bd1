// The commands of morvane-cli. Each returns the program's exit status: 0 done (or a dry
// run that would go through), 1 the run stopped or the plan shows it would, 2 bad input,
// told in one line on the error stream.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "Console.h"
#include "FileSystem.h"
#include "System.h"

namespace morvane::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitBadInput = 2;

// The full path of a folder given on the command line, as the system makes it.
using FullPathFunction = std::function<std::string(const std::string&)>;

// The whole program after its entry: args without the program's name.
int RunCommandLine(const std::vector<std::string>& args, IFileSystem& fileSystem, ISystem& system,
                   Console& console, const FullPathFunction& fullPath);

int RunRule(const Options& options, IFileSystem& fileSystem, ISystem& system, Console& console,
            const std::string& folder);
int RunUndo(const Options& options, IFileSystem& fileSystem, ISystem& system, Console& console);

// --help and --version, in Japanese when japanese.
std::string HelpText(bool japanese);
std::string VersionText(bool japanese);
// Whether the user's locale is Japanese, from the environment as the C library reads it.
bool LocaleIsJapanese(ISystem& system);

// One line on the error stream, as every message starts: "morvane-cli: ...".
void Complain(Console& console, const std::string& text);

}  // namespace morvane::cli
