// The program's state between sessions on Windows: where the settings file may go, and the
// journals of runs, written record by record, on the disk once flushed, and locked while
// they are used.
#include "WideApi.h"
#include "Win32FileSystem.h"

namespace morvane {

using win32::Handle;
using win32::LastError;
using win32::ReadUpTo;
using win32::WidePath;
using win32::WriteAll;

namespace {

// A journal held open. Its lock is one byte far past any journal's end, so that it keeps
// other holders off without keeping readers from the records; it goes with the handle, or
// with the process.
class Win32JournalFile : public IJournalFile {
  public:
    explicit Win32JournalFile(Handle file) : m_file(std::move(file)) {}

    // The handle has the right to append and not to write elsewhere: every write lands at
    // the end.
    std::error_code Append(std::string_view data) override {
        return WriteAll(m_file.Get(), data) ? std::error_code() : LastError();
    }

    std::error_code Flush() override {
        return FlushFileBuffers(m_file.Get()) ? std::error_code() : LastError();
    }

    Result<std::string> Read(std::size_t maxBytes) override {
        return ReadUpTo(m_file.Get(), maxBytes);
    }

  private:
    Handle m_file;
};

std::error_code TakeLock(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        return {};
    }
    return GetLastError() == ERROR_LOCK_VIOLATION
               ? std::make_error_code(std::errc::resource_unavailable_try_again)
               : LastError();
}

// Every holder lets the others read, and lets a finished journal be deleted.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// A trial file, gone when its handle closes: only making one tells, since the folder's
// security, a read-only volume or a share decide.
bool Win32FileSystem::CanCreateFileIn(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string trial =
            Paths().Join(folder, "~Morvane" + std::to_string(GetCurrentProcessId()) + "-" +
                                     std::to_string(attempt) + ".tmp");
        const Handle file(CreateFileW(
            WidePath(trial).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file.IsOpen()) {
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

// CREATE_NEW never opens what is there, a link included.
Result<std::unique_ptr<IJournalFile>> Win32FileSystem::CreateJournalFile(const std::string& path) {
    if (path.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (std::error_code made = MakeFolders(std::string(Paths().FolderOf(path)))) {
        return made;
    }
    Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ | FILE_APPEND_DATA, kShareAll,
                            nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS
                   ? std::make_error_code(std::errc::file_exists)
                   : LastError();
    }
    if (std::error_code locked = TakeLock(file.Get())) {
        return locked;
    }
    return std::unique_ptr<IJournalFile>(std::make_unique<Win32JournalFile>(std::move(file)));
}

// Only a file on the disk: no folder, device or link.
Result<std::unique_ptr<IJournalFile>> Win32FileSystem::OpenJournalFile(const std::string& path,
                                                                       JournalLock lock) {
    Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        return LastError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (lock == JournalLock::Take) {
        if (std::error_code locked = TakeLock(file.Get())) {
            return locked;
        }
    }
    return std::unique_ptr<IJournalFile>(std::make_unique<Win32JournalFile>(std::move(file)));
}

}  // namespace morvane
