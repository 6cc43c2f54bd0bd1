#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/PosixFileSystem.h"
#include "support/TempDir.h"

namespace morvane {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

// A file system whose kernel cannot refuse to replace, so every rename takes the
// link-and-unlink way.
class NoReplaceUnsupportedFileSystem : public PosixFileSystem {
  protected:
    int RenameNoReplaceCall(int, const char*, const char*) override { return EINVAL; }
};

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs each case with the kernel's no-replace rename and with the link-and-unlink way.
class RenameTest : public ::testing::TestWithParam<bool> {
  protected:
    RenameTest() {
        if (GetParam()) {
            m_fs = std::make_unique<NoReplaceUnsupportedFileSystem>();
        } else {
            m_fs = std::make_unique<PosixFileSystem>();
        }
    }
    IFileSystem& fs() { return *m_fs; }

    TempDir m_dir;

  private:
    std::unique_ptr<IFileSystem> m_fs;
};

TEST_P(RenameTest, RenamesTheFileItselfWithoutCopying) {
    m_dir.MakeFile("a.txt", "A");
    ino_t inode = StatOf(m_dir / "a.txt").st_ino;

    EXPECT_TRUE(fs().Rename(m_dir.Path(), "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"b.txt"}));
    EXPECT_EQ(m_dir.Read("b.txt"), "A");
    EXPECT_EQ(StatOf(m_dir / "b.txt").st_ino, inode);
}

TEST_P(RenameTest, NeverReplacesAnExistingName) {
    m_dir.MakeFile("a.txt", "A");
    m_dir.MakeFile("b.txt", "B");
    m_dir.MakeFile("B.TXT", "upper");

    EXPECT_FALSE(fs().Rename(m_dir.Path(), "a.txt", "b.txt"));
    EXPECT_FALSE(fs().Rename(m_dir.Path(), "B.TXT", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"B.TXT", "a.txt", "b.txt"}));
    EXPECT_EQ(m_dir.Read("a.txt"), "A");
    EXPECT_EQ(m_dir.Read("b.txt"), "B");
    EXPECT_EQ(m_dir.Read("B.TXT"), "upper");
}

TEST_P(RenameTest, SameNameSucceedsWithoutTouchingTheFile) {
    m_dir.MakeFile("a.txt", "A");
    struct stat before = StatOf(m_dir / "a.txt");

    EXPECT_TRUE(fs().Rename(m_dir.Path(), "a.txt", "a.txt"));
    EXPECT_FALSE(fs().Rename(m_dir.Path(), "missing.txt", "missing.txt"));

    struct stat after = StatOf(m_dir / "a.txt");
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(m_dir.Names(), (Names{"a.txt"}));
}

TEST_P(RenameTest, ChangesLetterCaseAlone) {
    m_dir.MakeFile("photo.jpg", "jpeg");

    EXPECT_TRUE(fs().Rename(m_dir.Path(), "photo.jpg", "PHOTO.JPG"));

    EXPECT_EQ(m_dir.Names(), (Names{"PHOTO.JPG"}));
    EXPECT_EQ(m_dir.Read("PHOTO.JPG"), "jpeg");
}

// A second name of the same file looks like a case-only change on a case-insensitive
// file system; the detour through a temporary name must be undone, not replace it.
TEST_P(RenameTest, SecondNameOfTheSameFileIsKeptAndTheDetourUndone) {
    m_dir.MakeFile("a.txt", "A");
    ASSERT_EQ(link((m_dir / "a.txt").c_str(), (m_dir / "b.txt").c_str()), 0);

    EXPECT_FALSE(fs().Rename(m_dir.Path(), "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(StatOf(m_dir / "a.txt").st_nlink, 2u);
}

TEST_P(RenameTest, NameThatIsNotUtf8ListsAndRenamesIntact) {
    const std::string oldName = "\xff\xfe.txt";
    const std::string newName = "\x82\xa0\xfe.TXT";  // Shift-JIS bytes, as from Windows
    m_dir.MakeFile(oldName, "bytes");

    std::vector<FoundEntry> found = fs().Enumerate(m_dir.Path(), "*.txt");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, oldName);

    EXPECT_TRUE(fs().Rename(m_dir.Path(), found[0].name, newName));
    EXPECT_EQ(m_dir.Names(), (Names{newName}));
    EXPECT_EQ(m_dir.Read(newName), "bytes");
}

TEST_P(RenameTest, MissingSourceOrFolderFails) {
    m_dir.MakeFile("a.txt", "A");

    EXPECT_FALSE(fs().Rename(m_dir.Path(), "missing.txt", "b.txt"));
    EXPECT_FALSE(fs().Rename(m_dir / "nowhere", "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"a.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LinkAndUnlink" : "NoReplaceRename";
                         });

TEST(RenameRefusalTest, NamesThatLeaveTheFolderOrGetCutShortAreRefused) {
    TempDir dir;
    dir.MakeFile("work/a.txt", "A");
    dir.MakeFile("work/sub/inner.txt", "inner");
    const std::string folder = dir / "work";
    PosixFileSystem fs;

    struct Case {
        std::string oldName, newName;
    };
    const Case cases[] = {
        {"a.txt", ""},
        {"a.txt", "."},
        {"a.txt", ".."},
        {"a.txt", "sub/a.txt"},
        {"a.txt", "../a.txt"},
        {"a.txt", dir / "a.txt"},
        {"a.txt", "x/"},
        {"a.txt", std::string("b.txt\0.jpg", 10)},
        {"sub/inner.txt", "inner.txt"},
        {"", "b.txt"},
        {std::string("a.txt\0z", 7), "b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.oldName + "' -> '" + c.newName + "'");
        EXPECT_FALSE(fs.Rename(folder, c.oldName, c.newName));
        EXPECT_EQ(dir.Names(), (Names{"work"}));
        EXPECT_EQ(dir.Names("work"), (Names{"a.txt", "sub"}));
        EXPECT_EQ(dir.Names("work/sub"), (Names{"inner.txt"}));
    }
}

TEST(RenameFolderTest, RenamesAFolderInPlace) {
    TempDir dir;
    dir.MakeFile("old/inner.txt", "inner");
    PosixFileSystem fs;

    EXPECT_TRUE(fs.Rename(dir.Path(), "old", "new"));

    EXPECT_EQ(dir.Names(), (Names{"new"}));
    EXPECT_EQ(dir.Read("new/inner.txt"), "inner");
}

}  // namespace
}  // namespace morvane
