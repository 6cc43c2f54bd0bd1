/*
 * Checks what the system reports about the running program and the volumes a user can reach. The
 * volume list is tested twice: once against a fixed mount table, where the exact result is known,
 * and once against the machine's own mounts, where only general properties can be asserted. Two
 * helpers restate the folder and file system rules for that second check, without going through
 * the code under test.
 */
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "PosixSystem.h"

namespace morvane {
namespace {

using Names = std::vector<std::string>;

TEST(ProgramFilePathTest, IsThisRunningProgram) {
    PosixSystem system;
    std::string path = system.ProgramFilePath().ValueOr({});

    // A failed lookup also arrives here as an empty string, and the assertion stops the test
    // before front() is called on it.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(NameOf(path), "morvane_platform_tests");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// The expected list drops the root, repeats and the malformed last line, and is sorted. /mediadisk
// shares only letters with /media, so it is out. The tmpfs at /run/media/ann is out while the
// exfat volume below it stays. Octal escapes are decoded: \040 becomes a space, \134 a backslash.
TEST(MountedVolumesTest, KeepsRealFileSystemsUnderThePersonalFolders) {
    const std::string mountInfo =
        "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "30 27 8:17 / /media/usb rw,nosuid shared:12 - vfat /dev/sdb1 rw\n"
        "31 27 8:18 / /run/media/ann/My\\040Disk rw shared:13 master:2 - exfat /dev/sdb2 rw\n"
        "32 27 8:2 / /home rw - ext4 /dev/sda2 rw\n"
        "33 27 0:40 / /mnt/work rw - overlay overlay rw,lowerdir=/a\n"
        "34 27 0:41 / /mnt/scratch rw - tmpfs tmpfs rw\n"
        "35 27 0:42 / /run/media/ann rw - tmpfs tmpfs rw\n"
        "36 32 0:43 / /home/ann/.gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "37 27 0:44 / /mnt/auto rw - autofs systemd-1 rw\n"
        "38 27 0:45 / /media/cg rw - cgroup2 cgroup2 rw\n"
        "39 27 8:33 / /mediadisk rw - ext4 /dev/sdc1 rw\n"
        "40 27 8:34 / /srv/data rw - ext4 /dev/sdc2 rw\n"
        "41 27 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
        "42 27 8:35 / /home/ann/Back\\134up rw - btrfs /dev/sdc3 rw\n"
        "broken line\n";

    EXPECT_EQ(MountedVolumes(mountInfo), (Names{"/home", "/home/ann/Back\\up", "/media/usb",
                                                "/mnt/work", "/run/media/ann/My Disk"}));
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    // The added slash keeps /mediadisk from counting as below /media.
    return path == folder || path.starts_with(folder + "/");
}

bool HoldsPseudoFileSystem(const std::string& path) {
    struct statfs fs {};
    // A path that cannot be examined counts as not pseudo, so it does not fail the test.
    if (statfs(path.c_str(), &fs) != 0) {
        return false;
    }
    switch (fs.f_type) {
        case TMPFS_MAGIC:
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case AUTOFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

TEST(DriveListTest, StartsWithTheRootAndHoldsOnlyRealVolumesInThePersonalFolders) {
    PosixSystem system;
    Names drives = system.DriveList().ValueOr({});

    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    Names rest(drives.begin() + 1, drives.end());
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    // Finds equal neighbours only, so it rules out all repeats only together with the sorted order
    // checked above.
    EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end()), rest.end());
    for (const std::string& drive : rest) {
        SCOPED_TRACE(drive);
        EXPECT_TRUE(IsAtOrBelow(drive, "/media") || IsAtOrBelow(drive, "/mnt") ||
                    IsAtOrBelow(drive, "/run/media") || IsAtOrBelow(drive, "/home"));
        EXPECT_FALSE(HoldsPseudoFileSystem(drive));
    }
}

}  // namespace
}  // namespace morvane
