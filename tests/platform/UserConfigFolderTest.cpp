// The user's configuration folder chosen from XDG_CONFIG_HOME and HOME.
#include "platform/UserConfigFolder.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace morvane::test {
namespace {

TEST(UserConfigFolderTest, FollowsTheXdgRules) {
    struct Row {
        const char* xdgConfigHome;
        const char* home;
        const char* folder;
    };
    const Row rows[] = {
        {"/x/cfg", "/home/u", "/x/cfg/morvane"},
        {"/x/cfg/", "/home/u", "/x/cfg/morvane"},
        {nullptr, "/home/u", "/home/u/.config/morvane"},
        {"", "/home/u", "/home/u/.config/morvane"},
        {"relative/cfg", "/home/u", "/home/u/.config/morvane"},  // ignored: not absolute
        {"/x/cfg", nullptr, "/x/cfg/morvane"},
        {nullptr, nullptr, ""},
        {"", "relative", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.xdgConfigHome ? row.xdgConfigHome : "(unset)") + " " +
                     (row.home ? row.home : "(unset)"));
        EXPECT_EQ(UserConfigFolder(row.xdgConfigHome, row.home), row.folder);
    }
}

TEST(UserConfigFolderTest, MakeFoldersCreatesTheMissingFoldersOnly) {
    TempDir temp;
    EXPECT_TRUE(MakeFolders(temp / "a/b/c"));
    EXPECT_EQ(temp.Names("a/b"), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(MakeFolders(temp / "a/b/c")) << "an existing folder is fine";
    temp.MakeFile("file");
    EXPECT_FALSE(MakeFolders(temp / "file"));
    EXPECT_FALSE(MakeFolders(temp / "file/sub"));
    EXPECT_FALSE(MakeFolders(""));
}

}  // namespace
}  // namespace morvane::test
