/*
 * Picks the folder from two environment values, the first absolute path winning; the overload that
 * takes the system only fetches the values and leaves the choice to the other.
 */
#include "UserConfigFolder.h"

#include <optional>

#include "FileSystem.h"

namespace morvane {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

}  // namespace

std::string UserConfigFolder(const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgConfigHome)) {
        return JoinPath(xdgConfigHome, "morvane");
    }
    if (IsAbsolute(home)) {
        return JoinPath(JoinPath(home, ".config"), "morvane");
    }
    return {};
}

std::string UserConfigFolder(ISystem& system) {
    const std::optional<std::string> xdgConfigHome = system.EnvironmentVariable("XDG_CONFIG_HOME");
    const std::optional<std::string> home = system.EnvironmentVariable("HOME");
    // An unset variable goes on as a null pointer, which IsAbsolute refuses. The pointers stay
    // good because both optionals live until the call returns.
    return UserConfigFolder(xdgConfigHome ? xdgConfigHome->c_str() : nullptr,
                            home ? home->c_str() : nullptr);
}

}  // namespace morvane
