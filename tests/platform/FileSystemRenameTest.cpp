#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UnopenedFolder.h"
#include "support/Platform.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using test::HoldsHere;
using test::NativeFileSystem;
using test::On;
using test::TempDir;
using Names = std::vector<std::string>;

#ifdef _WIN32
// Windows renames one way: MoveFileExW, which never replaces.
enum class Way { MoveFile };

class LimitedFileSystem : public Win32FileSystem {
  public:
    explicit LimitedFileSystem(Way) {}
};

const auto kWays = ::testing::Values(Way::MoveFile);

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
    switch (info.param) {
        case Way::MoveFile:
            return "MoveFile";
    }
    return "";
}
#else

// The three ways a rename can be made, from the best the volume offers down.
enum class Way { NoReplaceRename, LinkAndUnlink, CheckAndRename };

// A file system whose volume lacks the kernel's no-replace rename, and maybe hard links.
class LimitedFileSystem : public PosixFileSystem {
  public:
    explicit LimitedFileSystem(Way way) : m_way(way) {}

    int RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName) override {
        return m_way == Way::NoReplaceRename
                   ? PosixFileSystem::RenameNoReplaceCall(dirFd, oldName, newName)
                   : EINVAL;
    }
    int LinkCall(int dirFd, const char* oldName, const char* newName) override {
        return m_way == Way::CheckAndRename ? EPERM
                                            : PosixFileSystem::LinkCall(dirFd, oldName, newName);
    }

  private:
    Way m_way;
};

const auto kWays = ::testing::Values(Way::NoReplaceRename, Way::LinkAndUnlink, Way::CheckAndRename);

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
    switch (info.param) {
        case Way::NoReplaceRename:
            return "NoReplaceRename";
        case Way::LinkAndUnlink:
            return "LinkAndUnlink";
        case Way::CheckAndRename:
            return "CheckAndRename";
    }
    return "";
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}
#endif

// Runs each case with every way a volume may offer.
class RenameTest : public ::testing::TestWithParam<Way> {
  protected:
    RenameTest() : m_fs(GetParam()) {}
    RenameResult Rename(const std::string& folder, const std::string& oldName,
                        const std::string& newName) {
        return FolderOrUnopened(m_fs.OpenFolder(folder))->Rename(oldName, newName);
    }

    TempDir m_dir;
    LimitedFileSystem m_fs;
};

TEST_P(RenameTest, RenamesTheFileItselfWithoutCopying) {
    m_dir.MakeFile("a.txt", "A");
#ifndef _WIN32  // inode numbers
    ino_t inode = StatOf(m_dir / "a.txt").st_ino;
#endif

    EXPECT_TRUE(Rename(m_dir.Path(), "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"b.txt"}));
    EXPECT_EQ(m_dir.Read("b.txt"), "A");
#ifndef _WIN32
    EXPECT_EQ(StatOf(m_dir / "b.txt").st_ino, inode);
#endif
}

TEST_P(RenameTest, NeverReplacesAnExistingName) {
    m_dir.MakeFile("a.txt", "A");
    m_dir.MakeFile("b.txt", "B");
    if (HoldsHere(On::Linux)) {
        // Windows holds one file of two names that differ in case alone.
        m_dir.MakeFile("B.TXT", "upper");
    }

    EXPECT_FALSE(Rename(m_dir.Path(), "a.txt", "b.txt"));
    if (HoldsHere(On::Linux)) {
        EXPECT_FALSE(Rename(m_dir.Path(), "B.TXT", "b.txt"));
        EXPECT_EQ(m_dir.Names(), (Names{"B.TXT", "a.txt", "b.txt"}));
        EXPECT_EQ(m_dir.Read("B.TXT"), "upper");
    } else {
        // The new name in another spelling is taken as well.
        EXPECT_FALSE(Rename(m_dir.Path(), "a.txt", "B.TXT"));
        EXPECT_EQ(m_dir.Names(), (Names{"a.txt", "b.txt"}));
    }
    EXPECT_EQ(m_dir.Read("a.txt"), "A");
    EXPECT_EQ(m_dir.Read("b.txt"), "B");
}

TEST_P(RenameTest, SameNameSucceedsWithoutTouchingTheFile) {
    m_dir.MakeFile("a.txt", "A");
#ifndef _WIN32  // the inode's change time
    struct stat before = StatOf(m_dir / "a.txt");
#endif

    EXPECT_TRUE(Rename(m_dir.Path(), "a.txt", "a.txt"));
    EXPECT_FALSE(Rename(m_dir.Path(), "missing.txt", "missing.txt"));

#ifndef _WIN32
    struct stat after = StatOf(m_dir / "a.txt");
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
#endif
    EXPECT_EQ(m_dir.Names(), (Names{"a.txt"}));
}

TEST_P(RenameTest, ChangesLetterCaseAlone) {
    m_dir.MakeFile("photo.jpg", "jpeg");

    EXPECT_TRUE(Rename(m_dir.Path(), "photo.jpg", "PHOTO.JPG"));

    EXPECT_EQ(m_dir.Names(), (Names{"PHOTO.JPG"}));
    EXPECT_EQ(m_dir.Read("PHOTO.JPG"), "jpeg");
}

// Hard links, names that are not UTF-8 and the kernel's rename calls are Linux's.
#ifndef _WIN32
// A second name of the same file looks like a case-only change on a case-insensitive
// file system; the detour through a temporary name must be undone, not replace it.
TEST_P(RenameTest, SecondNameOfTheSameFileIsKeptAndTheDetourUndone) {
    m_dir.MakeFile("a.txt", "A");
    ASSERT_EQ(link((m_dir / "a.txt").c_str(), (m_dir / "b.txt").c_str()), 0);

    EXPECT_FALSE(Rename(m_dir.Path(), "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(StatOf(m_dir / "a.txt").st_nlink, 2u);
}

TEST_P(RenameTest, NameThatIsNotUtf8ListsAndRenamesIntact) {
    const std::string oldName = "\xff\xfe.txt";
    const std::string newName = "\x82\xa0\xfe.TXT";  // Shift-JIS bytes, as from Windows
    m_dir.MakeFile(oldName, "bytes");

    std::vector<FoundEntry> found = *m_fs.OpenFolder(m_dir.Path())->Enumerate("*.txt");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, oldName);

    EXPECT_TRUE(Rename(m_dir.Path(), found[0].name, newName));
    EXPECT_EQ(m_dir.Names(), (Names{newName}));
    EXPECT_EQ(m_dir.Read(newName), "bytes");
}
#endif

TEST_P(RenameTest, MissingSourceOrFolderFails) {
    m_dir.MakeFile("a.txt", "A");

    EXPECT_FALSE(Rename(m_dir.Path(), "missing.txt", "b.txt"));
    EXPECT_FALSE(Rename(m_dir / "nowhere", "a.txt", "b.txt"));

    EXPECT_EQ(m_dir.Names(), (Names{"a.txt"}));
}

// Windows names hold no wildcard, and the rename refuses one. On Linux '*' and '?' are
// bytes of a name like any other: a name holding them is given, and given back.
TEST_P(RenameTest, NewNamesWithWildcardsAreRefusedOnWindowsAndGivenOnLinux) {
    m_dir.MakeFile("b.png", "B");

    for (const std::string newName : {"p1.?ng", "p*.png", "*", "?"}) {
        SCOPED_TRACE(newName);
        const RenameResult result = Rename(m_dir.Path(), "b.png", newName);
        if (HoldsHere(On::Windows)) {
            EXPECT_EQ(result.error, std::errc::invalid_argument);
            EXPECT_EQ(m_dir.Names(), (Names{"b.png"}));
            continue;
        }
        EXPECT_TRUE(result) << result.error.message();
        EXPECT_EQ(m_dir.Names(), (Names{newName}));
        EXPECT_EQ(m_dir.Read(newName), "B");
        EXPECT_TRUE(Rename(m_dir.Path(), newName, "b.png"));
        EXPECT_EQ(m_dir.Names(), (Names{"b.png"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameTest, kWays, WayName);

#ifndef _WIN32  // the kernel's rename call, played by the test

// A volume that finds a file under any letter case, as FAT does: the new spelling of a
// file finds the file itself, and says it exists.
class CaseInsensitiveFileSystem : public PosixFileSystem {
  public:
    int RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName) override {
        if (sameFile.first == oldName && sameFile.second == newName) {
            return EEXIST;
        }
        if (failInto.count(newName) != 0) {
            return EIO;
        }
        return PosixFileSystem::RenameNoReplaceCall(dirFd, oldName, newName);
    }

    std::pair<std::string, std::string> sameFile;
    // Names no rename can give.
    std::set<std::string> failInto;
};

TEST(CaseChangeTest, GoesThroughATemporaryNameWhereTheNewSpellingFindsTheFile) {
    TempDir dir;
    dir.MakeFile("photo.jpg", "jpeg");
    CaseInsensitiveFileSystem fs;
    fs.sameFile = {"photo.jpg", "PHOTO.JPG"};

    EXPECT_TRUE(fs.OpenFolder(dir.Path())->Rename("photo.jpg", "PHOTO.JPG"));

    EXPECT_EQ(dir.Names(), (Names{"PHOTO.JPG"}));
    EXPECT_EQ(dir.Read("PHOTO.JPG"), "jpeg");
}

// On a case-sensitive volume another file under the other spelling is a second entry:
// it is never taken for the file itself, and nothing moves.
TEST(CaseChangeTest, AnotherFileUnderTheNewSpellingIsKept) {
    TempDir dir;
    dir.MakeFile("photo.jpg", "small");
    dir.MakeFile("PHOTO.JPG", "LARGE");
    CaseInsensitiveFileSystem fs;

    const RenameResult result = fs.OpenFolder(dir.Path())->Rename("photo.jpg", "PHOTO.JPG");

    EXPECT_EQ(result.error, std::errc::file_exists);
    EXPECT_TRUE(result.strandedName.empty());
    EXPECT_EQ(dir.Names(), (Names{"PHOTO.JPG", "photo.jpg"}));
    EXPECT_EQ(dir.Read("photo.jpg"), "small");
    EXPECT_EQ(dir.Read("PHOTO.JPG"), "LARGE");
}

// When the second step fails, the old name comes back; when that fails twice too, the
// result names the temporary name the file is left under.
TEST(CaseChangeTest, AFileLeftUnderItsTemporaryNameIsNamed) {
    struct Case {
        const char* name;
        bool putBackFails;
    };
    for (const Case c : {Case{"put back", false}, Case{"left over", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.MakeFile("photo.jpg", "jpeg");
        CaseInsensitiveFileSystem fs;
        fs.sameFile = {"photo.jpg", "PHOTO.JPG"};
        fs.failInto.insert("PHOTO.JPG");
        if (c.putBackFails) {
            fs.failInto.insert("photo.jpg");
        }

        const RenameResult result = fs.OpenFolder(dir.Path())->Rename("photo.jpg", "PHOTO.JPG");

        EXPECT_FALSE(result);
        const Names names = dir.Names();
        ASSERT_EQ(names.size(), 1u);
        if (c.putBackFails) {
            EXPECT_EQ(result.strandedName, names[0]);
            EXPECT_TRUE(names[0].starts_with(".morvane-")) << names[0];
        } else {
            EXPECT_TRUE(result.strandedName.empty());
            EXPECT_EQ(names[0], "photo.jpg");
        }
        EXPECT_EQ(dir.Read(names[0]), "jpeg");
    }
}

// A volume with neither the no-replace rename nor hard links that drops a file whose new
// name it refuses in a plain rename, as FUSE FAT does. It may refuse the same names when
// they are made as new files, or take those.
class DroppingVolume : public PosixFileSystem {
  public:
    int RenameNoReplaceCall(int, const char*, const char*) override { return EINVAL; }
    int LinkCall(int, const char*, const char*) override { return EPERM; }
    int CreateExclusiveCall(int dirFd, const char* name) override {
        ++created;
        if (refusesNewFiles && refused.count(name) != 0) {
            return EPERM;
        }
        return PosixFileSystem::CreateExclusiveCall(dirFd, name);
    }
    int PlainRenameCall(int dirFd, const char* oldName, const char* newName) override {
        if (refused.count(newName) != 0) {
            unlinkat(dirFd, oldName, 0);
            return EPERM;
        }
        return PosixFileSystem::PlainRenameCall(dirFd, oldName, newName);
    }

    std::set<std::string> refused{"写真01.jpg", "a<b.jpg",  "a:b.jpg", "a|b.jpg",
                                  "a\"b.jpg",   "a\\b.jpg", "é01.jpg"};
    bool refusesNewFiles = true;
    int created = 0;
};

// The volume shows it takes the new name (made empty and exclusively, then removed) before
// the file is touched: a name it refuses fails and the file keeps its name and content.
TEST(LastFallbackTest, ANameTheVolumeRefusesFailsBeforeTheFileIsTouched) {
    struct Case {
        std::string newName;
        bool taken;
    };
    const Case cases[] = {
        {"写真01.jpg", false}, {"a<b.jpg", false},  {"a:b.jpg", false}, {"a|b.jpg", false},
        {"a\"b.jpg", false},   {"a\\b.jpg", false}, {"é01.jpg", false}, {"photo01.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        TempDir dir;
        dir.MakeFile("IMG_0001.JPG", "jpeg");
        DroppingVolume fs;

        const RenameResult result = fs.OpenFolder(dir.Path())->Rename("IMG_0001.JPG", c.newName);

        EXPECT_EQ(static_cast<bool>(result), c.taken);
        EXPECT_FALSE(result.lost);
        EXPECT_EQ(fs.created, 1);
        const std::string name = c.taken ? c.newName : "IMG_0001.JPG";
        EXPECT_EQ(dir.Names(), (Names{name}));
        EXPECT_EQ(dir.Read(name), "jpeg");
        if (!c.taken) {
            EXPECT_EQ(result.error, std::errc::operation_not_permitted);
        }
    }
}

// Where the volume drops the file all the same, the result says so: the file was there
// and is under neither name now.
TEST(LastFallbackTest, AFileUnderNeitherNameAfterAFailedRenameIsReportedLost) {
    TempDir dir;
    dir.MakeFile("IMG_0001.JPG", "jpeg");
    dir.MakeFile("IMG_0002.JPG", "kept");
    DroppingVolume fs;
    fs.refusesNewFiles = false;
    std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(dir.Path()));

    const RenameResult dropped = folder->Rename("IMG_0001.JPG", "写真01.jpg");
    EXPECT_EQ(dropped.error, std::errc::operation_not_permitted);
    EXPECT_TRUE(dropped.lost);
    EXPECT_EQ(dir.Names(), (Names{"IMG_0002.JPG"}));

    // A file that was not there to begin with is missing, not lost.
    const RenameResult missing = folder->Rename("IMG_0009.JPG", "photo09.jpg");
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(missing.lost);
    EXPECT_EQ(fs.created, 1);
}

#endif

TEST(RenameRefusalTest, NamesThatLeaveTheFolderOrGetCutShortAreRefused) {
    TempDir dir;
    dir.MakeFile("work/a.txt", "A");
    dir.MakeFile("work/sub/inner.txt", "inner");
    const std::string folder = dir / "work";
    NativeFileSystem fs;

    struct Case {
        std::string oldName, newName;
        On on = On::Both;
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
        // Windows separates with '\\' too, and a colon names a drive or a stream.
        {"a.txt", "sub\\a.txt", On::Windows},
        {"a.txt", "..\\a.txt", On::Windows},
        {"a.txt", "C:a.txt", On::Windows},
        {"a.txt", "a.txt:hidden", On::Windows},
        {"sub\\inner.txt", "inner.txt", On::Windows},
        {"..\\work\\a.txt", "b.txt", On::Windows},
    };
    for (const Case& c : cases) {
        if (!HoldsHere(c.on)) {
            continue;
        }
        SCOPED_TRACE("'" + c.oldName + "' -> '" + c.newName + "'");
        EXPECT_FALSE(fs.OpenFolder(folder)->Rename(c.oldName, c.newName));
        EXPECT_EQ(dir.Names(), (Names{"work"}));
        EXPECT_EQ(dir.Names("work"), (Names{"a.txt", "sub"}));
        EXPECT_EQ(dir.Names("work/sub"), (Names{"inner.txt"}));
    }
}

TEST(RenameFolderTest, RenamesAFolderInPlace) {
    TempDir dir;
    dir.MakeFile("old/inner.txt", "inner");
    NativeFileSystem fs;

    EXPECT_TRUE(fs.OpenFolder(dir.Path())->Rename("old", "new"));

    EXPECT_EQ(dir.Names(), (Names{"new"}));
    EXPECT_EQ(dir.Read("new/inner.txt"), "inner");
}

}  // namespace
}  // namespace morvane
