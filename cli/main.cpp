// morvane-cli on Linux: the arguments as their bytes, relative folders taken from the
// working folder.
#include <unistd.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "Console.h"
#include "PosixFileSystem.h"
#include "PosixSystem.h"

namespace {

// Without its "." components and repeated slashes, which name no other folder; ".." stays,
// since the system takes it after any link before it.
std::string WithoutDots(const std::string& path) {
    std::string plain;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view part(path.data() + start, end - start);
        if (!part.empty() && part != ".") {
            plain.append("/").append(part);
        }
        start = end + 1;
    }
    return plain.empty() ? "/" : plain;
}

std::string FullPath(const std::string& given) {
    if (!given.empty() && given[0] == '/') {
        return WithoutDots(given);
    }
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return given;
    }
    return WithoutDots(std::string(buffer.data()) + "/" + given);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    morvane::PosixFileSystem fileSystem;
    morvane::PosixSystem system;
    morvane::cli::Console console;
    return morvane::cli::RunCommandLine(args, fileSystem, system, console, FullPath);
}
