// The user's configuration folder chosen from XDG_CONFIG_HOME and HOME.
#include <gtest/gtest.h>

#include "PosixSystem.h"
#include "TestSystem.h"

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
        EXPECT_EQ(XdgFolder(row.xdgConfigHome, row.home, ".config"), row.folder);
    }
}

// The environment as the system reports it, not as the process has it.
TEST(UserConfigFolderTest, ReadsTheEnvironmentThroughTheSystem) {
    TestSystem system;
    EXPECT_EQ(system.UserSettingsFolder(), "");
    system.environment["HOME"] = "/home/u";
    EXPECT_EQ(system.UserSettingsFolder(), "/home/u/.config/morvane");
    system.environment["XDG_CONFIG_HOME"] = "/x/cfg";
    EXPECT_EQ(system.UserSettingsFolder(), "/x/cfg/morvane");
}

}  // namespace
}  // namespace morvane::test
