// The program's own small files on Windows (the list's order beside the settings file):
// read only from a regular file, never through a link or junction in its place; written
// whole through a temporary file that then replaces the name, never written through a
// link.
#include "WideApi.h"
#include "Win32FileSystem.h"

namespace morvane {

using win32::CreateTemporaryBeside;
using win32::Handle;
using win32::LastError;
using win32::ReadUpTo;
using win32::WidePath;
using win32::WriteAll;

namespace {

constexpr DWORD kNotAFile =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

std::error_code Refused() {
    return std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

Result<std::string> Win32FileSystem::ReadOwnFile(const std::string& path, std::size_t maxBytes) {
    // The link itself is opened, not what it points to, and then refused.
    Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        return LastError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & kNotAFile) != 0) {
        return Refused();
    }
    return ReadUpTo(file.Get(), maxBytes);
}

// 1. Whatever stands in the file's place must be a regular file, or nothing.
// 2. The content goes into a new temporary file beside it and onto the disk.
// 3. The temporary file replaces the name (a link in its place would be replaced, never
//    followed, but it was refused already).
std::error_code Win32FileSystem::WriteOwnFile(const std::string& path, std::string_view content) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotAFile) != 0) {
        return Refused();
    }
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return LastError();
    }
    std::string temporary;
    std::error_code error;
    {
        const Handle file = CreateTemporaryBeside(path, ".~", temporary);
        if (!file.IsOpen()) {
            return LastError();
        }
        if (!WriteAll(file.Get(), content) || !FlushFileBuffers(file.Get())) {
            error = LastError();
        }
    }
    if (!error && !MoveFileExW(WidePath(temporary).c_str(), WidePath(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = LastError();
    }
    if (error) {
        DeleteFileW(WidePath(temporary).c_str());
    }
    return error;
}

}  // namespace morvane
