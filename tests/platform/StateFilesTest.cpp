// Files written record by record for the journal of a run, and whole reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/PosixFileSystem.h"

namespace morvane::test {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(StateFiles, AnAppendFileMakesItsFoldersForTheOwnerAndReplacesAnOldFile) {
    TempDir dir;
    PosixFileSystem fs;
    const std::string path = dir / "state/morvane/last-run.journal";
    std::error_code error;
    {
        auto file = fs.CreateAppendFile(path, error);
        ASSERT_TRUE(file) << error.message();
        EXPECT_FALSE(file->Append("old record\n"));
        EXPECT_FALSE(file->Close());
    }
    auto file = fs.CreateAppendFile(path, error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_FALSE(file->Append("one\n"));
    EXPECT_FALSE(file->Flush());
    // Each record is in the file before the next step, without a close.
    std::string content;
    EXPECT_FALSE(fs.ReadFile(path, content));
    EXPECT_EQ(content, "one\n");
    EXPECT_FALSE(file->Append(std::string("two\0\n", 5)));
    EXPECT_FALSE(file->Close());
    EXPECT_FALSE(fs.ReadFile(path, content));
    EXPECT_EQ(content, std::string("one\ntwo\0\n", 9));
    EXPECT_EQ(ModeOf(dir / "state"), 0700u);
    EXPECT_EQ(ModeOf(dir / "state/morvane"), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(StateFiles, FailuresAreReported) {
    TempDir dir;
    PosixFileSystem fs;
    dir.MakeFile("state", "a file where a folder should be");
    std::error_code error;
    EXPECT_FALSE(fs.CreateAppendFile(dir / "state/morvane/last-run.journal", error));
    EXPECT_TRUE(error);
    // The journal is never written through a link left in its place.
    dir.MakeFile("target", "keep");
    ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    EXPECT_FALSE(fs.CreateAppendFile(dir / "link", error));
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(dir.Read("target"), "keep");
    std::string content = "stale";
    EXPECT_EQ(fs.ReadFile(dir / "missing", content), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(content.empty());
}

}  // namespace
}  // namespace morvane::test
