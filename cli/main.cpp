// morvane-cli on Linux: the arguments as their bytes, relative folders taken from the
// working folder.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "Commands.h"
#include "Console.h"
#include "PosixFileSystem.h"
#include "PosixSystem.h"

namespace {

std::string FullPath(const std::string& given) {
    if (!given.empty() && given[0] == '/') {
        return morvane::WithoutDotComponents(given);
    }
    std::vector<char> buffer(PATH_MAX);
    // Without a working folder, for instance one already removed, the path stays relative as it
    // was given.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return given;
    }
    return morvane::WithoutDotComponents(std::string(buffer.data()) + "/" + given);
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name, argv[0], is left out.
    std::vector<std::string> args(argv + 1, argv + argc);
    morvane::PosixFileSystem fileSystem;
    morvane::PosixSystem system;
    morvane::cli::Console console;
    // FullPath is handed over as a function, so the shared command code needs no knowledge of how
    // this system completes a path.
    return morvane::cli::RunCommandLine(args, fileSystem, system, console, FullPath);
}
