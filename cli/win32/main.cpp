// morvane-cli.exe, a console program: the arguments from the wide command line in UTF-8,
// the console writing UTF-8, relative folders made full by the system. Its output is
// written as it is made, lines ended by a line feed as on Linux, so scripts read the same
// bytes on both systems.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "Commands.h"
#include "Console.h"
#include "ProcessArguments.h"
#include "WideApi.h"
#include "Win32FileSystem.h"
#include "Win32System.h"

namespace {

// A relative folder made full by the system; as given when the system cannot.
std::string FullPath(const std::string& given) {
    const std::string full = morvane::win32::FullPathName(given);
    return full.empty() ? given : full;
}

}  // namespace

int wmain() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    morvane::Win32FileSystem fileSystem;
    morvane::Win32System system;
    morvane::cli::Console console;
    return morvane::cli::RunCommandLine(morvane::win32::ProcessArguments(), fileSystem, system,
                                        console, FullPath);
}
