// morvane-cli.exe, a console program: the arguments from the wide command line in UTF-8,
// the console writing UTF-8, relative folders made full by the system. Its output is
// written as it is made, lines ended by a line feed as on Linux, so scripts read the same
// bytes on both systems.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "Console.h"
#include "WideApi.h"
#include "Win32FileSystem.h"

#include <shellapi.h>

namespace {

using morvane::win32::Narrow;
using morvane::win32::Wide;

std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        args.push_back(Narrow(arguments[i]));
    }
    LocalFree(arguments);
    return args;
}

std::string FullPath(const std::string& given) {
    const std::wstring wide = Wide(given);
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1, L'\0');
    full.resize(
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full.empty() ? given : Narrow(full);
}

}  // namespace

int wmain() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    morvane::Win32FileSystem fileSystem;
    morvane::cli::Console console;
    return morvane::cli::RunCommandLine(Arguments(), fileSystem, console, FullPath);
}
