// Renames on a real FAT volume through FUSE, which offers neither the kernel's no-replace
// rename nor hard links, reports other inode numbers for other spellings of a name, and
// drops a file whose new name it refuses in a plain rename. Where the machine cannot
// mount one, the test says why and is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PosixFileSystem.h"
#include "UnopenedFolder.h"
#include "support/FuseFatVolume.h"
#include "support/TempDir.h"

namespace morvane {
namespace {

using test::FuseFatVolume;
using test::TempDir;
using Names = std::vector<std::string>;

class FuseFatVolumeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!m_volume.WhyNot().empty()) {
            GTEST_SKIP() << m_volume.WhyNot();
        }
        m_mount = m_volume.Path();
    }

    void MakeFile(const std::string& name, const std::string& content) {
        FILE* file = fopen((m_mount + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs(content.c_str(), file);
        ASSERT_EQ(fclose(file), 0);
    }

    TempDir m_dir;
    FuseFatVolume m_volume{m_dir};
    std::string m_mount;
    PosixFileSystem m_fs;
};

TEST_F(FuseFatVolumeTest, RenamesNeverReplaceAndChangeCaseAlone) {
    MakeFile("a.txt", "A");
    MakeFile("b.txt", "B");
    MakeFile("photo.jpg", "jpeg");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_mount));

    EXPECT_TRUE(folder->Rename("a.txt", "c.txt"));
    EXPECT_EQ(folder->Rename("c.txt", "b.txt").error, std::errc::file_exists);
    EXPECT_EQ(folder->Rename("c.txt", "B.TXT").error, std::errc::file_exists);
    EXPECT_TRUE(folder->Rename("photo.jpg", "PHOTO.JPG"));
    EXPECT_TRUE(folder->Rename("b.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names("volume"), (Names{"PHOTO.JPG", "b.txt", "c.txt"}));
    EXPECT_EQ(m_dir.Read("volume/b.txt"), "B");
    EXPECT_EQ(m_dir.Read("volume/c.txt"), "A");
    EXPECT_EQ(m_dir.Read("volume/PHOTO.JPG"), "jpeg");
    // Its inode numbers follow the names, so a run looks at each file after its rename.
    EXPECT_FALSE(folder->Volume().keepsIdentities);
}

// FUSE FAT takes only what FAT's short and long names can hold here: no kanji or accented
// letters, none of < : | " \. A name it refuses fails the rename before the file is
// touched, and the file keeps its name and content; a name it takes is given.
TEST_F(FuseFatVolumeTest, ANameTheVolumeRefusesLeavesTheFileAsItWas) {
    struct Case {
        std::string newName;
        bool taken;
    };
    const Case cases[] = {
        {"写真01.jpg", false}, {"a<b.jpg", false},     {"a:b.jpg", false},
        {"a|b.jpg", false},    {"a\"b.jpg", false},    {"a\\b.jpg", false},
        {"é01.jpg", false},    {"photo 01.jpg", true}, {"photo_01.jpg", true},
    };
    MakeFile("IMG_0001.JPG", "first");
    std::string current = "IMG_0001.JPG";
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_mount));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        const RenameResult result = folder->Rename(current, c.newName);
        EXPECT_EQ(static_cast<bool>(result), c.taken) << result.error.message();
        EXPECT_FALSE(result.lost);
        if (c.taken) {
            current = c.newName;
        }
        EXPECT_EQ(m_dir.Names("volume"), (Names{current}));
        EXPECT_EQ(m_dir.Read("volume/" + current), "first");
    }
}

}  // namespace
}  // namespace morvane
