#include "WideApi.h"

#include <algorithm>

namespace morvane::win32 {
namespace {

// The longest path the API takes as it is: MAX_PATH less a NUL, and less the 12 that
// CreateDirectory keeps for an 8.3 name, the lowest limit of the calls made with it.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12 - 1;

}  // namespace

std::wstring Wide(std::string_view text) {
    const std::u16string utf16 = Utf16FromUtf8(text);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view text) {
    return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

bool WriteAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return true;
}

Result<std::string> ReadUpTo(HANDLE file, std::size_t maxBytes) {
    std::string content;
    char buffer[65536];
    while (content.size() < maxBytes) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(content.size());
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(content.size()) >> 32);
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, maxBytes - content.size()));
        DWORD read = 0;
        if (!::ReadFile(file, buffer, want, &read, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return LastError();
        }
        if (read == 0) {
            break;
        }
        content.append(buffer, read);
    }
    return content;
}

std::optional<BrokenDownTime> LocalTime(const FILETIME& universal) {
    FILETIME local{};
    SYSTEMTIME broken{};
    if (!FileTimeToLocalFileTime(&universal, &local) || !FileTimeToSystemTime(&local, &broken)) {
        return std::nullopt;
    }
    return BrokenDownTime{broken.wYear, broken.wMonth,  broken.wDay,
                          broken.wHour, broken.wMinute, broken.wSecond};
}

Handle CreateTemporaryBeside(const std::string& path, std::string_view mark,
                             std::string& temporary) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = path + std::string(mark) + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(attempt);
        Handle file(CreateFileW(WidePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsOpen() || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return Handle();
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Wide(path);
    if (wide.size() == 2 && wide[1] == L':') {
        wide += L'\\';
    }
    if (wide.size() <= kLongestPlainPath || wide.starts_with(kLongPrefix)) {
        return wide;
    }
    // A longer path is passed in its long form, which the API takes as it stands: so it
    // is first made full and plain as the API would make it (separators, "." and "..",
    // trailing dots and spaces).
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (full.empty()) {
        return wide;
    }
    if (full.starts_with(L"\\\\")) {
        return std::wstring(kLongUncPrefix) + full.substr(2);  // \\server\share\...
    }
    return std::wstring(kLongPrefix) + full;
}

}  // namespace morvane::win32
