/*
 * Makes and removes the on-disk folder that a test works in. The constructor creates a uniquely
 * named folder and keeps its path, which the other methods join with relative names; the
 * destructor deletes the tree. Cleaning up ignores errors, whereas a failed creation of the folder
 * throws.
 */
#include "TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace morvane::test {
namespace {

// Deletes depth first, because rmdir only takes an empty folder. lstat does not follow links, so a
// symbolic link is unlinked itself and its target stays untouched.
void RemoveTree(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        // A test may have taken away the folder's permissions; without this, opendir or the
        // removal of its entries could fail.
        chmod(path.c_str(), 0700);
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    RemoveTree(path + "/" + name);
                }
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/morvane-test-XXXXXX";
    // mkdtemp overwrites the X's in the buffer, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    RemoveTree(m_path);
}

std::string TempDir::operator/(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

std::string TempDir::MakeFolder(std::string_view relative) const {
    std::string path = m_path;
    std::string rest(relative);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find('/', start);
        std::string part =
            rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped: "a//b" yields "a", "" and "b", and creates a and a/b. A folder
        // that already exists makes mkdir fail harmlessly.
        if (!part.empty()) {
            path += "/" + part;
            mkdir(path.c_str(), 0755);
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return path;
}

std::string TempDir::MakeFile(std::string_view relative, std::string_view content) const {
    std::string rel(relative);
    std::size_t slash = rel.rfind('/');
    if (slash != std::string::npos) {
        MakeFolder(rel.substr(0, slash));
    }
    std::string path = *this / rel;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

bool TempDir::Exists(std::string_view relative) const {
    struct stat st {};
    return lstat((*this / relative).c_str(), &st) == 0;
}

// A file that cannot be opened reads as "", just like an empty one; use Exists to tell them apart.
std::string TempDir::Read(std::string_view relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void TempDir::Clear() const {
    // Names returns a finished list, so deleting does not disturb an open directory scan.
    for (const std::string& name : Names()) {
        RemoveTree(*this / name);
    }
    chmod(m_path.c_str(), 0700);
}

std::vector<std::string> TempDir::Names(std::string_view relative) const {
    std::vector<std::string> names;
    std::string path = relative.empty() ? m_path : *this / relative;
    // A folder that cannot be opened gives an empty list.
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace morvane::test
