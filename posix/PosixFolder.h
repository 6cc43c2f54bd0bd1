// A folder held open by its descriptor on Linux: listings, access tests, attribute reads
// and renames are all made relative to it, so a folder moved or swapped for a link while
// a run goes on can never redirect them to another folder.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <unordered_set>

#include "FileDescriptor.h"
#include "FileSystem.h"

namespace morvane {

// The system calls a rename is made of, each returning 0 or the errno. Tests replace
// them to play a volume that lacks one.
class RenameCalls {
  public:
    virtual ~RenameCalls() = default;
    // A rename that fails with EEXIST when newName exists (renameat2 RENAME_NOREPLACE).
    virtual int RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName);
    virtual int LinkCall(int dirFd, const char* oldName, const char* newName);
    // A plain rename, which replaces newName: only ever called after a check.
    virtual int PlainRenameCall(int dirFd, const char* oldName, const char* newName);
    // Creates name empty, failing with EEXIST when the folder holds it already, and closes
    // it again.
    virtual int CreateExclusiveCall(int dirFd, const char* name);
};

// The identity a status read with STATX_INO and STATX_BTIME tells, as IdentityOf gives it.
std::optional<FileIdentity> IdentityOfStatus(const struct statx& status);

// Whether this process holds a capability (CAP_DAC_OVERRIDE, CAP_FOWNER) in effect.
bool HasEffectiveCapability(int capability);

class PosixFolder : public IFolder {
  public:
    // attributesOf reads the attributes of a path (the file system's own rules).
    PosixFolder(const std::string& path, RenameCalls& calls, IFileSystem& attributesOf);

    // Why the folder could not be opened; the file system hands out only open folders.
    std::error_code OpenError() const { return m_openError; }
    Result<std::vector<FoundEntry>> Enumerate(std::string_view mask) override;
    [[nodiscard]] std::error_code EachEntry(std::string_view mask,
                                            const EntryFound& found) override;
    bool CanAccess(const std::string& name, AccessMode mode) override;
    Result<std::uint32_t> GetAttributes(const std::string& name) override;
    RenameResult Rename(const std::string& oldName, const std::string& newName) override;
    // PosixFolderReads.cpp
    Result<FileStamp> Stamp(const std::string& name) override;
    Result<std::unique_ptr<IReadableFile>> OpenForReading(const std::string& name) override;

    // --- for a plan (PosixVolumeFacts.cpp)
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
    // How a move ended: the system's error (0 on success), and whether the source was seen
    // in place by the step that failed, which a missing source never is.
    struct Move {
        int error = 0;
        bool sourceSeen = false;
    };

    bool IsReadWrite(const std::string& name);
    bool IsReadWrite(const std::string& name, const struct statx& status);
    Move MoveNoReplace(const std::string& oldName, const std::string& newName);
    Move MoveAfterProvingName(const std::string& oldName, const std::string& newName);
    RenameResult Failed(const std::string& oldName, const std::string& newName, Move move);
    bool HasEntry(const std::string& name) const;
    bool IsSameEntry(const std::string& oldName, const std::string& newName);
    const std::unordered_set<std::string>& Names();
    bool HasExactName(const std::string& name);
    RenameResult RenameThroughTemporary(const std::string& oldName, const std::string& newName,
                                        std::error_code refused);
    void Renamed(const std::string& oldName, const std::string& newName);
    std::string ProcPath(const std::string& name) const;

    FileDescriptor m_dir;
    std::error_code m_openError;
    bool m_isRoot = false;
    bool m_readOnlyVolume = false;
    bool m_overridesPermissions = false;
    uid_t m_user = 0;
    RenameCalls& m_calls;
    IFileSystem& m_attributesOf;
    // The folder's names as read once, for telling a second entry from another spelling
    // of the same one on volumes that report different inodes for the two.
    std::unordered_set<std::string> m_names;
    bool m_namesRead = false;

    // --- for a plan (PosixVolumeFacts.cpp)
    // What the folder itself says of the user's rights in it, read once when a plan asks.
    struct FolderRights {
        bool read = false;
        bool sticky = false;           // only a file's owner or the folder's may rename it
        bool mayRenameAny = true;      // the user owns the folder, or may act as every owner
        bool protectedFolder = false;  // immutable or append-only
    };
    const FolderRights& Rights();
    bool ProbeIgnoresCase();
    FolderRights m_rights;
};

}  // namespace morvane
