#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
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

Names SortedNames(const std::vector<FoundEntry>& found) {
    Names names;
    for (const FoundEntry& entry : found) {
        names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class EnumerateTest : public ::testing::Test {
  protected:
    std::vector<FoundEntry> List(const std::string& folder, const std::string& mask) {
        // A folder that cannot be opened or read lists nothing.
        return FolderOrUnopened(m_fs.OpenFolder(folder))->Enumerate(mask).ValueOr({});
    }

    EnumerateTest() {
        m_dir.MakeFile("a.JPG");
        m_dir.MakeFile("b.jpg");
        m_dir.MakeFile("c.txt");
        m_dir.MakeFile("noext");
        m_dir.MakeFile(".hidden");
        m_dir.MakeFolder("sub");
        m_dir.MakeFolder("notes.txt");
#ifndef _WIN32  // a symbolic link and a pipe, as Linux has them
        EXPECT_EQ(symlink("c.txt", (m_dir / "link").c_str()), 0);
        EXPECT_EQ(mkfifo((m_dir / "pipe").c_str(), 0644), 0);
#endif
    }

    TempDir m_dir;
    NativeFileSystem m_fs;
};

TEST_F(EnumerateTest, ListsTheNamesTheMaskMatches) {
    struct Case {
        std::string mask;
        Names names;
        On on = On::Both;
    };
    const Case cases[] = {
        {"*.jpg", {"a.JPG", "b.jpg"}},
        {"*.JPG", {"a.JPG", "b.jpg"}},
        {"*.txt", {"c.txt", "notes.txt"}},
        {"?.txt", {"c.txt"}},
        {"*.*",
         {".", "..", ".hidden", "a.JPG", "b.jpg", "c.txt", "link", "noext", "notes.txt", "pipe",
          "sub"},
         On::Linux},
        {"*.*",
         {".", "..", ".hidden", "a.JPG", "b.jpg", "c.txt", "noext", "notes.txt", "sub"},
         On::Windows},
        {"*.zip", {}},
        // A mask is matched against the names of this folder, never a path to another.
        {"sub/*.*", {}},
        {"../*.*", {}},
        {"sub\\*.*", {}, On::Windows},
        {"..\\*.*", {}, On::Windows},
    };
    for (const Case& c : cases) {
        if (!HoldsHere(c.on)) {
            continue;
        }
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(SortedNames(List(m_dir.Path(), c.mask)), c.names);
    }
}

TEST_F(EnumerateTest, TellsTheTypeWhereTheListingKnowsIt) {
    std::map<std::string, FoundEntry::Type> types;
    for (const FoundEntry& entry : List(m_dir.Path(), "*.*")) {
        types[entry.name] = entry.type;
    }
    using Type = FoundEntry::Type;
    std::map<std::string, Type> expected = {
        {".", Type::Directory}, {"..", Type::Directory},        {".hidden", Type::Other},
        {"a.JPG", Type::Other}, {"b.jpg", Type::Other},         {"c.txt", Type::Other},
        {"noext", Type::Other}, {"notes.txt", Type::Directory}, {"sub", Type::Directory},
    };
    if (HoldsHere(On::Linux)) {
        // A link counts as what it points to, which the listing does not say.
        expected["link"] = Type::Unknown;
        expected["pipe"] = Type::Other;
    }
    EXPECT_EQ(types, expected);
}

TEST_F(EnumerateTest, OnlyTheRootHasNoParentEntry) {
    EXPECT_EQ(SortedNames(List(m_dir / "sub", "*.*")), (Names{".", ".."}));
    EXPECT_EQ(SortedNames(List(m_dir / "sub", "..")), (Names{".."}));

    // The root is known by being its own parent, however its path is spelt.
#ifdef _WIN32
    const std::string top(
        m_fs.Paths().Join("C:", m_dir.Path().substr(3, m_dir.Path().find('\\', 3) - 3)));
    for (const std::string& root :
         std::vector<std::string>{"C:", "C:\\", "C:\\.", top + "\\..", top + "\\..\\"}) {
#else
    for (const std::string root : {"/", "//", "/.", "/tmp/..", "/tmp/../"}) {
#endif
        SCOPED_TRACE(root);
        Names names = SortedNames(List(root, "*.*"));
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
        EXPECT_TRUE(List(root, "..").empty());
    }
}

TEST_F(EnumerateTest, FolderThatCannotBeReadGivesNothing) {
    EXPECT_TRUE(List(m_dir / "missing", "*.*").empty());
    EXPECT_TRUE(List(m_dir / "c.txt", "*.*").empty());
    EXPECT_EQ(m_fs.OpenFolder(m_dir / "missing").Error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(m_fs.OpenFolder(m_dir / "c.txt").Error(), std::errc::not_a_directory);
    EXPECT_FALSE(m_fs.OpenFolder(m_dir.Path()).Error());
}

#ifndef _WIN32  // a symbolic link in the place of a folder that is held open
// An open folder keeps listing, testing and reading attributes in the folder it opened,
// after its path has been given to another folder.
TEST_F(EnumerateTest, AnOpenFolderStaysTheFolderItOpened) {
    TempDir other;
    other.MakeFile("other.txt");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_dir / "sub"));
    m_dir.MakeFile("sub/mine.txt");
    ASSERT_EQ(rename((m_dir / "sub").c_str(), (m_dir / "moved").c_str()), 0);
    ASSERT_EQ(symlink(other.Path().c_str(), (m_dir / "sub").c_str()), 0);

    EXPECT_EQ(SortedNames(*folder->Enumerate("*.txt")), (Names{"mine.txt"}));
    EXPECT_TRUE(folder->CanAccess("mine.txt", AccessMode::Exists));
    EXPECT_FALSE(folder->CanAccess("other.txt", AccessMode::Exists));
    EXPECT_EQ(folder->GetAttributes("mine.txt"), 0u);
    EXPECT_FALSE(folder->GetAttributes("other.txt"));
}
#endif

}  // namespace
}  // namespace morvane
