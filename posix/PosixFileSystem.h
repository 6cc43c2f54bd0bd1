// The file system on Linux, keeping the Windows behaviour the dialogs rely on: renames
// never replace an entry, wildcards follow Windows rules, the read-only attribute is the
// owner's write bit and is honoured also for root, and hidden, system and archive live
// in the user.DOSATTRIB extended attribute (the hex string Wine writes and Samba reads).
#pragma once

#include <memory>
#include <string_view>

#include "FileSystem.h"
#include "PosixFolder.h"
#include "SystemMessages.h"

namespace morvane {

class PosixFileSystem : public IFileSystem, public RenameCalls {
  public:
    // ErrorText speaks the language of messagesLocale; "" is the user's (LC_MESSAGES).
    explicit PosixFileSystem(std::string messagesLocale = "")
        : m_messagesLocale(std::move(messagesLocale)) {}

    bool CanAccess(const std::string& path, AccessMode mode) override;
    Result<std::uint32_t> GetAttributes(const std::string& path) override;
    [[nodiscard]] std::error_code SetAttributes(const std::string& path,
                                                std::uint32_t attributes) override;
    Result<std::unique_ptr<IFolder>> OpenFolder(const std::string& folder) override;
    Result<std::int64_t> FileSize(const std::string& path) override;
    Result<FileTimes> GetFileTimes(const std::string& path) override;
    ReadLineResult ReadFirstLine(const std::string& path, std::size_t maxBytes) override;
    WriteFileResult WriteTextFile(const std::string& path, std::string_view content) override;
    Result<std::string> ReadFile(const std::string& path) override;
    [[nodiscard]] std::error_code DeleteFile(const std::string& path) override;
    [[nodiscard]] std::error_code MakeFolders(const std::string& folder) override;
    std::string ErrorText(std::error_code error) override;
    const CharacterSet& NameCharacters() override;
    // PosixStateFiles.cpp
    bool CanCreateFileIn(const std::string& folder) override;
    const PathRules& Paths() override { return PosixPathRules(); }
    // Names and the settings file share the user's character set.
    std::string StoredText(std::string_view text) override { return std::string(text); }
    std::string TextFromStored(std::string_view stored) override { return std::string(stored); }
    std::vector<std::string> DriveList() override;
    // PosixOwnFiles.cpp
    Result<std::string> ReadOwnFile(const std::string& path, std::size_t maxBytes) override;
    [[nodiscard]] std::error_code WriteOwnFile(const std::string& path,
                                               std::string_view content) override;

    // --- Run journals (PosixStateFiles.cpp)
    Result<std::unique_ptr<IJournalFile>> CreateJournalFile(const std::string& path) override;
    Result<std::unique_ptr<IJournalFile>> OpenJournalFile(const std::string& path,
                                                          JournalLock lock) override;
    bool IsRegularFile(const std::string& path) override;
    // --- end of run journals

  private:
    std::string m_messagesLocale;
    std::unique_ptr<SystemMessages> m_messages;  // made when first needed
};

// The volumes DriveList offers, read from the text of /proc/self/mountinfo: the mount
// points at or below /media, /mnt, /run/media and /home that hold no pseudo file system,
// sorted and without duplicates ("/" not included).
std::vector<std::string> MountedVolumes(std::string_view mountInfo);

}  // namespace morvane
