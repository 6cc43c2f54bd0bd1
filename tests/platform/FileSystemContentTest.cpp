/*
 * Checks what the file systems report about a file's size, its times and its first line, using
 * real files that each test makes in its own TempDir. The size and first-line tests go through
 * NativeFileSystem, while the times test is compiled only off Windows and uses PosixFileSystem.
 * Times and lines pass through IfKnown and ReadLineInto before a test looks at the value or the
 * status.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "ResultParts.h"
#include "support/FileLength.h"
#include "support/Platform.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using test::NativeFileSystem;
using test::TempDir;
using Names = std::vector<std::string>;

TEST(FileSizeTest, GivesTheWholeSizeBeyondFourGigabytesAndNothingForAMissingFile) {
    TempDir dir;
    dir.MakeFile("empty.txt");
    dir.MakeFile("small.txt", std::string(1023, 'x'));
    std::string sparse = dir.MakeFile("sparse.bin");
    // 3 GiB lies between 2^31 and 2^32, so it catches a size held in a signed 32-bit number. 5 GiB
    // cut to 32 bits would come back as 1 GiB.
    const std::int64_t threeGigabytes = 3LL << 30;
    const std::int64_t fiveGigabytes = 5LL << 30;
    ASSERT_TRUE(test::SetLength(sparse, threeGigabytes));
    ASSERT_TRUE(test::SetLength(dir.MakeFile("huge.bin"), fiveGigabytes));
    NativeFileSystem fs;

    EXPECT_EQ(fs.FileSize(dir / "empty.txt"), 0);
    EXPECT_EQ(fs.FileSize(dir / "small.txt"), 1023);
    EXPECT_EQ(fs.FileSize(sparse), threeGigabytes);
    EXPECT_EQ(fs.FileSize(dir / "huge.bin"), fiveGigabytes);
    // An empty file gives the value 0, a missing one no value at all, so the two stay distinct.
    EXPECT_FALSE(fs.FileSize(dir / "missing.txt"));
}

// Times set through utimensat and read back with a birth time; the Windows file times
// are tested with the Windows file system's own tests.
#ifndef _WIN32
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// mktime counts years from 1900 and months from 0, so February 2001 goes in as 101 and 1.
std::time_t SecondsOf(const BrokenDownTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    // With -1, mktime works out itself whether daylight saving applies; a fixed 0 could put a
    // summer time an hour off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(FileTimesTest, CreationIsNowAndLastWriteTheModificationTimeInLocalTime) {
    TempDir dir;
    std::string path = dir.MakeFile("a.txt", "A");
    // 2001-02-03 04:05:06 local time, as the last write.
    std::tm written{};
    written.tm_year = 101;
    written.tm_mon = 1;
    written.tm_mday = 3;
    written.tm_hour = 4;
    written.tm_min = 5;
    written.tm_sec = 6;
    written.tm_isdst = -1;
    // The first entry sets the access time, the second the modification time.
    timespec times[2] = {{std::mktime(&written), 0}, {std::mktime(&written), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    PosixFileSystem fs;

    std::optional<FileTimes> read = IfKnown(fs.GetFileTimes(path));

    ASSERT_TRUE(read.has_value()) << "this file system records no birth time";
    std::tm now = LocalNow();
    EXPECT_EQ(read->creation.year, now.tm_year + 1900);
    EXPECT_GE(read->creation.month, 1);
    EXPECT_LE(read->creation.month, 12);
    // utimensat leaves the birth time alone, so it must still be close to now, not 2001.
    EXPECT_LE(std::labs(static_cast<long>(SecondsOf(read->creation) - std::time(nullptr))), 60);
    const BrokenDownTime& w = read->lastWrite;
    EXPECT_EQ((std::vector<int>{w.year, w.month, w.day, w.hour, w.minute, w.second}),
              (std::vector<int>{2001, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(fs.GetFileTimes(dir / "missing.txt"));
}
#endif

TEST(ReadFirstLineTest, ReadsOneLineAsWritten) {
    TempDir dir;
    NativeFileSystem fs;
    struct Case {
        std::string content;
        std::size_t maxBytes;
        std::string line;
    };
    // A line ends after its first newline, which is kept, at maxBytes or at the end of the file:
    // 600 bytes with a limit of 499 give 499. A zero byte is content like any other.
    const Case cases[] = {
        {"/home/user/photos", 499, "/home/user/photos"},
        {"/home/user/photos\n/second", 499, "/home/user/photos\n"},
        {"/data\r\n", 499, "/data\r\n"},
        {"\n\nmore", 499, "\n"},
        {"abcdef", 3, "abc"},
        {std::string(600, 'x'), 499, std::string(499, 'x')},
        {std::string("a\0b\n", 4), 499, std::string("a\0b\n", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 30));
        std::string path = dir.MakeFile("settings.ini", c.content);
        // Filled beforehand so that a read that appends to the string or leaves it untouched fails
        // the comparison.
        std::string line = "left over";
        EXPECT_EQ(ReadLineInto(fs.ReadFirstLine(path, c.maxBytes), line).status,
                  ReadLineStatus::Ok);
        EXPECT_EQ(line, c.line);
    }
}

TEST(ReadFirstLineTest, EmptyFileCannotBeReadAndMissingFileCannotBeOpened) {
    TempDir dir;
    dir.MakeFile("empty.ini");
    dir.MakeFolder("folder");
    NativeFileSystem fs;
    std::string line = "left over";

    // No byte to read counts as a failed read, not as an empty line, and the caller's old text is
    // cleared.
    EXPECT_EQ(ReadLineInto(fs.ReadFirstLine(dir / "empty.ini", 499), line).status,
              ReadLineStatus::ReadFailed);
    EXPECT_EQ(line, "");
    EXPECT_EQ(ReadLineInto(fs.ReadFirstLine(dir / "folder", 499), line).status,
              ReadLineStatus::ReadFailed);
    EXPECT_EQ(ReadLineInto(fs.ReadFirstLine(dir / "missing.ini", 499), line).status,
              ReadLineStatus::OpenFailed);
    EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace morvane
