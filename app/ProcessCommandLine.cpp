// The command line of this process on Linux, read against its current folder.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CommandLine.h"
#include "PosixFileSystem.h"

namespace morvane {

CommandLine ReadProcessCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    std::error_code error;
    const std::string currentFolder = std::filesystem::current_path(error).native();
    PosixFileSystem fileSystem;
    return ReadCommandLine(args, error ? std::string() : currentFolder, fileSystem);
}

}  // namespace morvane
