/*
 * Bridges the wide command line and the system's path completion to UTF-8 strings for the rest of
 * the program.
 */
#include "ProcessArguments.h"

#include "WideApi.h"

#include <shellapi.h>

namespace morvane::win32 {

std::vector<std::string> ProcessArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        args.push_back(Narrow(arguments[i]));
    }
    LocalFree(arguments);
    return args;
}

std::string FullPathName(std::string_view path) {
    const std::wstring wide = Wide(path);
    // Without a buffer the call returns the size with its NUL; the second returns the length
    // without it.
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1, L'\0');
    full.resize(
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return Narrow(full);
}

}  // namespace morvane::win32
