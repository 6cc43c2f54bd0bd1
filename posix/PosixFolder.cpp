#include "PosixFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace morvane {
namespace {

std::error_code Errno(int error) {
    return {error, std::generic_category()};
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

FoundEntry::Type TypeFromDirent(unsigned char type) {
    switch (type) {
        case DT_DIR:
            return FoundEntry::Type::Directory;
        case DT_REG:
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            return FoundEntry::Type::Other;
        default:
            // A link counts as what it points to, and some file systems do not say.
            return FoundEntry::Type::Unknown;
    }
}

bool IsUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// What a volume without hard links answers a link (FUSE FAT and sshfs say EPERM).
bool LinkIsUnsupported(int error) {
    return IsUnsupported(error) || error == EPERM || error == EMLINK || error == EXDEV;
}

// About as many entries as the folder holds, or more, from its size: every file system
// gives a folder at least 16 bytes per entry (ext4 and XFS about 30, tmpfs 20, btrfs twice
// the names' lengths). A list grown by doubling would write each entry twice or more over
// fresh memory; room reserved and never used costs no memory until it is written.
std::size_t LikelyEntryCount(int dirFd) {
    constexpr std::size_t kBytesPerEntry = 16;
    constexpr std::size_t kMostReserved = std::size_t{1} << 22;
    struct stat st {};
    if (fstat(dirFd, &st) != 0 || st.st_size <= 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(st.st_size) / kBytesPerEntry, kMostReserved);
}

}  // namespace

// Capabilities are root's alone here: another user's file capabilities are not looked for.
bool HasEffectiveCapability(int capability) {
    if (geteuid() != 0) {
        return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

namespace {

// Device and inode, with the birth time where the file system records one.
Result<FileIdentity> IdentityAt(int dirFd, const char* name, int flags) {
    struct statx st {};
    if (statx(dirFd, name, flags, STATX_INO | STATX_BTIME, &st) != 0) {
        return Errno(errno);
    }
    if (std::optional<FileIdentity> identity = IdentityOfStatus(st)) {
        return *identity;
    }
    return Errno(ENOTSUP);
}

}  // namespace

std::optional<FileIdentity> IdentityOfStatus(const struct statx& st) {
    if ((st.stx_mask & STATX_INO) == 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.volume = makedev(st.stx_dev_major, st.stx_dev_minor);
    identity.file = st.stx_ino;
    if ((st.stx_mask & STATX_BTIME) != 0) {
        identity.born =
            static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec;
    }
    return identity;
}

int RenameCalls::RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName) {
    return renameat2(dirFd, oldName, dirFd, newName, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int RenameCalls::LinkCall(int dirFd, const char* oldName, const char* newName) {
    return linkat(dirFd, oldName, dirFd, newName, 0) == 0 ? 0 : errno;
}

int RenameCalls::PlainRenameCall(int dirFd, const char* oldName, const char* newName) {
    return renameat(dirFd, oldName, dirFd, newName) == 0 ? 0 : errno;
}

// The empty file is made without opening it where the volume allows: a FUSE volume
// whose file was opened hides it under ".fuse_hidden…" when it is removed before the
// close has reached the volume, and the user would see that name for a moment.
int RenameCalls::CreateExclusiveCall(int dirFd, const char* name) {
    if (mknodat(dirFd, name, S_IFREG | 0600, 0) == 0) {
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
    const FileDescriptor created(
        openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return created.IsOpen() ? 0 : errno;
}

PosixFolder::PosixFolder(const std::string& path, RenameCalls& calls, IFileSystem& attributesOf)
    : m_dir(open(path.empty() ? "" : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      m_calls(calls),
      m_attributesOf(attributesOf) {
    if (!m_dir.IsOpen()) {
        m_openError = Errno(errno);
        return;
    }
    // The root is its own parent, however its path was spelt ("/", "/.", "/tmp/..").
    struct stat self {};
    struct stat parent {};
    m_isRoot = fstat(m_dir.Get(), &self) == 0 && fstatat(m_dir.Get(), "..", &parent, 0) == 0 &&
               self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
    struct statvfs volume {};
    m_readOnlyVolume = fstatvfs(m_dir.Get(), &volume) != 0 || (volume.f_flag & ST_RDONLY) != 0;
    m_user = geteuid();
    // Root with its usual capabilities, not a root stripped of them.
    m_overridesPermissions = HasEffectiveCapability(CAP_DAC_OVERRIDE);
}

Result<std::vector<FoundEntry>> PosixFolder::Enumerate(std::string_view mask) {
    std::vector<FoundEntry> entries;
    entries.reserve(LikelyEntryCount(m_dir.Get()));
    const std::error_code error =
        EachEntry(mask, [&](std::string_view name, FoundEntry::Type type) {
            entries.push_back(FoundEntry{std::string(name), type});
        });
    if (error) {
        return error;
    }
    return entries;
}

std::error_code PosixFolder::EachEntry(std::string_view mask, const EntryFound& found) {
    if (mask.find('/') != std::string_view::npos) {
        return {};  // no name holds a separator
    }
    // A stream of its own, so the held descriptor's position is never shared.
    FileDescriptor reader(openat(m_dir.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!reader.IsOpen()) {
        return Errno(errno);
    }
    DirectoryStream dir(fdopendir(reader.Get()));
    if (dir.Get() == nullptr) {
        return Errno(errno);
    }
    reader.Release();
    while (dirent* entry = readdir(dir.Get())) {
        std::string_view name = entry->d_name;
        if ((m_isRoot && name == "..") || !MatchWildcard(mask, name)) {
            continue;
        }
        found(name, TypeFromDirent(entry->d_type));
    }
    return {};
}

bool PosixFolder::CanAccess(const std::string& name, AccessMode mode) {
    if (name.empty() || HoldsNulOrSlash(name)) {
        return false;
    }
    switch (mode) {
        case AccessMode::Exists:
            return faccessat(m_dir.Get(), name.c_str(), F_OK, 0) == 0;
        case AccessMode::Read:
            return faccessat(m_dir.Get(), name.c_str(), R_OK, 0) == 0;
        case AccessMode::ReadWrite:
            return IsReadWrite(name);
    }
    return false;
}

// Readable and writable, where a file whose read-only attribute is set (no owner write
// bit) is not writable, also for root. A run asks this of every file, so the answer comes
// from the one status read where that settles it: for a process that may override file
// permissions, and for the file's owner, whose access the owner bits alone decide. Anyone
// else is asked of the kernel, which knows groups and access lists.
bool PosixFolder::IsReadWrite(const std::string& name) {
    struct statx st {};
    return statx(m_dir.Get(), name.c_str(), 0, STATX_MODE | STATX_UID, &st) == 0 &&
           IsReadWrite(name, st);
}

// status is the file's own, read with its link followed.
bool PosixFolder::IsReadWrite(const std::string& name, const struct statx& st) {
    if ((st.stx_mode & S_IWUSR) == 0) {
        return false;
    }
    const bool immutableKnown = (st.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0;
    if (immutableKnown && (st.stx_attributes & STATX_ATTR_IMMUTABLE) == 0 && !m_readOnlyVolume &&
        (st.stx_mask & STATX_UID) != 0 && S_ISREG(st.stx_mode)) {
        if (m_overridesPermissions) {
            return true;
        }
        if (st.stx_uid == m_user) {
            return (st.stx_mode & S_IRUSR) != 0;
        }
    }
    return faccessat(m_dir.Get(), name.c_str(), R_OK | W_OK, 0) == 0;
}

// The path of an entry through this process's own descriptor: it names the entry of the
// folder held open, wherever the folder's path now leads.
std::string PosixFolder::ProcPath(const std::string& name) const {
    return "/proc/self/fd/" + std::to_string(m_dir.Get()) + "/" + name;
}

Result<std::uint32_t> PosixFolder::GetAttributes(const std::string& name) {
    if (name.empty() || HoldsNulOrSlash(name)) {
        return Errno(EINVAL);
    }
    return m_attributesOf.GetAttributes(ProcPath(name));
}

// 1. The kernel's rename that refuses to replace.
// 2. Where the volume lacks it, a hard link, which refuses an existing name and keeps
//    the file itself (its identity and times), then removing the old name.
// 3. Where it has neither (FUSE FAT, sshfs), the new name proved first, then a plain
//    rename (MoveAfterProvingName).
PosixFolder::Move PosixFolder::MoveNoReplace(const std::string& oldName,
                                             const std::string& newName) {
    const int dirFd = m_dir.Get();
    int error = m_calls.RenameNoReplaceCall(dirFd, oldName.c_str(), newName.c_str());
    if (!IsUnsupported(error)) {
        return {error, error != ENOENT};
    }
    error = m_calls.LinkCall(dirFd, oldName.c_str(), newName.c_str());
    if (error == 0) {
        if (unlinkat(dirFd, oldName.c_str(), 0) != 0) {
            const int unlinkError = errno;
            unlinkat(dirFd, newName.c_str(), 0);
            return {unlinkError, true};
        }
        return {};
    }
    if (!LinkIsUnsupported(error)) {
        return {error, error != ENOENT};
    }
    return MoveAfterProvingName(oldName, newName);
}

// Such a volume may drop a file whose new name it refuses in a plain rename (FUSE FAT
// does, for names FAT cannot hold), so the file is touched only once the volume has shown
// that it takes the name:
// 1. the source must be there;
// 2. the new name is made empty and exclusively, which also refuses a name that is taken,
//    in any spelling the volume counts as the same;
// 3. it is removed again, and the file is renamed to it.
// Another program could take the name between 3 and the rename; such a volume offers no
// atomic way, the gap is one system call wide, and copying instead would change the
// file's identity and times.
PosixFolder::Move PosixFolder::MoveAfterProvingName(const std::string& oldName,
                                                    const std::string& newName) {
    const int dirFd = m_dir.Get();
    if (!HasEntry(oldName)) {
        return {errno, false};
    }
    if (const int error = m_calls.CreateExclusiveCall(dirFd, newName.c_str())) {
        return {error, true};
    }
    if (unlinkat(dirFd, newName.c_str(), 0) != 0) {
        return {errno, true};
    }
    return {m_calls.PlainRenameCall(dirFd, oldName.c_str(), newName.c_str()), true};
}

bool PosixFolder::HasEntry(const std::string& name) const {
    struct stat st {};
    return fstatat(m_dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// A failed rename leaves the file under its old name, or under the new one where the
// system reported a failure after all. A file that was in place and is now under neither
// is reported: the run must not pass over it in silence.
RenameResult PosixFolder::Failed(const std::string& oldName, const std::string& newName,
                                 Move move) {
    RenameResult result{Errno(move.error), {}};
    result.lost = move.sourceSeen && !HasEntry(oldName) && !HasEntry(newName);
    return result;
}

const std::unordered_set<std::string>& PosixFolder::Names() {
    if (!m_namesRead) {
        m_namesRead = true;
        // A folder that cannot be read knows no names: every entry is then told apart
        // by its inode alone.
        for (FoundEntry& entry : Enumerate("*").ValueOr({})) {
            m_names.insert(std::move(entry.name));
        }
    }
    return m_names;
}

bool PosixFolder::HasExactName(const std::string& name) {
    return Names().count(name) != 0;
}

void PosixFolder::Renamed(const std::string& oldName, const std::string& newName) {
    if (m_namesRead) {
        m_names.erase(oldName);
        m_names.insert(newName);
    }
}

// On a case-insensitive volume a change of case alone finds the source itself under the
// new name. Most such volumes report the same inode for both spellings; FUSE FAT reports
// different ones, so there two names differing only in case, of which the new one is
// no entry of the folder, are taken as the same entry.
bool PosixFolder::IsSameEntry(const std::string& oldName, const std::string& newName) {
    struct stat source {};
    struct stat target {};
    if (fstatat(m_dir.Get(), oldName.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (fstatat(m_dir.Get(), newName.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        return true;
    }
    return EqualNoCase(oldName, newName) && !HasExactName(newName);
}

RenameResult PosixFolder::RenameThroughTemporary(const std::string& oldName,
                                                 const std::string& newName,
                                                 std::error_code refused) {
    // 1. Move the entry to a name that collides with nothing.
    static unsigned counter = 0;
    std::string temporary;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = ".morvane-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        error = MoveNoReplace(oldName, temporary).error;
    }
    if (error != 0) {
        return {refused, {}};
    }
    // 2. Give it the new name, which no longer finds the entry itself.
    error = MoveNoReplace(temporary, newName).error;
    if (error == 0) {
        Renamed(oldName, newName);
        return {};
    }
    // 3. The new name belongs to another entry: put the old name back, trying twice; a
    //    file left under the temporary name is reported, never left unnoticed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (MoveNoReplace(temporary, oldName).error == 0) {
            return {Errno(error), {}};
        }
    }
    return {Errno(error), temporary};
}

RenameResult PosixFolder::Rename(const std::string& oldName, const std::string& newName) {
    if (!IsPlainNewName(newName) || oldName.empty() || HoldsNulOrSlash(oldName)) {
        return {Errno(EINVAL), {}};
    }
    if (oldName == newName) {
        struct stat st {};
        return {fstatat(m_dir.Get(), oldName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    ? std::error_code()
                    : Errno(errno),
                {}};
    }
    const Move move = MoveNoReplace(oldName, newName);
    if (move.error == 0) {
        Renamed(oldName, newName);
        return {};
    }
    if (move.error != EEXIST || !IsSameEntry(oldName, newName)) {
        return Failed(oldName, newName, move);
    }
    return RenameThroughTemporary(oldName, newName, Errno(move.error));
}

// --- Run journals

Result<FileIdentity> PosixFolder::Identity() {
    return IdentityAt(m_dir.Get(), "", AT_EMPTY_PATH);
}

Result<FileIdentity> PosixFolder::IdentityOf(const std::string& name) {
    if (name.empty() || HoldsNulOrSlash(name)) {
        return Errno(EINVAL);
    }
    return IdentityAt(m_dir.Get(), name.c_str(), AT_SYMLINK_NOFOLLOW);
}

// The kernel's own name for the descriptor: the path the folder has now, with every link
// and ".." resolved. A folder that was removed has none.
Result<std::string> PosixFolder::HeldPath() {
    struct stat st {};
    if (fstat(m_dir.Get(), &st) != 0) {
        return Errno(errno);
    }
    if (st.st_nlink == 0) {
        return Errno(ENOENT);
    }
    std::string path(256, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(m_dir.Get());
    for (;;) {
        const ssize_t size = readlink(link.c_str(), path.data(), path.size());
        if (size < 0) {
            return Errno(errno);
        }
        if (static_cast<std::size_t>(size) < path.size()) {
            path.resize(static_cast<std::size_t>(size));
            break;
        }
        path.resize(path.size() * 2);
    }
    // What is no path of the file system (a folder of another mount namespace) is no use.
    if (path.empty() || path[0] != '/') {
        return Errno(ENOENT);
    }
    return path;
}

}  // namespace morvane
