#include "platform/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/PosixFolder.h"

namespace morvane {
namespace {

constexpr char kDosAttribName[] = "user.DOSATTRIB";
// The attributes kept in user.DOSATTRIB; read-only and directory come from the inode.
constexpr std::uint32_t kDosBits = kAttrHidden | kAttrSystem | kAttrArchive;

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

// Stores hidden, system and archive as Wine does ("0x%x" of those bits alone). Nothing
// is written when the visible value stays the same, so a file system without xattrs
// still allows the other attribute changes.
bool StoreDosBits(const std::string& path, std::uint32_t wanted) {
    bool dotName = HasDotName(path);
    std::uint32_t fromName = dotName ? kAttrHidden : 0u;
    bool ok = !(dotName && (wanted & kAttrHidden) == 0);  // a dot file cannot be unhidden
    std::uint32_t shown = (StoredDosBits(path) & kDosBits) | fromName;
    wanted = (wanted & kDosBits) | fromName;
    if (wanted == shown) {
        return ok;
    }
    std::array<char, 16> value{};
    int length = std::snprintf(value.data(), value.size(), "0x%x", static_cast<unsigned>(wanted));
    if (setxattr(path.c_str(), kDosAttribName, value.data(), static_cast<std::size_t>(length), 0) !=
        0) {
        return false;
    }
    return ok;
}

std::optional<BrokenDownTime> LocalTime(std::time_t seconds) {
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    return BrokenDownTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
}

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

// The permission bits for a rewritten file: the old file's, or those fopen("w") gives.
mode_t ModeForRewrite(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 07777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// mountinfo writes space, tab, newline and backslash in paths as "\ooo".
std::string DecodeMountInfoPath(std::string_view field) {
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            path += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

bool IsPseudoFileSystem(std::string_view type) {
    static constexpr std::string_view kPseudo[] = {
        "proc",    "sysfs",       "tmpfs",           "devtmpfs",    "devpts",
        "ramfs",   "autofs",      "securityfs",      "debugfs",     "tracefs",
        "pstore",  "bpf",         "mqueue",          "hugetlbfs",   "configfs",
        "fusectl", "binfmt_misc", "efivarfs",        "nsfs",        "rpc_pipefs",
        "nfsd",    "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
    };
    return type.starts_with("cgroup") ||
           std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

bool IsInVolumeFolder(std::string_view mountPoint) {
    static constexpr std::string_view kFolders[] = {"/media", "/mnt", "/run/media", "/home"};
    return std::any_of(std::begin(kFolders), std::end(kFolders), [&](std::string_view folder) {
        return mountPoint.starts_with(folder) &&
               (mountPoint.size() == folder.size() || mountPoint[folder.size()] == '/');
    });
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

std::string ReadWholeFile(const char* path) {
    std::string text;
    if (std::FILE* file = std::fopen(path, "re")) {
        std::array<char, 4096> buffer{};
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            text.append(buffer.data(), got);
        }
        std::fclose(file);
    }
    return text;
}

}  // namespace

std::string PosixFileSystem::ProgramFilePath() {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            return {};
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool PosixFileSystem::Access(const std::string& path, AccessMode mode) {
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

std::uint32_t PosixFileSystem::GetAttributes(const std::string& path) {
    struct stat st {};
    // A link whose target is missing is left with its own lstat: a file. One that cannot
    // be followed (a loop) cannot be queried.
    if (stat(path.c_str(), &st) != 0 && (errno != ENOENT || lstat(path.c_str(), &st) != 0)) {
        return kInvalidAttributes;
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

bool PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    mode_t permissions = st.st_mode & 07777;
    bool wantReadOnly = (attributes & kAttrReadOnly) != 0;
    bool ok = true;
    // Write permission comes back before the xattr is stored and goes after it: a file
    // its owner cannot write takes no user xattr from that owner either.
    if (!wantReadOnly && (permissions & S_IWUSR) == 0) {
        ok = chmod(path.c_str(), permissions | S_IWUSR) == 0 && ok;
    }
    ok = StoreDosBits(path, attributes) && ok;
    if (wantReadOnly && (permissions & 0222) != 0) {
        ok = chmod(path.c_str(), permissions & ~mode_t{0222}) == 0 && ok;
    }
    return ok;
}

std::unique_ptr<IFolder> PosixFileSystem::OpenFolder(const std::string& folder) {
    return std::make_unique<PosixFolder>(folder, *this, *this);
}

std::optional<std::int64_t> PosixFileSystem::FileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<FileTimes> PosixFileSystem::GetFileTimes(const std::string& path) {
    struct statx stx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0 ||
        (stx.stx_mask & STATX_BTIME) == 0 || (stx.stx_mask & STATX_MTIME) == 0) {
        return std::nullopt;
    }
    std::optional<BrokenDownTime> creation = LocalTime(stx.stx_btime.tv_sec);
    std::optional<BrokenDownTime> lastWrite = LocalTime(stx.stx_mtime.tv_sec);
    if (!creation || !lastWrite) {
        return std::nullopt;
    }
    return FileTimes{*creation, *lastWrite};
}

ReadLineResult PosixFileSystem::ReadFirstLine(const std::string& path, std::size_t maxBytes,
                                              std::string& line) {
    line.clear();
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr) {
        return ReadLineResult::OpenFailed;
    }
    while (line.size() < maxBytes) {
        int c = std::getc(file);
        if (c == EOF) {
            break;
        }
        line += static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    // Like fgets: a read error fails the line even after some bytes came.
    bool failed = line.empty() || std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        line.clear();
        return ReadLineResult::ReadFailed;
    }
    return ReadLineResult::Ok;
}

WriteFileResult PosixFileSystem::WriteFileWhole(const std::string& path, std::string_view content) {
    std::string_view name = NameOf(path);
    if (name.empty()) {
        return WriteFileResult::CreateFailed;
    }
    // 1. A temporary file beside the target, so the final rename stays in one file system.
    std::string temporary = JoinPath(FolderOf(path), "." + std::string(name) + ".XXXXXX");
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return WriteFileResult::CreateFailed;
    }
    fchmod(fd, ModeForRewrite(path));
    // 2. All the content, on the disk before it takes the name.
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    // 3. Over the old file in one step: a reader sees the old content or the new.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return WriteFileResult::WriteFailed;
    }
    return WriteFileResult::Ok;
}

std::optional<std::string> PosixFileSystem::DeleteFile(const std::string& path) {
    if (unlink(path.c_str()) == 0) {
        return std::nullopt;
    }
    int error = errno;
    return path + " を削除できません: " + std::strerror(error);
}

std::vector<std::string> PosixFileSystem::DriveList() {
    std::vector<std::string> drives{"/"};
    for (std::string& volume : MountedVolumes(ReadWholeFile("/proc/self/mountinfo"))) {
        drives.push_back(std::move(volume));
    }
    return drives;
}

std::vector<std::string> MountedVolumes(std::string_view mountInfo) {
    std::vector<std::string> volumes;
    std::size_t start = 0;
    while (start < mountInfo.size()) {
        std::size_t end = mountInfo.find('\n', start);
        if (end == std::string_view::npos) {
            end = mountInfo.size();
        }
        // id parent major:minor root mount-point options [optional...] - type source ...
        std::vector<std::string_view> fields = SplitFields(mountInfo.substr(start, end - start));
        start = end + 1;
        auto separator = std::find(fields.begin() + std::min<std::size_t>(fields.size(), 6),
                                   fields.end(), std::string_view("-"));
        if (fields.size() < 6 || separator == fields.end() || separator + 1 == fields.end()) {
            continue;
        }
        std::string mountPoint = DecodeMountInfoPath(fields[4]);
        if (IsInVolumeFolder(mountPoint) && !IsPseudoFileSystem(*(separator + 1))) {
            volumes.push_back(std::move(mountPoint));
        }
    }
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    return volumes;
}

}  // namespace morvane
