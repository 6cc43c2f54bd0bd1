// The file system on Linux, keeping the Windows behaviour the dialogs rely on: renames
// never replace an entry, wildcards follow Windows rules, the read-only attribute is the
// owner's write bit and is honoured also for root, and hidden, system and archive live
// in the user.DOSATTRIB extended attribute (the hex string Wine writes and Samba reads).
#pragma once

#include <memory>
#include <string_view>

#include "FileSystem.h"
#include "PosixFolder.h"

namespace morvane {

class PosixFileSystem : public IFileSystem, public RenameCalls {
  public:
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
    // PosixStateFiles.cpp
    bool CanCreateFileIn(const std::string& folder) override;
    const PathRules& Paths() override { return PosixPathRules(); }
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
};

// What the POSIX layer's files share: the error an errno value names, whole writes and
// reads.
inline std::error_code Errno(int error) {
    return {error, std::generic_category()};
}
// Writes all of content at fd, going on after an interrupted write: false, with errno
// saying why, when a write fails.
bool WriteAll(int fd, std::string_view content);
// Up to maxBytes of the regular file fd, from its start wherever its position is.
Result<std::string> ReadUpTo(int fd, std::size_t maxBytes);
// The whole text of a file the kernel makes (/proc/self/...); empty when it cannot be read.
std::string ReadWholeFile(const char* path);

}  // namespace morvane
