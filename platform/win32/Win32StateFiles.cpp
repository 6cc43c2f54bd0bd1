// The program's state between sessions on Windows: where the settings file may go, a
// folder under the user's local application data, and files written record by record,
// on the disk once flushed.
#include <algorithm>

#include "platform/win32/WideApi.h"
#include "platform/win32/Win32FileSystem.h"

namespace morvane {

using win32::Handle;
using win32::LastError;
using win32::WidePath;

namespace {

class Win32AppendFile : public IAppendFile {
  public:
    explicit Win32AppendFile(Handle file) : m_file(std::move(file)) {}

    std::error_code Append(std::string_view data) override {
        while (!data.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 20));
            DWORD written = 0;
            if (!WriteFile(m_file.Get(), data.data(), chunk, &written, nullptr) || written == 0) {
                return LastError();
            }
            data.remove_prefix(written);
        }
        return {};
    }

    std::error_code Flush() override {
        return FlushFileBuffers(m_file.Get()) ? std::error_code() : LastError();
    }

    // The handle closes with the object; every record was flushed before it counted.
    std::error_code Close() override { return {}; }

  private:
    Handle m_file;
};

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

std::string Win32FileSystem::UserSettingsFolder() {
    const std::optional<std::string> appData = EnvironmentVariable("APPDATA");
    if (!appData || !IsFullPath(*appData)) {
        return {};
    }
    return Paths().Join(*appData, "Morvane");
}

std::string Win32FileSystem::StateFolder() {
    const std::optional<std::string> localData = EnvironmentVariable("LOCALAPPDATA");
    if (!localData || localData->empty()) {
        return {};
    }
    return Paths().Join(*localData, "Morvane");
}

std::unique_ptr<IAppendFile> Win32FileSystem::CreateAppendFile(const std::string& path,
                                                               std::error_code& error) {
    error.clear();
    if (path.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return nullptr;
    }
    if (std::error_code made = MakeFolders(std::string(Paths().FolderOf(path)))) {
        error = made;
        return nullptr;
    }
    Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        error = LastError();
        return nullptr;
    }
    return std::make_unique<Win32AppendFile>(std::move(file));
}

}  // namespace morvane
