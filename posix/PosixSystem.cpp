/*
 * Answers what the program asks of its Linux session: its own path, environment, folders, clock,
 * error texts and the volumes to offer. Settings and state folders take one path, from the
 * environment through XdgFolderOf to XdgFolder, which sees only its arguments. DriveList likewise
 * hands the text of mountinfo to MountedVolumes, which splits, filters, decodes and sorts it
 * without touching the system. The message table behind ErrorText is the one thing built here and
 * kept between calls.
 */
#include "PosixSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "CharacterSet.h"
#include "PosixFileSystem.h"

namespace morvane {
namespace {

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// mountinfo writes space, tab, newline and backslash in paths as "\ooo".
std::string DecodeMountInfoPath(std::string_view field) {
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash that comes out of "\134"
            // is not read again, so digits after it stay as they are.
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
    // The prefix takes in both "cgroup" and "cgroup2".
    return type.starts_with("cgroup") ||
           std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

bool IsInVolumeFolder(std::string_view mountPoint) {
    static constexpr std::string_view kFolders[] = {"/media", "/mnt", "/run/media", "/home"};
    return std::any_of(std::begin(kFolders), std::end(kFolders), [&](std::string_view folder) {
        // The next character must end the folder's name: "/mnt" and "/mnt/usb" pass, "/mntold"
        // does not. The size test comes first, so the index stays inside the text.
        return mountPoint.starts_with(folder) &&
               (mountPoint.size() == folder.size() || mountPoint[folder.size()] == '/');
    });
}

// The pieces of text between separators, the empty ones left out.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

}  // namespace

Result<std::string> PosixSystem::ProgramFilePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            return Errno(errno);
        }
        // readlink cuts a long path without an error, so a full buffer may hold only part of it:
        // 255 bytes fit in 256, while 256 are read again with 512.
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> PosixSystem::EnvironmentVariable(const std::string& name) {
    // A variable set to nothing gives an empty string, one not set gives nullopt.
    if (const char* value = std::getenv(name.c_str())) {
        return value;
    }
    return std::nullopt;
}

std::string PosixSystem::UserSettingsFolder() {
    return XdgFolderOf("XDG_CONFIG_HOME", ".config");
}

std::string PosixSystem::StateFolder() {
    return XdgFolderOf("XDG_STATE_HOME", ".local/state");
}

std::string PosixSystem::XdgFolderOf(const char* variable, std::string_view underHome) {
    const std::optional<std::string> value = EnvironmentVariable(variable);
    const std::optional<std::string> home = EnvironmentVariable("HOME");
    return XdgFolder(value ? value->c_str() : nullptr, home ? home->c_str() : nullptr, underHome);
}

std::string XdgFolder(const char* value, const char* home, std::string_view underHome) {
    // A relative value counts as not set, and HOME is tried next; with neither absolute the result
    // is empty, which callers must take as no folder.
    if (value != nullptr && value[0] == '/') {
        return JoinPath(value, "morvane");
    }
    if (home != nullptr && home[0] == '/') {
        return JoinPath(JoinPath(home, underHome), "morvane");
    }
    return {};
}

std::int64_t PosixSystem::CurrentTime() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

const CharacterSet& PosixSystem::NameCharacters() {
    return UserCharacterSet();
}

std::string PosixSystem::ErrorText(std::error_code error) {
    // Other categories number their errors their own way, so their values would find the wrong
    // text among the system's.
    if (error.category() != std::generic_category() && error.category() != std::system_category()) {
        return error.message();
    }
    if (!m_messages) {
        m_messages = std::make_unique<SystemMessages>(m_messagesLocale);
    }
    return m_messages->Text(error.value());
}

Result<std::vector<std::string>> PosixSystem::DriveList() {
    // The root comes first and only once, since IsInVolumeFolder refuses "/".
    std::vector<std::string> drives{"/"};
    for (std::string& volume : MountedVolumes(ReadWholeFile("/proc/self/mountinfo"))) {
        drives.push_back(std::move(volume));
    }
    return drives;
}

std::vector<std::string> MountedVolumes(std::string_view mountInfo) {
    std::vector<std::string> volumes;
    for (const std::string_view line : Split(mountInfo, '\n')) {
        // id parent major:minor root mount-point options [optional...] - type source ...
        const std::vector<std::string_view> fields = Split(line, ' ');
        // Optional fields vary in number, so the type is found from the "-" after them: in "36 35
        // 98:0 / /mnt/usb rw shared:1 - ext4 /dev/sdb1 rw" that is index 7, the type 8. The
        // minimum keeps the start within a short line, which the size test then drops.
        auto separator = std::find(fields.begin() + std::min<std::ptrdiff_t>(std::ssize(fields), 6),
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
    // Mounts stacked on one folder give it several lines; unique removes only neighbours, hence
    // the sort before it.
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    return volumes;
}

Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Null means the year does not fit tm_year.
    if (localtime_r(&moment, &local) == nullptr) {
        return std::make_error_code(std::errc::value_too_large);
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return BrokenDownTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace morvane
