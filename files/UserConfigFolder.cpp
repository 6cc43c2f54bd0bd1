/*
 * Picks the settings folder from two environment values, the XDG one first, and only builds the
 * path: nothing is created or looked up on disk.
 */
#include "UserConfigFolder.h"

#include <optional>

namespace morvane {

namespace {

bool IsAbsolute(const char* path) {
    // The null test comes first because an unset variable arrives as a null pointer.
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

std::string UserConfigFolder(IFileSystem& fileSystem) {
    const std::optional<std::string> xdgConfigHome =
        fileSystem.EnvironmentVariable("XDG_CONFIG_HOME");
    const std::optional<std::string> home = fileSystem.EnvironmentVariable("HOME");
    // The pointers borrow from the two strings above, which live until this call returns.
    return UserConfigFolder(xdgConfigHome ? xdgConfigHome->c_str() : nullptr,
                            home ? home->c_str() : nullptr);
}

}  // namespace morvane
