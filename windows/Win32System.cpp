#include "Win32System.h"

#include "CharacterSet.h"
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
    // "C:\..." or "\\server\share\...", which no current drive or folder can move; a bare
    // drive is none.
    if (!appData || appData->size() < 3 || !WindowsPathRules().IsFullPath(*appData)) {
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

const CharacterSet& Win32System::NameCharacters() {
    return UserCharacterSet();
}

std::string Win32System::StoredText(std::string_view text) {
    const std::wstring wide = Wide(text);
    if (wide.empty() || GetACP() == CP_UTF8) {
        return std::string(text);
    }
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost) {
        return std::string(text);
    }
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        ansi.data(), size, nullptr, &lost);
    // A code page that spells the text but reads it back otherwise would open another
    // folder: only a faithful spelling is stored.
    return TextFromStored(ansi) == text ? ansi : std::string(text);
}

std::string Win32System::TextFromStored(std::string_view stored) {
    if (stored.empty() || IsStrictUtf8(stored)) {
        return std::string(stored);
    }
    const int size =
        MultiByteToWideChar(CP_ACP, 0, stored.data(), static_cast<int>(stored.size()), nullptr, 0);
    if (size <= 0) {
        return std::string(stored);
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, stored.data(), static_cast<int>(stored.size()), wide.data(),
                        size);
    return Narrow(wide);
}

std::string Win32System::ErrorText(std::error_code error) {
    if (error.category() != std::system_category()) {
        return error.message();
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text), 0,
        nullptr);
    if (length == 0 || text == nullptr) {
        return "Error " + std::to_string(error.value());
    }
    std::wstring message(text, length);
    LocalFree(text);
    // The system ends its messages with a line break, which the dialogs add themselves.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
        message.pop_back();
    }
    return Narrow(message);
}

Result<std::vector<std::string>> Win32System::DriveList() {
    std::vector<std::string> drives;
    std::wstring buffer(GetLogicalDriveStringsW(0, nullptr), L'\0');
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) {
        return LastError();
    }
    buffer.resize(length);
    // "C:\\", "D:\\", ... each ended by a NUL.
    for (std::size_t start = 0; start < buffer.size();) {
        std::size_t end = buffer.find(L'\0', start);
        if (end == std::wstring::npos) {
            end = buffer.size();
        }
        const wchar_t letter = buffer[start];
        if (end > start &&
            ((letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z'))) {
            drives.push_back(std::string(1, static_cast<char>(letter | 0x20)));
        }
        start = end + 1;
    }
    return drives;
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
