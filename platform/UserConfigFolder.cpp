/*
 * Chooses the settings folder from environment values and creates folder chains on request.
 * Choosing only builds a path; the disk is touched by MakeFolders alone.
 */
#include "platform/UserConfigFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FileSystem.h"

namespace morvane {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::string UserConfigFolder() {
    return UserConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    // Each folder from the top down; one that exists already is passed over.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        if (mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST also comes back for a plain file of that name, so the last word is whether the path
    // really is a folder.
    return IsFolder(folder);
}

}  // namespace morvane
