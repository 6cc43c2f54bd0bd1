// The user's configuration folder chosen from XDG_CONFIG_HOME and HOME.
#include "UserConfigFolder.h"

#include <gtest/gtest.h>

#include <map>

#include "PosixFileSystem.h"

namespace morvane::test {
namespace {

TEST(UserConfigFolderTest, FollowsTheXdgRules) {
    struct Row {
        const char* xdgConfigHome;
        const char* home;
        const char* folder;
    };
    // XDG_CONFIG_HOME counts only when it is set, not empty and absolute; otherwise ".config"
    // under HOME takes its place. HOME must be absolute too, and with neither usable the answer is
    // an empty string.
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
        // A null pointer stands for an unset variable, and a std::string must not be built from
        // one, so the trace puts "(unset)" in its place.
        SCOPED_TRACE(std::string(row.xdgConfigHome ? row.xdgConfigHome : "(unset)") + " " +
                     (row.home ? row.home : "(unset)"));
        EXPECT_EQ(UserConfigFolder(row.xdgConfigHome, row.home), row.folder);
    }
}

// The environment as the file system reports it, not as the process has it.
class EnvironmentFileSystem : public PosixFileSystem {
  public:
    std::map<std::string, std::string> environment;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override {
        // A name missing from the map is reported as unset, which is not the same as a variable
        // set to an empty string.
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    }
};

TEST(UserConfigFolderTest, ReadsTheEnvironmentThroughTheFileSystem) {
    // The map starts empty, so the first answer is empty whatever HOME the test runs under. The
    // later steps add to the same object, and each call must see the new value.
    EnvironmentFileSystem fs;
    EXPECT_EQ(UserConfigFolder(fs), "");
    fs.environment["HOME"] = "/home/u";
    EXPECT_EQ(UserConfigFolder(fs), "/home/u/.config/morvane");
    fs.environment["XDG_CONFIG_HOME"] = "/x/cfg";
    EXPECT_EQ(UserConfigFolder(fs), "/x/cfg/morvane");
}

}  // namespace
}  // namespace morvane::test
