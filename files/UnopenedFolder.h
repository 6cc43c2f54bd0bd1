// A folder that could not be opened, for the steps that go on through a folder whatever
// happened to it (a plan, a run): every operation fails with the reason the folder could
// not be opened, and nothing in it is writable.
#pragma once

#include <memory>

#include "FileSystem.h"

namespace morvane {

class UnopenedFolder : public IFolder {
  public:
    explicit UnopenedFolder(std::error_code why) : m_why(why) {}

    Result<std::vector<FoundEntry>> Enumerate(std::string_view) override { return m_why; }
    bool CanAccess(const std::string&, AccessMode) override { return false; }
    Result<std::uint32_t> GetAttributes(const std::string&) override { return m_why; }
    RenameResult Rename(const std::string&, const std::string&) override { return {m_why, {}}; }
    Result<FileStamp> Stamp(const std::string&) override { return m_why; }
    Result<std::unique_ptr<IReadableFile>> OpenForReading(const std::string&) override {
        return m_why;
    }
    VolumeFacts Volume() override {
        VolumeFacts facts;
        facts.folderWritable = false;
        return facts;
    }
    EntryFacts Examine(const std::string&) override { return {}; }
    Result<FileIdentity> Identity() override { return m_why; }
    Result<FileIdentity> IdentityOf(const std::string&) override { return m_why; }
    Result<std::string> HeldPath() override { return m_why; }

  private:
    std::error_code m_why;
};

// The folder opened, or one that fails every operation with the reason it could not be.
inline std::unique_ptr<IFolder> FolderOrUnopened(Result<std::unique_ptr<IFolder>> opened) {
    if (opened) {
        return std::move(*opened);
    }
    return std::make_unique<UnopenedFolder>(opened.Error());
}

}  // namespace morvane
