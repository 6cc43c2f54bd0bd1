// Renames on a real FAT volume through FUSE, which offers neither the kernel's no-replace
// rename nor hard links, and reports other inode numbers for other spellings of a name.
// The volume is a small image made with mkfs.vfat and mounted with fusefat; where the
// machine cannot do that (no /dev/fuse, no tools, no right to mount), the test says why
// and is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PosixFileSystem.h"
#include "support/TempDir.h"

namespace morvane {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

// Runs a program with its arguments, quietly; true when it exits 0.
bool RunQuietly(const std::vector<std::string>& command) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool IsMountPoint(const std::string& path) {
    struct stat self {};
    struct stat parent {};
    return stat(path.c_str(), &self) == 0 && stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

class FuseFatVolumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            GTEST_SKIP() << "no usable /dev/fuse on this machine";
        }
        const std::string image = m_dir / "fat.img";
        m_mount = m_dir.MakeFolder("volume");
        if (!RunQuietly({"truncate", "-s", "4M", image}) || !RunQuietly({"mkfs.vfat", image})) {
            GTEST_SKIP() << "cannot make a FAT image (mkfs.vfat from dosfstools)";
        }
        if (!RunQuietly({"fusefat", "-o", "rw+", image, m_mount}) || !IsMountPoint(m_mount)) {
            GTEST_SKIP() << "cannot mount a FAT image with fusefat";
        }
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted) {
            EXPECT_TRUE(RunQuietly({"fusermount", "-u", m_mount}));
        }
    }

    void MakeFile(const std::string& name, const std::string& content) {
        FILE* file = fopen((m_mount + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs(content.c_str(), file);
        ASSERT_EQ(fclose(file), 0);
    }

    TempDir m_dir;
    std::string m_mount;
    bool m_mounted = false;
    PosixFileSystem m_fs;
};

TEST_F(FuseFatVolumeTest, RenamesNeverReplaceAndChangeCaseAlone) {
    MakeFile("a.txt", "A");
    MakeFile("b.txt", "B");
    MakeFile("photo.jpg", "jpeg");
    std::unique_ptr<IFolder> folder = m_fs.OpenFolder(m_mount);

    EXPECT_TRUE(folder->Rename("a.txt", "c.txt"));
    EXPECT_EQ(folder->Rename("c.txt", "b.txt").error, std::errc::file_exists);
    EXPECT_EQ(folder->Rename("c.txt", "B.TXT").error, std::errc::file_exists);
    EXPECT_TRUE(folder->Rename("photo.jpg", "PHOTO.JPG"));
    EXPECT_TRUE(folder->Rename("b.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names("volume"), (Names{"PHOTO.JPG", "b.txt", "c.txt"}));
    EXPECT_EQ(m_dir.Read("volume/b.txt"), "B");
    EXPECT_EQ(m_dir.Read("volume/c.txt"), "A");
    EXPECT_EQ(m_dir.Read("volume/PHOTO.JPG"), "jpeg");
}

}  // namespace
}  // namespace morvane
