/*
 * Makes, mounts and unmounts the FAT image by running command-line tools in child processes. The
 * constructor takes its steps in order, and the first to fail leaves its reason in m_whyNot.
 * m_mounted, set by Mount, tells Remount and the destructor whether there is anything to unmount.
 */
#include "FuseFatVolume.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace morvane::test {
namespace {

// A folder on another device than its parent has a file system mounted on it. A failed stat counts
// as not mounted.
bool IsMountPoint(const std::string& path) {
    struct stat self {};
    struct stat parent {};
    return stat(path.c_str(), &self) == 0 && stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

}  // namespace

bool RunQuietly(const std::vector<std::string>& command) {
    // The child inherits a copy of unwritten stdio buffers; text still in them would be printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr) {
            // _exit leaves the parent's exit handlers alone. Both 126 and 127 are non-zero, so the
            // parent reports failure.
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

FuseFatVolume::FuseFatVolume(const TempDir& dir, Mode mode)
    : m_image(dir / "fat.img"), m_mount(dir.MakeFolder("volume")) {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        m_whyNot = "no usable /dev/fuse on this machine";
    } else if (!RunQuietly({"truncate", "-s", "4M", m_image}) ||
               !RunQuietly({"mkfs.vfat", m_image})) {
        m_whyNot = "cannot make a FAT image (mkfs.vfat from dosfstools)";
    } else if (!Mount(mode)) {
        m_whyNot = "cannot mount a FAT image with fusefat";
    }
}

FuseFatVolume::~FuseFatVolume() {
    if (m_mounted) {
        EXPECT_TRUE(RunQuietly({"fusermount", "-u", m_mount}));
    }
}

bool FuseFatVolume::Mount(Mode mode) {
    std::string options = mode == Mode::ReadWrite ? "rw+" : "ro";
    if (geteuid() == 0) {
        // Every user may reach it, as the tests that drop to an ordinary user need.
        options += ",allow_other";
    }
    // Exit status 0 alone is not taken as proof; the folder must also have become a mount point.
    m_mounted = RunQuietly({"fusefat", "-o", options, m_image, m_mount}) && IsMountPoint(m_mount);
    return m_mounted;
}

bool FuseFatVolume::Remount(Mode mode) {
    // If unmounting fails, m_mounted stays true and the destructor tries again.
    if (!m_mounted || !RunQuietly({"fusermount", "-u", m_mount})) {
        return false;
    }
    m_mounted = false;
    return Mount(mode);
}

}  // namespace morvane::test
