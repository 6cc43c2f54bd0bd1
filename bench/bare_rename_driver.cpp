// The bare system calls a serial run comes down to, for timing the whole program beside
// them: one listing of the folder, then per file an access test and a rename that refuses
// to replace, on the folder's descriptor. It also fills a folder for a fresh run.
//
// The plain loop renames the files in the order the folder lists them, which numbers them
// in no order a user would choose; a serial run renames them in the list's order. On ext4
// the same renames cost the kernel more in that order (each old name is looked for at
// another place of the directory, not at the start of the block the last one left), so
// the loop in the list's order is the baseline for the same work.
//
//   bare_rename_driver fill FOLDER COUNT   makes FOLDER with COUNT entries (see BenchFolder)
//   bare_rename_driver fill-shift FOLDER COUNT
//                                          makes FOLDER with img00000.jpg ... for a shift
//   bare_rename_driver run FOLDER          renames every *.jpg (any case) to img%05d.jpg
//   bare_rename_driver run-in-order FOLDER the same in the list's order: names sorted with
//                                          ASCII letters folded, ties by their bytes
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BenchFolder.h"

namespace {

bool EndsWithJpg(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'j' && (tail[2] | 0x20) == 'p' &&
           (tail[3] | 0x20) == 'g';
}

// The list's name order: ASCII letters without case, then the bytes.
bool InListOrder(const std::string& a, const std::string& b) {
    const int folded = strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

int Run(const char* folder, bool inListOrder) {
    const int dirFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = dirFd < 0 ? nullptr : fdopendir(dup(dirFd));
    if (dir == nullptr) {
        std::perror(folder);
        return 1;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (EndsWithJpg(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    if (inListOrder) {
        std::sort(names.begin(), names.end(), InListOrder);
    }
    char newName[32];
    int renamed = 0;
    for (const std::string& name : names) {
        std::snprintf(newName, sizeof newName, "img%05d.jpg", renamed);
        if (faccessat(dirFd, name.c_str(), R_OK | W_OK, 0) != 0 ||
            renameat2(dirFd, name.c_str(), dirFd, newName, RENAME_NOREPLACE) != 0) {
            std::perror(name.c_str());
            return 1;
        }
        ++renamed;
    }
    close(dirFd);
    std::printf("%d\n", renamed);
    return 0;
}

}  // namespace

// Files numbered from 0, which a serial run from 1 shifts up by one: each new name is the
// next file's name.
int FillShift(const char* folder, int count) {
    if (mkdir(folder, 0755) != 0) {
        std::perror(folder);
        return 1;
    }
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/img%05d.jpg", i);
        const int fd =
            open((std::string(folder) + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(name);
            return 1;
        }
        close(fd);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "fill-shift") == 0) {
        return FillShift(argv[2], std::atoi(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "fill") == 0) {
        morvane::bench::FillFolder(argv[2], std::atoi(argv[3]), "jpg");
        return 0;
    }
    if (argc == 3 &&
        (std::strcmp(argv[1], "run") == 0 || std::strcmp(argv[1], "run-in-order") == 0)) {
        return Run(argv[2], std::strcmp(argv[1], "run-in-order") == 0);
    }
    std::fputs("usage: bare_rename_driver fill|fill-shift FOLDER COUNT | run|run-in-order FOLDER\n",
               stderr);
    return 2;
}
