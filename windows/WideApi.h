// What the Windows files share: UTF-16 paths for the API, errors, owned handles, reads and
// writes, temporary files, times.
#pragma once

#include <windows.h>
// The program's own interfaces have a DeleteFile and a MessageBox; here the wide
// functions are always called by their full names.
#undef DeleteFile
#undef MessageBox

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "CivilTime.h"
#include "Result.h"
#include "Utf16Text.h"

namespace morvane::win32 {

// The path as the API takes it. A bare drive "C:" means the drive's current folder to
// Windows; the program means its root, "C:\". A path longer than the API takes as it is
// (MAX_PATH) is given in its long form, "\\?\C:\..." or "\\?\UNC\server\...", so that
// folders deeper than MAX_PATH list and rename where the system allows it (Windows 10 and
// later, with the manifest's longPathAware, or any system through the long form).
std::wstring WidePath(std::string_view path);
inline constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
inline constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// Up to maxBytes of file, from its start wherever its position is.
Result<std::string> ReadUpTo(HANDLE file, std::size_t maxBytes);
// Writes all of content at the file's position (its end, for a handle that appends):
// false, with the last error saying why, when a write fails.
bool WriteAll(HANDLE file, std::string_view content);
// A file time (UTC) in the system's local time; nothing when it has none.
std::optional<BrokenDownTime> LocalTime(const FILETIME& universal);

inline std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// A handle owned, closed by Close when it goes; INVALID_HANDLE_VALUE and null hold none.
template <BOOL(WINAPI* Close)(HANDLE)>
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~OwnedHandle() {
        if (IsOpen()) {
            Close(m_handle);
        }
    }
    OwnedHandle(OwnedHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle& operator=(OwnedHandle&&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

  private:
    HANDLE m_handle;
};

using Handle = OwnedHandle<CloseHandle>;
using FindHandle = OwnedHandle<FindClose>;  // a search of FindFirstFile

// A file beside path for this write alone, created empty: path, then mark, the process
// and a number; its name in temporary.
Handle CreateTemporaryBeside(const std::string& path, std::string_view mark,
                             std::string& temporary);

}  // namespace morvane::win32
