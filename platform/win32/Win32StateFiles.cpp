// The program's state between sessions on Windows: a folder under the user's local
// application data, and files written record by record, on the disk once flushed.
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

}  // namespace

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
