/*
 * Carries out the path-based file operations through the Win32 wide API: looking up and setting
 * attributes, reading, writing and deleting files, and making folders. The object keeps no state
 * of its own, so a path is converted and looked up anew in every call, and what one call saw may
 * have changed by the next. Handles are closed by their owners' destructors, so scopes decide when
 * a file is released. Errors come from the thread's last error, which must be taken before another
 * system call can overwrite it. Work inside an opened folder is left to Win32Folder, which shares
 * the attribute rules used here.
 */
#include "Win32FileSystem.h"

#include <limits>

#include "WideApi.h"
#include "Win32Folder.h"

namespace morvane {

using win32::CreateTemporaryBeside;
using win32::Handle;
using win32::LastError;
using win32::LocalTime;
using win32::ReadUpTo;
using win32::WidePath;
using win32::WriteAll;

namespace {

constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Sharing everything keeps this handle from blocking others that read, write, rename or delete the
// file. Backup semantics let a folder open too, so GetFileTimes also works on folders.
Handle OpenToRead(const std::string& path, DWORD access) {
    return Handle(CreateFileW(WidePath(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// CREATE_ALWAYS empties an existing file as it opens it, so after WriteFailed the old content is
// gone and the new may be there in part. WriteTextFile comes here only when it gets no temporary
// file.
WriteFileResult RewriteInPlace(const std::string& path, std::string_view content) {
    Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        return {WriteFileStatus::CreateFailed, LastError()};
    }
    if (!WriteAll(file.Get(), content)) {
        return {WriteFileStatus::WriteFailed, LastError()};
    }
    return {};
}

}  // namespace

bool Win32FileSystem::CanAccess(const std::string& path, AccessMode mode) {
    return AccessAllowed(GetFileAttributesW(WidePath(path).c_str()), mode);
}

// KnownAttributes reads the last error when the lookup fails, so no other system call may come
// between the two.
Result<std::uint32_t> Win32FileSystem::GetAttributes(const std::string& path) {
    return KnownAttributes(GetFileAttributesW(WidePath(path).c_str()));
}

// The four bits the user can change are set as given; the system's other bits (not
// indexed, compressed, ...) stay as they are.
std::error_code Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
    const std::wstring wide = WidePath(path);
    const DWORD current = GetFileAttributesW(wide.c_str());
    if (current == INVALID_FILE_ATTRIBUTES) {
        return LastError();
    }
    // With current 0x2020 (not indexed, archive) and 0x01 asked for (read-only), 0x2000 is kept
    // and 0x01 added, giving 0x2001: the archive bit goes because it was not asked for.
    DWORD wanted = (current & ~kSettableAttributes) | (attributes & kSettableAttributes);
    // A folder's current attributes carry the directory bit, which SetFileAttributesW cannot set.
    wanted &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it stands in just when no other bit is left.
    if (wanted == 0) {
        wanted = FILE_ATTRIBUTE_NORMAL;
    }
    return SetFileAttributesW(wide.c_str(), wanted) ? std::error_code() : LastError();
}

Result<std::unique_ptr<IFolder>> Win32FileSystem::OpenFolder(const std::string& folder) {
    // A constructor cannot return an error, so the folder keeps it for OpenError; a folder that
    // failed to open is destroyed here and never handed out.
    auto opened = std::make_unique<Win32Folder>(folder);
    if (const std::error_code error = opened->OpenError()) {
        return error;
    }
    return std::unique_ptr<IFolder>(std::move(opened));
}

Result<std::int64_t> Win32FileSystem::FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
        return LastError();
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 |
                                     data.nFileSizeLow);
}

Result<FileTimes> Win32FileSystem::GetFileTimes(const std::string& path) {
    Handle file = OpenToRead(path, FILE_READ_ATTRIBUTES);
    FILETIME creation{}, lastWrite{};
    if (!file.IsOpen() || !GetFileTime(file.Get(), &creation, nullptr, &lastWrite)) {
        return LastError();
    }
    const std::optional<BrokenDownTime> created = LocalTime(creation);
    const std::optional<BrokenDownTime> written = LocalTime(lastWrite);
    if (!created || !written) {
        return std::make_error_code(std::errc::value_too_large);
    }
    return FileTimes{*created, *written};
}

// The line keeps its ending, and one cut off by maxBytes still counts as Ok: from "ab\r\ncd" a
// limit of 10 gives "ab\r\n", a limit of 3 gives "ab\r".
ReadLineResult Win32FileSystem::ReadFirstLine(const std::string& path, std::size_t maxBytes) {
    Handle file = OpenToRead(path, GENERIC_READ);
    if (!file.IsOpen()) {
        return {ReadLineStatus::OpenFailed, LastError(), {}};
    }
    // A device in the file's place ("CON", a pipe) is never waited on.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return {ReadLineStatus::OpenFailed, std::make_error_code(std::errc::invalid_argument), {}};
    }
    std::string line;
    char byte = 0;
    DWORD read = 0;
    while (line.size() < maxBytes) {
        // The leading :: is needed: without it the name would find this class's own ReadFile.
        if (!::ReadFile(file.Get(), &byte, 1, &read, nullptr)) {
            return {ReadLineStatus::ReadFailed, LastError(), {}};
        }
        if (read == 0) {
            break;
        }
        line += byte;
        if (byte == '\n') {
            break;
        }
    }
    // An empty file ends up here, and so does a maxBytes of 0, where the loop never runs.
    if (line.empty()) {
        return {
            ReadLineStatus::ReadFailed, std::make_error_code(std::errc::no_message_available), {}};
    }
    return {ReadLineStatus::Ok, {}, std::move(line)};
}

// 1. What fopen("w") could not open is not replaced: a folder or a read-only file.
// 2. The content goes to a temporary file beside it, which then takes the file's place,
//    so the file is whole or unchanged.
// 3. Where no temporary file can be made, the file is rewritten where it lies.
WriteFileResult Win32FileSystem::WriteTextFile(const std::string& path, std::string_view content) {
    const DWORD current = GetFileAttributesW(WidePath(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before the mask is tested,
    // or a file that does not exist yet would be refused.
    if (current != INVALID_FILE_ATTRIBUTES &&
        (current & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return {WriteFileStatus::CreateFailed, std::make_error_code(std::errc::permission_denied)};
    }
    std::string temporary;
    std::error_code written;
    {
        Handle file = CreateTemporaryBeside(path, ".tmp", temporary);
        if (!file.IsOpen()) {
            return RewriteInPlace(path, content);
        }
        // The content is flushed before the move, so the name is not given to data still waiting
        // in the cache. The error is saved before the closing brace, as closing the handle may
        // change it.
        if (!WriteAll(file.Get(), content) || !FlushFileBuffers(file.Get())) {
            written = LastError();
        }
    }
    if (written) {
        DeleteFileW(WidePath(temporary).c_str());
        return {WriteFileStatus::WriteFailed, written};
    }
    if (!MoveFileExW(WidePath(temporary).c_str(), WidePath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Taken before the temporary file is deleted, since DeleteFileW can set an error of its
        // own.
        const std::error_code error = LastError();
        DeleteFileW(WidePath(temporary).c_str());
        return {WriteFileStatus::CreateFailed, error};
    }
    return {};
}

Result<std::string> Win32FileSystem::ReadFile(const std::string& path) {
    Handle file = OpenToRead(path, GENERIC_READ);
    if (!file.IsOpen()) {
        return LastError();
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return ReadUpTo(file.Get(), std::numeric_limits<std::size_t>::max());
}

std::error_code Win32FileSystem::DeleteFile(const std::string& path) {
    return DeleteFileW(WidePath(path).c_str()) ? std::error_code() : LastError();
}

std::error_code Win32FileSystem::MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    // Each folder from the top down; one that exists already is passed over.
    const std::string parent(WindowsPathRules().FolderOf(folder));
    // An empty parent, or one equal to the folder, ends the recursion at the top of the path.
    if (!parent.empty() && parent != folder && !CanAccess(parent, AccessMode::Exists)) {
        if (std::error_code error = MakeFolders(parent)) {
            return error;
        }
    }
    if (!CreateDirectoryW(WidePath(folder).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        return LastError();
    }
    // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so success is reported
    // only once the directory bit is seen.
    const Result<std::uint32_t> attributes = GetAttributes(folder);
    return attributes && (*attributes & kAttrDirectory) != 0
               ? std::error_code()
               : std::make_error_code(std::errc::not_a_directory);
}

// --- Run journals: what waits on nothing

bool Win32FileSystem::IsRegularFile(const std::string& path) {
    // Only attributes are looked up and nothing is opened. The reparse bit is not tested, so a
    // link to a file passes.
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace morvane
