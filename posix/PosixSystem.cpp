#include "PosixSystem.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "CharacterSet.h"
#include "FileSystem.h"
#include "UserConfigFolder.h"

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Result<std::string> PosixSystem::ProgramFilePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            return std::error_code(errno, std::generic_category());
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> PosixSystem::EnvironmentVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return value;
    }
    return std::nullopt;
}

std::string PosixSystem::UserSettingsFolder() {
    return UserConfigFolder(*this);
}

std::string PosixSystem::StateFolder() {
    const std::optional<std::string> stateHome = EnvironmentVariable("XDG_STATE_HOME");
    if (stateHome && stateHome->starts_with('/')) {
        return JoinPath(*stateHome, "morvane");
    }
    const std::optional<std::string> home = EnvironmentVariable("HOME");
    if (home && home->starts_with('/')) {
        return JoinPath(JoinPath(JoinPath(*home, ".local"), "state"), "morvane");
    }
    return {};
}

std::int64_t PosixSystem::CurrentTime() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

Result<BrokenDownTime> PosixSystem::LocalTimeOf(std::int64_t seconds) {
    return PosixLocalTime(seconds);
}

const CharacterSet& PosixSystem::NameCharacters() {
    return UserCharacterSet();
}

std::string PosixSystem::ErrorText(std::error_code error) {
    if (error.category() != std::generic_category() && error.category() != std::system_category()) {
        return error.message();
    }
    if (!m_messages) {
        m_messages = std::make_unique<SystemMessages>(m_messagesLocale);
    }
    return m_messages->Text(error.value());
}

Result<std::vector<std::string>> PosixSystem::DriveList() {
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
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    return volumes;
}

Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return std::make_error_code(std::errc::value_too_large);
    }
    return BrokenDownTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ReadWholeFile(const char* path) {
    std::string text;
    if (FilePointer file{std::fopen(path, "re")}) {
        std::array<char, 4096> buffer{};
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
            text.append(buffer.data(), got);
        }
    }
    return text;
}

}  // namespace morvane
