/*
 * Creates a uniquely named temporary folder, fills it with numbered empty files and sub-folders,
 * and clears it away on destruction. The constructor sets the path before Fill hands it to
 * FillFolder. Empty works from the names read from disk at that moment, so entries renamed since
 * the last fill are found too, and Refill can bring back the starting names.
 */
#include "BenchFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace morvane::bench {
namespace {

std::string CaseOf(const std::string& extension, int variant) {
    std::string result = extension;
    if (variant == 1) {
        for (char& c : result) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    } else if (variant == 2 && !result.empty() && result[0] >= 'a' && result[0] <= 'z') {
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    }
    return result;
}

}  // namespace

BenchFolder::BenchFolder(int count, const std::string& extension)
    : m_count(count), m_extension(extension) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/morvane-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a benchmark folder");
    }
    m_path = pattern;
    Fill();
}

BenchFolder::~BenchFolder() {
    Empty();
    rmdir(m_path.c_str());
}

void FillFolder(const std::string& path, int count, const std::string& extension) {
    mkdir(path.c_str(), 0755);
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Index 99 is the first sub-folder, then 199, 299: a count of 1000 gives 10 folders and
        // 990 files, a count below 100 no folder.
        if (i % 100 == 99) {
            std::snprintf(name, sizeof name, "/dir%07d", i);
            mkdir((path + name).c_str(), 0755);
            continue;
        }
        std::snprintf(name, sizeof name, "/Photo_%07d.", i);
        // The index picks the case: with "jpg", file 0 ends in jpg, 1 in JPG and 2 in Jpg, then 3
        // starts over.
        std::string file = path + name + CaseOf(extension, i % 3);
        int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + file);
        }
        close(fd);
    }
}

void BenchFolder::Fill() {
    FillFolder(m_path, m_count, m_extension);
}

void BenchFolder::Empty() {
    for (const std::string& name : Names()) {
        std::string path = m_path + "/" + name;
        // unlink refuses a directory, so a failure is taken to mean a sub-folder, which rmdir
        // removes only when empty.
        if (unlink(path.c_str()) != 0) {
            rmdir(path.c_str());
        }
    }
}

void BenchFolder::Refill() {
    Empty();
    Fill();
}

std::vector<std::string> BenchFolder::Names() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(m_path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(std::move(name));
            }
        }
        closedir(dir);
    }
    return names;
}

}  // namespace morvane::bench
