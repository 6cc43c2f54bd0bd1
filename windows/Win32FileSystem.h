// The file system on Windows, with the original platform's own behaviour: the system's
// wildcard matching, renames that never replace, the real DOS attributes, times in local
// time. Paths are UTF-8 inside the program and UTF-16 at the API.
#pragma once

#include <string_view>

#include "FileSystem.h"

namespace morvane {

class Win32FileSystem : public IFileSystem {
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
    const PathRules& Paths() override { return WindowsPathRules(); }
    // Win32StateFiles.cpp
    bool CanCreateFileIn(const std::string& folder) override;
    // Win32OwnFiles.cpp
    Result<std::string> ReadOwnFile(const std::string& path, std::size_t maxBytes) override;
    [[nodiscard]] std::error_code WriteOwnFile(const std::string& path,
                                               std::string_view content) override;

    // --- Run journals (Win32StateFiles.cpp)
    Result<std::unique_ptr<IJournalFile>> CreateJournalFile(const std::string& path) override;
    Result<std::unique_ptr<IJournalFile>> OpenJournalFile(const std::string& path,
                                                          JournalLock lock) override;
    bool IsRegularFile(const std::string& path) override;
    // --- end of run journals
};

}  // namespace morvane
