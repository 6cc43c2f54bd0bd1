// A folder held open on Windows: the handle shares no deletion, so the folder can be
// neither moved nor removed while a listing or a run works in it, and every name of the
// run stays in the folder that was opened.
#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "platform/win32/WideApi.h"

namespace morvane {

class Win32Folder : public IFolder {
  public:
    explicit Win32Folder(const std::string& path);

    std::error_code OpenError() const override { return m_openError; }
    std::vector<FoundEntry> Enumerate(std::string_view mask) override;
    bool Access(const std::string& name, AccessMode mode) override;
    std::uint32_t GetAttributes(const std::string& name) override;
    RenameResult Rename(const std::string& oldName, const std::string& newName) override;
    // Win32FolderReads.cpp
    std::optional<FileStamp> Stamp(const std::string& name) override;
    std::unique_ptr<IReadableFile> OpenForReading(const std::string& name) override;

  private:
    std::wstring PathOf(const std::string& name) const;
    RenameResult RenameCaseOnly(const std::wstring& oldPath, const std::wstring& newPath,
                                const std::string& oldName);

    std::string m_path;
    win32::Handle m_handle;
    std::error_code m_openError;
};

// The DOS attributes the program knows, from the system's; kInvalidAttributes stays.
std::uint32_t KnownAttributes(DWORD attributes);
bool AccessAllowed(DWORD attributes, AccessMode mode);

}  // namespace morvane
