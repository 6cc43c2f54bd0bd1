// What a folder's volume and the user's rights in it allow, for a plan made before a run:
// read from the folder held open and from each entry's status, never by changing anything.
#include <linux/capability.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>

#include "InPieces.h"
#include "PosixFolder.h"

namespace morvane {
namespace {

// Volume types of Windows' own file systems, not in every kernel's headers.
constexpr unsigned long kNtfsMagic = 0x5346544e;   // the ntfs driver
constexpr unsigned long kNtfs3Magic = 0x7366746e;  // ntfs3

// FAT, exFAT and NTFS keep names in UTF-16, up to 255 units, however many bytes the
// kernel's own limit allows for their UTF-8 spelling.
bool CountsUtf16(unsigned long type) {
    return type == MSDOS_SUPER_MAGIC || type == EXFAT_SUPER_MAGIC || type == kNtfsMagic ||
           type == kNtfs3Magic;
}

enum class CaseRule { Ignores, Tells, Unknown };

// FAT and exFAT find a name in any letter case; Linux's own file systems tell cases
// apart, except in folders made to ignore case (casefold). Of the others (FUSE, network
// volumes, NTFS with its options) nothing is known until a name is looked up.
CaseRule CaseRuleOf(unsigned long type) {
    switch (type) {
        case MSDOS_SUPER_MAGIC:
        case EXFAT_SUPER_MAGIC:
            return CaseRule::Ignores;
        case EXT4_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case RAMFS_MAGIC:
            return CaseRule::Tells;
        default:
            return CaseRule::Unknown;
    }
}

// Linux's own file systems number a file once, whatever its name. FAT numbers files by
// where their names lie, an overlay may copy a file up to another layer when it is
// renamed, and FUSE and network volumes number as their servers choose.
bool KeepsIdentities(unsigned long type) {
    switch (type) {
        case EXT4_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
            return true;
        default:
            return false;
    }
}

std::string OtherCase(std::string_view name) {
    std::string other(name);
    for (char& c : other) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return other;
}

// The processors this process may run on, counted once.
std::size_t UsableProcessors() {
    static const std::size_t count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) != 0) {
            return std::size_t{1};
        }
        return static_cast<std::size_t>(std::max(CPU_COUNT(&set), 1));
    }();
    return count;
}

// A status read is mostly the kernel's walk to the entry, and walks to different entries
// of a folder do not wait for each other; on a network or FUSE volume each waits for the
// server. A long list is looked at in pieces of at least this many entries, one thread
// each, on at most this many threads.
constexpr std::size_t kLeastPerPiece = 256;
constexpr std::size_t kMostPieces = 8;

}  // namespace

VolumeFacts PosixFolder::Volume() {
    VolumeFacts facts;
    const int dirFd = m_dir.Get();
    const long longest = fpathconf(dirFd, _PC_NAME_MAX);
    if (longest > 0) {
        facts.nameLimit = static_cast<std::size_t>(longest);
    }
    struct statfs volume {};
    const unsigned long type =
        fstatfs(dirFd, &volume) == 0 ? static_cast<unsigned long>(volume.f_type) : 0;
    if (CountsUtf16(type)) {
        facts.nameUnits = NameUnits::Utf16;
        facts.nameLimit = 255;
    }
    int flags = 0;
    const bool caseFolded = ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL);
    switch (CaseRuleOf(type)) {
        case CaseRule::Ignores:
            facts.ignoresCase = true;
            break;
        case CaseRule::Tells:
            facts.ignoresCase = caseFolded;
            break;
        case CaseRule::Unknown:
            facts.ignoresCase = caseFolded || ProbeIgnoresCase();
            break;
    }
    facts.keepsIdentities = KeepsIdentities(type);
    facts.readOnly = m_readOnlyVolume;
    // The user needs write and search permission on the folder to add and remove names;
    // the kernel's answer knows groups and access lists, and says no on a read-only mount
    // and for an immutable folder. An append-only folder takes names but gives none away.
    facts.folderWritable =
        faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) == 0 && !Rights().protectedFolder;
    return facts;
}

// A name of the folder holding an ASCII letter, looked up in the other letter case: a
// volume that ignores case finds it, unless the folder holds that spelling as an entry
// of its own. A folder without such a name has nothing another case could collide with.
bool PosixFolder::ProbeIgnoresCase() {
    for (const std::string& name : Names()) {
        const std::string other = OtherCase(name);
        if (other == name) {
            continue;
        }
        if (HasExactName(other)) {
            return false;
        }
        return HasEntry(other);
    }
    return false;
}

// The kernel lets a user rename an entry of a sticky folder only when the user owns the
// entry or the folder, or may act for every owner (CAP_FOWNER).
const PosixFolder::FolderRights& PosixFolder::Rights() {
    if (m_rights.read) {
        return m_rights;
    }
    m_rights.read = true;
    struct statx st {};
    if (statx(m_dir.Get(), "", AT_EMPTY_PATH, STATX_MODE | STATX_UID, &st) != 0) {
        return m_rights;
    }
    m_rights.sticky = (st.stx_mode & S_ISVTX) != 0;
    m_rights.mayRenameAny = st.stx_uid == m_user || HasEffectiveCapability(CAP_FOWNER);
    m_rights.protectedFolder =
        (st.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
    return m_rights;
}

// One status read of the entry itself (a link is never followed for what holds it or for
// its identity) answers all three questions; a link's target is read for the access test alone.
EntryFacts PosixFolder::Examine(const std::string& name) {
    EntryFacts facts;
    if (name.empty() || HoldsNulOrSlash(name)) {
        return facts;
    }
    struct statx own {};
    if (statx(m_dir.Get(), name.c_str(), AT_SYMLINK_NOFOLLOW,
              STATX_MODE | STATX_UID | STATX_INO | STATX_BTIME, &own) != 0) {
        return facts;
    }
    facts.identity = IdentityOfStatus(own);
    facts.readWrite = S_ISLNK(own.stx_mode) ? IsReadWrite(name) : IsReadWrite(name, own);
    const bool immutable = (own.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
    const FolderRights& rights = Rights();
    if (immutable || (rights.sticky && !rights.mayRenameAny && own.stx_uid != m_user)) {
        facts.hold = EntryHold::Protected;
    }
    return facts;
}

// The folder's rights are read before the pieces begin, so that every thread only reads
// what Examine shares.
void PosixFolder::ExamineEach(std::span<const std::string* const> names,
                              std::span<EntryFacts* const> facts) {
    const std::size_t pieces =
        PiecesFor(names.size(), kLeastPerPiece, std::min(UsableProcessors(), kMostPieces));
    if (pieces > 1) {
        Rights();
    }
    WorkInPieces(names.size(), pieces, [this, names, facts](std::size_t first, std::size_t end) {
        IFolder::ExamineEach(names.subspan(first, end - first), facts.subspan(first, end - first));
    });
}

}  // namespace morvane
