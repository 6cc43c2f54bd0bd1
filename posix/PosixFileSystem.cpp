#include "PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "FileDescriptor.h"
#include "PosixFolder.h"
#include "PosixSystem.h"

namespace morvane {
namespace {

constexpr char kDosAttribName[] = "user.DOSATTRIB";
// The attributes kept in user.DOSATTRIB; read-only and directory come from the inode.
constexpr std::uint32_t kDosBits = kAttrHidden | kAttrSystem | kAttrArchive;

std::error_code ErrorOf(std::errc error) {
    return std::make_error_code(error);
}

// Dot files read as hidden, as Windows tools show them; "." and ".." are folders, not
// dot files.
bool HasDotName(const std::string& path) {
    std::string trimmed = StripTrailingSlashes(path);
    std::string_view name = NameOf(trimmed);
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// The attributes at the start of user.DOSATTRIB: a hex string such as "0x22". Samba's own
// value starts with the same string followed by a NUL and binary data, which is ignored.
std::uint32_t ParseDosAttrib(std::string_view value) {
    if (value.size() < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) {
        return 0;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 2; i < value.size() && i < 10; ++i) {
        char c = value[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        bits = bits << 4 | digit;
    }
    return bits;
}

// The DOS attribute bits stored for path; 0 when there is no value or no xattr support.
std::uint32_t StoredDosBits(const std::string& path) {
    std::array<char, 256> buffer{};
    ssize_t size = getxattr(path.c_str(), kDosAttribName, buffer.data(), buffer.size());
    if (size >= 0) {
        return ParseDosAttrib(std::string_view(buffer.data(), static_cast<std::size_t>(size)));
    }
    if (errno != ERANGE) {
        return 0;
    }
    // A longer value than Samba writes today: fetch it whole.
    size = getxattr(path.c_str(), kDosAttribName, nullptr, 0);
    if (size <= 0) {
        return 0;
    }
    std::string value(static_cast<std::size_t>(size), '\0');
    size = getxattr(path.c_str(), kDosAttribName, value.data(), value.size());
    return size < 0 ? 0 : ParseDosAttrib(value.substr(0, static_cast<std::size_t>(size)));
}

// What storing hidden, system and archive needs: Wine's value ("0x%x" of those bits
// alone), written only when the visible value changes, so a file system without xattrs
// still allows the read-only change.
struct DosBitsChange {
    bool needed = false;
    std::string value;
    bool unhideDotName = false;  // a dot file cannot be unhidden
};

DosBitsChange PlanDosBits(const std::string& path, std::uint32_t wanted) {
    DosBitsChange change;
    const bool dotName = HasDotName(path);
    const std::uint32_t fromName = dotName ? kAttrHidden : 0u;
    change.unhideDotName = dotName && (wanted & kAttrHidden) == 0;
    const std::uint32_t shown = (StoredDosBits(path) & kDosBits) | fromName;
    wanted = (wanted & kDosBits) | fromName;
    if (wanted != shown) {
        std::array<char, 16> value{};
        int length =
            std::snprintf(value.data(), value.size(), "0x%x", static_cast<unsigned>(wanted));
        change.needed = true;
        change.value.assign(value.data(), static_cast<std::size_t>(length));
    }
    return change;
}

// A user xattr takes the owner's write permission, so a read-only file lends it to its
// owner for the one write and gets its mode back at once.
std::error_code StoreDosBits(const std::string& path, mode_t mode, const std::string& value) {
    const bool lent = (mode & S_IWUSR) == 0 && chmod(path.c_str(), mode | S_IWUSR) == 0;
    std::error_code error;
    if (setxattr(path.c_str(), kDosAttribName, value.data(), value.size(), 0) != 0) {
        error = Errno(errno);
    }
    if (lent && chmod(path.c_str(), mode) != 0 && !error) {
        error = Errno(errno);
    }
    return error;
}

// The umask, read without changing it where the kernel shows it.
mode_t CurrentUmask() {
    std::string status = ReadWholeFile("/proc/self/status");
    std::size_t at = status.find("\nUmask:");
    if (at != std::string::npos) {
        return static_cast<mode_t>(std::strtoul(status.c_str() + at + 8, nullptr, 8)) & 0777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Read-only is "chmod a-w"; clearing it is "chmod +w", whose write bits the umask
// decides, the owner's always included.
mode_t ModeForReadOnly(mode_t mode, bool readOnly) {
    const bool isReadOnly = (mode & S_IWUSR) == 0;
    if (readOnly && !isReadOnly) {
        return mode & ~mode_t{0222};
    }
    if (!readOnly && isReadOnly) {
        return mode | (0222 & ~CurrentUmask()) | S_IWUSR;
    }
    return mode;
}

// The file a path finally names: a symbolic link is followed to its target, which need
// not exist yet (writing creates it, as fopen would).
std::error_code FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) {
            return errno == ENOENT ? std::error_code() : Errno(errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            return {};
        }
        std::string link(PATH_MAX, '\0');
        ssize_t size = readlink(target.c_str(), link.data(), link.size());
        if (size < 0) {
            return Errno(errno);
        }
        link.resize(static_cast<std::size_t>(size));
        target = !link.empty() && link[0] == '/' ? link : JoinPath(FolderOf(target), link);
    }
    return ErrorOf(std::errc::too_many_symbolic_link_levels);
}

// Writes content to fd from its start and makes it durable; fd is closed either way.
std::error_code WriteAndClose(FileDescriptor& fd, std::string_view content) {
    std::error_code error;
    if (!WriteAll(fd.Get(), content) || fsync(fd.Get()) != 0) {
        error = Errno(errno);
    }
    const int closeError = fd.Close();
    return error ? error : std::error_code(closeError, std::generic_category());
}

// The way fopen("w") writes: the file is emptied and written where it lies. Only a
// regular file: one that became a pipe since it was looked at is not waited on.
WriteFileResult RewriteInPlace(const std::string& target, std::string_view content) {
    FileDescriptor fd(open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) {
        return {WriteFileStatus::CreateFailed, Errno(errno)};
    }
    if (!S_ISREG(st.st_mode)) {
        return {WriteFileStatus::CreateFailed, ErrorOf(std::errc::invalid_argument)};
    }
    if (ftruncate(fd.Get(), 0) != 0) {
        return {WriteFileStatus::WriteFailed, Errno(errno)};
    }
    if (std::error_code error = WriteAndClose(fd, content)) {
        return {WriteFileStatus::WriteFailed, error};
    }
    return {};
}

bool IsNotPermitted(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// The whole new content under a temporary name beside target, then over target in one
// step. A file of another owner keeps its owner, or is not replaced (EPERM).
WriteFileResult ReplaceWhole(const std::string& target, const struct stat* old,
                             std::string_view content) {
    // 1. The temporary file, in the same folder so that the rename stays on one volume.
    std::string temporary =
        JoinPath(FolderOf(target), "." + std::string(NameOf(target)) + ".XXXXXX");
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return {WriteFileStatus::CreateFailed, Errno(errno)};
    }
    // 2. The old file's permissions and owner, or those fopen("w") gives a new file.
    const mode_t mode = old != nullptr ? old->st_mode & 07777 : 0666 & ~CurrentUmask();
    std::error_code error;
    if (fchmod(fd.Get(), mode) != 0 ||
        (old != nullptr && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
         fchown(fd.Get(), old->st_uid, old->st_gid) != 0)) {
        error = Errno(errno);
    }
    // 3. The content, on the disk before it takes the name.
    if (!error) {
        error = WriteAndClose(fd, content);
    }
    // 4. Over the old file: a reader sees the old content or the new.
    if (!error && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Errno(errno);
    }
    if (error) {
        unlink(temporary.c_str());
        return {
            IsNotPermitted(error) ? WriteFileStatus::CreateFailed : WriteFileStatus::WriteFailed,
            error};
    }
    return {};
}

// A descriptor of path to read from, opened without waiting (a pipe with no writer would
// hold the open up) and kept only when it is a regular file. Otherwise error says why:
// EISDIR for a folder, EINVAL for a pipe, a socket or a device.
FileDescriptor OpenRegularToRead(const std::string& path, std::error_code& error) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0) {
        error = Errno(errno);
        return FileDescriptor();
    }
    if (!S_ISREG(st.st_mode)) {
        error =
            ErrorOf(S_ISDIR(st.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
        return FileDescriptor();
    }
    error.clear();
    return fd;
}

}  // namespace

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

Result<std::string> ReadUpTo(int fd, std::size_t maxBytes) {
    std::string content;
    char buffer[65536];
    while (content.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - content.size());
        const ssize_t got = pread(fd, buffer, want, static_cast<off_t>(content.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Errno(errno);
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

std::string ReadWholeFile(const char* path) {
    const FileDescriptor fd(open(path, O_RDONLY | O_CLOEXEC));
    return fd.IsOpen() ? ReadUpTo(fd.Get(), std::numeric_limits<std::size_t>::max()).ValueOr({})
                       : std::string();
}

bool PosixFileSystem::CanAccess(const std::string& path, AccessMode mode) {
    switch (mode) {
        case AccessMode::Exists:
            return access(path.c_str(), F_OK) == 0;
        case AccessMode::Read:
            return access(path.c_str(), R_OK) == 0;
        case AccessMode::ReadWrite: {
            // access() lets root write anything; the read-only attribute still says no.
            struct stat st {};
            return access(path.c_str(), R_OK | W_OK) == 0 && stat(path.c_str(), &st) == 0 &&
                   (st.st_mode & S_IWUSR) != 0;
        }
    }
    return false;
}

Result<std::uint32_t> PosixFileSystem::GetAttributes(const std::string& path) {
    struct stat st {};
    // A link whose target is missing is left with its own lstat: a file. One that cannot
    // be followed (a loop) cannot be queried.
    if (stat(path.c_str(), &st) != 0 && (errno != ENOENT || lstat(path.c_str(), &st) != 0)) {
        return Errno(errno);
    }
    std::uint32_t attributes = StoredDosBits(path) & kDosBits;
    if (S_ISDIR(st.st_mode)) {
        attributes |= kAttrDirectory;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        attributes |= kAttrReadOnly;
    }
    if (HasDotName(path)) {
        attributes |= kAttrHidden;
    }
    return attributes;
}

std::error_code PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return Errno(errno);
    }
    const mode_t before = st.st_mode & 07777;
    const mode_t after = ModeForReadOnly(before, (attributes & kAttrReadOnly) != 0);
    const DosBitsChange change = PlanDosBits(path, attributes);
    // 1. Read-only: the mode alone.
    if (after != before && chmod(path.c_str(), after) != 0) {
        return Errno(errno);
    }
    // 2. Hidden, system and archive; when they cannot be stored the mode goes back, so
    //    nothing is left half-changed.
    if (change.needed) {
        if (std::error_code error = StoreDosBits(path, after, change.value)) {
            if (after != before) {
                chmod(path.c_str(), before);
            }
            return error;
        }
    }
    return change.unhideDotName ? ErrorOf(std::errc::operation_not_permitted) : std::error_code();
}

Result<std::unique_ptr<IFolder>> PosixFileSystem::OpenFolder(const std::string& folder) {
    auto opened = std::make_unique<PosixFolder>(folder, *this, *this);
    if (const std::error_code error = opened->OpenError()) {
        return error;
    }
    return std::unique_ptr<IFolder>(std::move(opened));
}

Result<std::int64_t> PosixFileSystem::FileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return Errno(errno);
    }
    return static_cast<std::int64_t>(st.st_size);
}

Result<FileTimes> PosixFileSystem::GetFileTimes(const std::string& path) {
    struct statx stx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0) {
        return Errno(errno);
    }
    if ((stx.stx_mask & STATX_BTIME) == 0 || (stx.stx_mask & STATX_MTIME) == 0) {
        return ErrorOf(std::errc::not_supported);
    }
    const Result<BrokenDownTime> creation = PosixLocalTime(stx.stx_btime.tv_sec);
    const Result<BrokenDownTime> lastWrite = PosixLocalTime(stx.stx_mtime.tv_sec);
    if (!creation || !lastWrite) {
        return ErrorOf(std::errc::value_too_large);
    }
    return FileTimes{*creation, *lastWrite};
}

// Opened without waiting: a pipe or a device in the file's place is refused before a
// byte is read, so start-up never hangs on one. A folder reads as a file holding nothing
// that can be read, as fgets finds it.
ReadLineResult PosixFileSystem::ReadFirstLine(const std::string& path, std::size_t maxBytes) {
    std::error_code opened;
    FileDescriptor fd = OpenRegularToRead(path, opened);
    if (!fd.IsOpen()) {
        return {opened == std::errc::is_a_directory ? ReadLineStatus::ReadFailed
                                                    : ReadLineStatus::OpenFailed,
                opened,
                {}};
    }
    std::string line;
    char buffer[4096];
    while (line.size() < maxBytes) {
        const ssize_t got = read(fd.Get(), buffer, std::min(sizeof buffer, maxBytes - line.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Like fgets: a read error fails the line even after some bytes came.
        if (got < 0) {
            return {ReadLineStatus::ReadFailed, Errno(errno), {}};
        }
        if (got == 0) {
            break;
        }
        const std::string_view chunk(buffer, static_cast<std::size_t>(got));
        const std::size_t end = chunk.find('\n');
        if (end != std::string_view::npos) {
            line.append(chunk.substr(0, end + 1));
            break;
        }
        line.append(chunk);
    }
    if (line.empty()) {
        return {ReadLineStatus::ReadFailed, ErrorOf(std::errc::no_message_available), {}};
    }
    return {ReadLineStatus::Ok, {}, std::move(line)};
}

WriteFileResult PosixFileSystem::WriteTextFile(const std::string& path, std::string_view content) {
    // 1. The file itself: a link stays a link, and its target takes the content.
    std::string target;
    if (std::error_code error = FollowLinks(path, target)) {
        return {WriteFileStatus::CreateFailed, error};
    }
    if (NameOf(target).empty()) {
        return {WriteFileStatus::CreateFailed, ErrorOf(std::errc::invalid_argument)};
    }
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        return {WriteFileStatus::CreateFailed, Errno(errno)};
    }
    // 2. What fopen("w") could not open is not replaced either: a folder, a file the
    //    user may not write, and a read-only file, also for root.
    if (exists && S_ISDIR(st.st_mode)) {
        return {WriteFileStatus::CreateFailed, ErrorOf(std::errc::is_a_directory)};
    }
    if (exists && (st.st_mode & S_IWUSR) == 0) {
        return {WriteFileStatus::CreateFailed, ErrorOf(std::errc::permission_denied)};
    }
    if (exists && access(target.c_str(), W_OK) != 0) {
        return {WriteFileStatus::CreateFailed, Errno(errno)};
    }
    // A pipe or a device would hold the window up, or take the folder nowhere.
    if (exists && !S_ISREG(st.st_mode)) {
        return {WriteFileStatus::CreateFailed, ErrorOf(std::errc::invalid_argument)};
    }
    // 3. Whole or nothing where the folder allows a temporary file; where it does not,
    //    the file is rewritten where it lies, as it always could be.
    WriteFileResult whole = ReplaceWhole(target, exists ? &st : nullptr, content);
    if (exists && whole.status == WriteFileStatus::CreateFailed && IsNotPermitted(whole.error)) {
        return RewriteInPlace(target, content);
    }
    return whole;
}

// A pipe in the file's place is refused, never waited on.
Result<std::string> PosixFileSystem::ReadFile(const std::string& path) {
    std::error_code opened;
    FileDescriptor fd = OpenRegularToRead(path, opened);
    if (!fd.IsOpen()) {
        return opened;
    }
    return ReadUpTo(fd.Get(), std::numeric_limits<std::size_t>::max());
}

std::error_code PosixFileSystem::DeleteFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? std::error_code() : Errno(errno);
}

std::error_code PosixFileSystem::MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        return ErrorOf(std::errc::no_such_file_or_directory);
    }
    // Each folder from the top down; one that exists already is passed over.
    std::size_t slash = 0;
    do {
        slash = folder.find('/', slash + 1);
        if (mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
            return Errno(errno);
        }
    } while (slash != std::string::npos);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        return Errno(errno);
    }
    return S_ISDIR(st.st_mode) ? std::error_code() : ErrorOf(std::errc::not_a_directory);
}

// --- Run journals: what waits on nothing

bool PosixFileSystem::IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace morvane
