#include "Win32System.h"

#include "PathRules.h"
#include "WideApi.h"

namespace morvane {

using win32::LastError;
using win32::Narrow;
using win32::Wide;

namespace {

// FILETIME counts 100-nanosecond ticks from 1601-01-01.
constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsBefore1970 = 11644473600;

// "C:\..." or "\\server\share\...": a value the folder cannot move with the current
// drive or folder.
bool IsFullPath(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && separator(path[2]);
    return drive || (path.size() >= 3 && separator(path[0]) && separator(path[1]));
}

}  // namespace

Result<std::string> Win32System::ProgramFilePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return LastError();
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return Narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> Win32System::EnvironmentVariable(const std::string& name) {
    const std::wstring wideName = Wide(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
    }
    value.resize(length);
    return Narrow(value);
}

std::string Win32System::UserSettingsFolder() {
    const std::optional<std::string> appData = EnvironmentVariable("APPDATA");
    if (!appData || !IsFullPath(*appData)) {
        return {};
    }
    return WindowsPathRules().Join(*appData, "Morvane");
}

std::string Win32System::StateFolder() {
    const std::optional<std::string> localData = EnvironmentVariable("LOCALAPPDATA");
    if (!localData || localData->empty()) {
        return {};
    }
    return WindowsPathRules().Join(*localData, "Morvane");
}

std::int64_t Win32System::CurrentTime() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsBefore1970;
}

Result<BrokenDownTime> Win32System::LocalTimeOf(std::int64_t seconds) {
    if (seconds < -kSecondsBefore1970) {
        return std::make_error_code(std::errc::value_too_large);
    }
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(seconds + kSecondsBefore1970) * kTicksPerSecond;
    FILETIME universal{};
    universal.dwLowDateTime = static_cast<DWORD>(ticks);
    universal.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    if (std::optional<BrokenDownTime> local = win32::LocalTime(universal)) {
        return *local;
    }
    return std::make_error_code(std::errc::value_too_large);
}

}  // namespace morvane
