// A folder held open on Windows: the handle shares no deletion, so the folder can be
// neither moved nor removed while a listing or a run works in it, and every name of the
// run stays in the folder that was opened.
#pragma once

#include <string>

#include "FileSystem.h"
#include "WideApi.h"

namespace morvane {

class Win32Folder : public IFolder {
  public:
    explicit Win32Folder(const std::string& path);

    // Why the folder could not be opened. The file system hands out only open folders, so
    // every other call takes the folder as open.
    std::error_code OpenError() const { return m_openError; }
    Result<std::vector<FoundEntry>> Enumerate(std::string_view mask) override;
    bool CanAccess(const std::string& name, AccessMode mode) override;
    Result<std::uint32_t> GetAttributes(const std::string& name) override;
    RenameResult Rename(const std::string& oldName, const std::string& newName) override;
    // Win32FolderReads.cpp
    Result<FileStamp> Stamp(const std::string& name) override;
    Result<std::unique_ptr<IReadableFile>> OpenForReading(const std::string& name) override;

    // --- for a plan
    VolumeFacts Volume() override;
    EntryFacts Examine(const std::string& name) override;
    void ExamineEach(std::span<const std::string* const> names,
                     std::span<EntryFacts* const> facts) override;

    // --- Run journals
    Result<FileIdentity> Identity() override;
    Result<FileIdentity> IdentityOf(const std::string& name) override;
    Result<std::string> HeldPath() override;
    // --- end of run journals

  private:
    // A single entry of the folder: no separator, no drive or stream colon, no wildcard,
    // not the folder itself or its parent, and no NUL, where the system would end the
    // name short.
    static bool IsPlainName(const std::string& name);
    std::wstring PathOf(const std::string& name) const;
    RenameResult RenameCaseOnly(const std::wstring& oldPath, const std::wstring& newPath,
                                const std::string& oldName);
    static RenameResult Failed(const std::wstring& oldPath, const std::wstring& newPath);

    std::string m_path;
    win32::Handle m_handle;
    std::error_code m_openError;
};

// The DOS attributes the program knows, from the system's; the last error when they are
// INVALID_FILE_ATTRIBUTES.
Result<std::uint32_t> KnownAttributes(DWORD attributes);
bool AccessAllowed(DWORD attributes, AccessMode mode);
// The volume's serial number and the file's index on it, from an open handle.
Result<FileIdentity> IdentityOfHandle(HANDLE handle);

}  // namespace morvane
