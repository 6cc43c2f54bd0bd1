#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "platform/PosixFileSystem.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace morvane {
namespace {

using test::RunAsEachUser;
using test::TempDir;

// Runs body in a child process (it may set its own umask) as the current user and, when
// that is root, again as an ordinary user.
void InChildAsEachUser(const std::function<void()>& body) {
    {
        SCOPED_TRACE(test::RunningAsRoot() ? "as root" : "as the current user");
        test::RunInChildProcess([] {}, body);
    }
    if (test::RunningAsRoot()) {
        SCOPED_TRACE("as an ordinary user");
        test::RunAsOrdinaryUser({}, body);
    }
}

constexpr char kDosAttrib[] = "user.DOSATTRIB";
// What Samba itself stores: the hex string, its NUL, then binary data.
const std::string kSambaValue("0x20\0\x05\0\x05\0\x01\0\x20\0\0\0\x01\0\0\0", 20);

void StoreXattr(const std::string& path, const std::string& value) {
    ASSERT_EQ(setxattr(path.c_str(), kDosAttrib, value.data(), value.size(), 0), 0) << path;
}

// The stored bytes of user.DOSATTRIB, or nothing when the file has none.
std::optional<std::string> StoredXattr(const std::string& path) {
    char buffer[256];
    ssize_t size = getxattr(path.c_str(), kDosAttrib, buffer, sizeof buffer);
    if (size < 0) {
        EXPECT_EQ(errno, ENODATA) << path;
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(size));
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string MakeFileWithMode(const TempDir& dir, const std::string& name, mode_t mode) {
    std::string path = dir.MakeFile(name, "content");
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
}

TEST(AccessTest, ReadOnlyAttributeDeniesWritingEvenToRoot) {
    RunAsEachUser([] {
        TempDir dir;
        MakeFileWithMode(dir, "plain.txt", 0644);
        MakeFileWithMode(dir, "readonly.txt", 0444);
        MakeFileWithMode(dir, "groupwritable.txt", 0464);
        dir.MakeFolder("folder");
        ASSERT_EQ(symlink("readonly.txt", (dir / "toreadonly").c_str()), 0);
        ASSERT_EQ(symlink("missing.txt", (dir / "dangling").c_str()), 0);
        PosixFileSystem fs;

        struct Case {
            std::string name;
            bool exists, readable, writable;
        };
        const Case cases[] = {
            {"plain.txt", true, true, true},          {"readonly.txt", true, true, false},
            {"groupwritable.txt", true, true, false}, {"folder", true, true, true},
            {"toreadonly", true, true, false},        {"dangling", false, false, false},
            {"missing.txt", false, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(fs.Access(dir / c.name, AccessMode::Exists), c.exists);
            EXPECT_EQ(fs.Access(dir / c.name, AccessMode::Read), c.readable);
            EXPECT_EQ(fs.Access(dir / c.name, AccessMode::ReadWrite), c.writable);
        }
    });
}

TEST(GetAttributesTest, ReadsTheBitsFromModeNameAndDosAttrib) {
    TempDir dir;
    MakeFileWithMode(dir, "plain.txt", 0644);
    MakeFileWithMode(dir, "readonly.txt", 0444);
    dir.MakeFolder("folder");
    ASSERT_EQ(chmod(dir.MakeFolder("readonlyfolder").c_str(), 0555), 0);
    dir.MakeFile(".hidden");
    StoreXattr(dir.MakeFile("wine.txt"), "0x22");
    StoreXattr(dir.MakeFile("samba.txt"), kSambaValue);
    // Read-only and directory come from the inode, whatever the xattr says.
    StoreXattr(dir.MakeFile("allbits.txt"), "0x35");
    StoreXattr(dir.MakeFile("garbage.txt"), "hidden");
    ASSERT_EQ(symlink("folder", (dir / "tofolder").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    PosixFileSystem fs;

    struct Case {
        std::string name;
        std::uint32_t attributes;
    };
    const Case cases[] = {
        {"plain.txt", 0},
        {"readonly.txt", kAttrReadOnly},
        {"folder", kAttrDirectory},
        {"readonlyfolder", kAttrDirectory | kAttrReadOnly},
        {".hidden", kAttrHidden},
        {"folder/.", kAttrDirectory},
        {"folder/..", kAttrDirectory},
        {"wine.txt", kAttrHidden | kAttrArchive},
        {"samba.txt", kAttrArchive},
        {"allbits.txt", kAttrArchive | kAttrSystem},
        {"garbage.txt", 0},
        {"tofolder", kAttrDirectory},
        {"dangling", 0},
        {"missing.txt", kInvalidAttributes},
        {"plain.txt/inside", kInvalidAttributes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs.GetAttributes(dir / c.name), c.attributes);
    }
}

// Read-only on is "chmod a-w", off again is "chmod +w": the umask decides which write
// bits come back, and the owner's always does.
TEST(SetAttributesTest, ReadOnlyOnAndOffAgainIsChmodAMinusWThenPlusW) {
    struct Row {
        mode_t before, mask, readOnly, after;
    };
    const Row rows[] = {
        {0664, 002, 0444, 0664}, {0664, 022, 0444, 0644},  {0644, 000, 0444, 0666},
        {0640, 027, 0440, 0640}, {0600, 0277, 0400, 0600}, {0755, 022, 0555, 0755},
    };
    InChildAsEachUser([&rows] {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.before) + " with umask " + std::to_string(row.mask));
            TempDir dir;
            std::string path = MakeFileWithMode(dir, "a.txt", row.before);
            const mode_t previousMask = umask(row.mask);
            PosixFileSystem fs;

            EXPECT_EQ(fs.SetAttributes(path, kAttrReadOnly).value(), 0);
            EXPECT_EQ(ModeOf(path), row.readOnly);
            EXPECT_EQ(fs.GetAttributes(path), kAttrReadOnly);
            EXPECT_FALSE(fs.Access(path, AccessMode::ReadWrite));

            EXPECT_EQ(fs.SetAttributes(path, 0).value(), 0);
            EXPECT_EQ(ModeOf(path), row.after);
            EXPECT_TRUE(fs.Access(path, AccessMode::ReadWrite));
            EXPECT_EQ(StoredXattr(path), std::nullopt);
            umask(previousMask);
        }
    });
}

// The owner may not write a read-only file, and a user xattr needs that permission: it
// is lent for the one write and taken back.
TEST(SetAttributesTest, HiddenAndArchiveChangeOnAReadOnlyFileAndTheModeStays) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = MakeFileWithMode(dir, "a.txt", 0444);
        PosixFileSystem fs;
        struct Step {
            std::uint32_t attributes;
            const char* stored;
        };
        const Step steps[] = {
            {kAttrReadOnly | kAttrHidden, "0x2"},
            {kAttrReadOnly | kAttrHidden | kAttrArchive, "0x22"},
            {kAttrReadOnly | kAttrArchive, "0x20"},
            {kAttrReadOnly, "0x0"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.stored);
            ASSERT_EQ(fs.SetAttributes(path, step.attributes).value(), 0);
            EXPECT_EQ(StoredXattr(path), step.stored);
            EXPECT_EQ(fs.GetAttributes(path), step.attributes);
            EXPECT_EQ(ModeOf(path), 0444u);
        }
        // Read-only and hidden together on a writable file, in one call.
        std::string other = MakeFileWithMode(dir, "b.txt", 0644);
        ASSERT_EQ(fs.SetAttributes(other, kAttrReadOnly | kAttrHidden).value(), 0);
        EXPECT_EQ(fs.GetAttributes(other), kAttrReadOnly | kAttrHidden);
        EXPECT_EQ(ModeOf(other), 0444u);
    });
}

TEST(SetAttributesTest, StoresHiddenSystemAndArchiveAsWineDoes) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = dir.MakeFile("a.txt");
        PosixFileSystem fs;

        ASSERT_EQ(fs.SetAttributes(path, kAttrHidden | kAttrArchive).value(), 0);
        EXPECT_EQ(StoredXattr(path), "0x22");
        EXPECT_EQ(fs.GetAttributes(path), kAttrHidden | kAttrArchive);

        // The directory bit a caller read back is not stored.
        ASSERT_EQ(fs.SetAttributes(path, kAttrSystem | kAttrArchive | kAttrReadOnly | 0x10).value(),
                  0);
        EXPECT_EQ(StoredXattr(path), "0x24");
        EXPECT_EQ(fs.GetAttributes(path), kAttrSystem | kAttrArchive | kAttrReadOnly);

        ASSERT_EQ(fs.SetAttributes(path, 0).value(), 0);
        EXPECT_EQ(StoredXattr(path), "0x0");
        EXPECT_EQ(fs.GetAttributes(path), 0u);
    });
}

TEST(SetAttributesTest, LeavesSambasValueAloneUntilABitChanges) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = dir.MakeFile("a.txt");
        StoreXattr(path, kSambaValue);
        PosixFileSystem fs;

        ASSERT_EQ(fs.SetAttributes(path, kAttrArchive | kAttrReadOnly).value(), 0);
        EXPECT_EQ(StoredXattr(path), kSambaValue);

        ASSERT_EQ(fs.SetAttributes(path, kAttrArchive | kAttrHidden).value(), 0);
        EXPECT_EQ(StoredXattr(path), "0x22");
    });
}

TEST(SetAttributesTest, DotFileStaysHidden) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = dir.MakeFile(".profile");
        PosixFileSystem fs;

        ASSERT_EQ(fs.SetAttributes(path, kAttrHidden | kAttrReadOnly).value(), 0);
        EXPECT_EQ(StoredXattr(path), std::nullopt);
        EXPECT_EQ(fs.GetAttributes(path), kAttrHidden | kAttrReadOnly);

        EXPECT_NE(fs.SetAttributes(path, kAttrArchive).value(), 0);
        EXPECT_EQ(fs.GetAttributes(path) & kAttrHidden, kAttrHidden);
        EXPECT_EQ(fs.GetAttributes(path) & kAttrArchive, kAttrArchive);
    });
}

// User xattrs are refused on special files, as on a file system without them (vfat,
// exfat, many FUSE file systems): a change of hidden or archive fails and leaves
// everything as it was, read-only alone still works.
TEST(SetAttributesTest, WhereTheXattrCannotBeStoredOnlyThatChangeFails) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = dir / "pipe";
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        PosixFileSystem fs;

        EXPECT_NE(fs.SetAttributes(path, kAttrHidden).value(), 0);
        EXPECT_EQ(fs.GetAttributes(path), 0u);

        EXPECT_EQ(fs.SetAttributes(path, kAttrReadOnly).value(), 0);
        EXPECT_EQ(fs.GetAttributes(path), kAttrReadOnly);

        EXPECT_NE(fs.SetAttributes(path, kAttrArchive | kAttrReadOnly).value(), 0);
        EXPECT_EQ(fs.GetAttributes(path), kAttrReadOnly);

        // Read-only off together with a hidden that cannot be stored: the mode comes back.
        EXPECT_NE(fs.SetAttributes(path, kAttrHidden).value(), 0);
        EXPECT_EQ(ModeOf(path), 0444u);
        EXPECT_EQ(fs.GetAttributes(path), kAttrReadOnly);
    });
}

TEST(SetAttributesTest, PathThatCannotBeQueriedFails) {
    TempDir dir;
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    PosixFileSystem fs;

    EXPECT_NE(fs.SetAttributes(dir / "missing.txt", 0).value(), 0);
    EXPECT_NE(fs.SetAttributes(dir / "dangling", kAttrReadOnly).value(), 0);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling"}));
}

}  // namespace
}  // namespace morvane
