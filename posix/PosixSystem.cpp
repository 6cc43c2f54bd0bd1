#include "PosixSystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "FileSystem.h"
#include "UserConfigFolder.h"

namespace morvane {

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

Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return std::make_error_code(std::errc::value_too_large);
    }
    return BrokenDownTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace morvane
