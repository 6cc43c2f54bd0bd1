// The DOS attributes and access modes of the file system, read and changed; rows that
// rest on what only one system has (modes and the umask, extended attributes, links,
// special files, dot names) are marked for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UnopenedFolder.h"
#include "support/OrdinaryUser.h"
#include "support/Platform.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include "WideApi.h"
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace morvane {
namespace {

using test::HoldsHere;
using test::NativeFileSystem;
using test::On;
using test::RunAsEachUser;
using test::TempDir;

// What a row expects where the query fails: a mark no real set of attributes has.
constexpr std::uint32_t kQueryFails = 0xFFFFFFFFu;

// The attributes read, or kQueryFails.
std::uint32_t Read(const Result<std::uint32_t>& attributes) {
    return attributes ? *attributes : kQueryFails;
}

#ifdef _WIN32
// Windows gives a new file the archive bit.
constexpr std::uint32_t kNewFile = kAttrArchive;

// The attributes as a test may expect to see them: Wine reports every file as archived
// whatever was set, so there a cleared archive bit is left out of the comparison.
std::uint32_t Seen(std::uint32_t attributes, std::uint32_t expected) {
    return (expected & kAttrArchive) != 0 ? attributes : attributes & ~kAttrArchive;
}

// Sets attributes with the system's own call, as another program would.
void SetSystemAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(win32::WidePath(path).c_str(), attributes)) << path;
}

// Read-only as another program makes it.
std::string MakeReadOnly(const std::string& path) {
    SetSystemAttributes(
        path, GetFileAttributesW(win32::WidePath(path).c_str()) | FILE_ATTRIBUTE_READONLY);
    return path;
}
#else
constexpr std::uint32_t kNewFile = 0;

std::uint32_t Seen(std::uint32_t attributes, std::uint32_t) {
    return attributes;
}

// Read-only as another program makes it: no write bit left.
std::string MakeReadOnly(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), S_ISDIR(st.st_mode) ? 0555 : 0444), 0) << path;
    return path;
}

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
#endif

TEST(AccessTest, ReadOnlyAttributeDeniesWritingEvenToRoot) {
    RunAsEachUser([] {
        TempDir dir;
        dir.MakeFile("plain.txt", "content");
        MakeReadOnly(dir.MakeFile("readonly.txt", "content"));
        dir.MakeFolder("folder");
#ifndef _WIN32  // modes and symbolic links
        MakeFileWithMode(dir, "groupwritable.txt", 0464);
        ASSERT_EQ(symlink("readonly.txt", (dir / "toreadonly").c_str()), 0);
        ASSERT_EQ(symlink("missing.txt", (dir / "dangling").c_str()), 0);
#endif
        NativeFileSystem fs;

        struct Case {
            std::string name;
            bool exists, readable, writable;
            On on = On::Both;
        };
        const Case cases[] = {
            {"plain.txt", true, true, true},
            {"readonly.txt", true, true, false},
            {"groupwritable.txt", true, true, false, On::Linux},
            {"folder", true, true, true},
            {"toreadonly", true, true, false, On::Linux},
            {"dangling", false, false, false, On::Linux},
            {"missing.txt", false, false, false},
        };
        for (const Case& c : cases) {
            if (!HoldsHere(c.on)) {
                continue;
            }
            SCOPED_TRACE(c.name);
            EXPECT_EQ(fs.CanAccess(dir / c.name, AccessMode::Exists), c.exists);
            EXPECT_EQ(fs.CanAccess(dir / c.name, AccessMode::Read), c.readable);
            EXPECT_EQ(fs.CanAccess(dir / c.name, AccessMode::ReadWrite), c.writable);
        }
    });
}

// A long list is looked at in pieces, some on other threads: every entry must still get
// the facts of its own name. The kinds of entry take turns, so facts given to a neighbour
// show as a difference.
void ExpectManyLookedAtTogetherToGetWhatALookAtEachAloneGives() {
    TempDir dir;
    std::vector<std::string> names;
    constexpr int kEntries = 3000;
    constexpr int kKinds = 6;
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "e" + std::to_string(i);
        names.push_back(name);
        switch (i % kKinds) {
            case 0:
                MakeReadOnly(dir.MakeFile(name));
                break;
            case 1:
                dir.MakeFile(name);
                break;
            case 2:
                dir.MakeFolder(name);
                break;
#ifndef _WIN32  // modes and symbolic links
            case 3:
                ASSERT_EQ(symlink("e0", (dir / name).c_str()), 0);
                break;
            case 4:
                MakeFileWithMode(dir, name, 0464);
                break;
#endif
            default:
                break;  // no such entry
        }
    }
    names.emplace_back("");
    names.emplace_back("e1/e2");
    NativeFileSystem fs;
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(dir.Path()));
    std::vector<EntryFacts> facts(names.size());
    std::vector<const std::string*> named;
    std::vector<EntryFacts*> into;
    for (std::size_t i = 0; i < names.size(); ++i) {
        named.push_back(&names[i]);
        into.push_back(&facts[i]);
    }
    folder->ExamineEach(named, into);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const EntryFacts alone = folder->Examine(names[i]);
        EXPECT_EQ(facts[i].readWrite, alone.readWrite);
        EXPECT_EQ(facts[i].hold, alone.hold);
        ASSERT_EQ(facts[i].identity.has_value(), alone.identity.has_value());
        if (alone.identity) {
            EXPECT_TRUE(SameFile(*facts[i].identity, *alone.identity));
        }
        if (i >= static_cast<std::size_t>(kEntries)) {
            continue;
        }
        // What the kinds known alike on both systems give.
        switch (i % kKinds) {
            case 0:
                EXPECT_FALSE(facts[i].readWrite);
                break;
            case 1:
                EXPECT_TRUE(facts[i].readWrite);
                break;
            case kKinds - 1:
                EXPECT_FALSE(facts[i].readWrite);
                EXPECT_FALSE(facts[i].identity.has_value());
                break;
            default:
                break;
        }
    }
}

TEST(AccessTest, ManyEntriesLookedAtTogetherEachGetWhatALookAtItAloneGives) {
    RunAsEachUser(ExpectManyLookedAtTogetherToGetWhatALookAtEachAloneGives);
}

#ifndef _WIN32
// A user at the limit of their processes can start no thread: the pieces are looked at on
// the one thread there is.
TEST(AccessTest, ManyEntriesAreLookedAtEvenWhereNoThreadCanBeStarted) {
    test::RunAsOrdinaryUser({}, [] {
        const struct rlimit none = {0, 0};
        ASSERT_EQ(setrlimit(RLIMIT_NPROC, &none), 0);
        ExpectManyLookedAtTogetherToGetWhatALookAtEachAloneGives();
    });
}
#endif

TEST(GetAttributesTest, ReadsTheBitsFromModeNameAndDosAttrib) {
    TempDir dir;
    dir.MakeFile("plain.txt", "content");
    MakeReadOnly(dir.MakeFile("readonly.txt", "content"));
    dir.MakeFolder("folder");
    MakeReadOnly(dir.MakeFolder("readonlyfolder"));
#ifdef _WIN32
    // Bits the program does not know are left out.
    SetSystemAttributes(dir.MakeFile("system.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
#else  // dot names, extended attributes and symbolic links
    dir.MakeFile(".hidden");
    StoreXattr(dir.MakeFile("wine.txt"), "0x22");
    StoreXattr(dir.MakeFile("samba.txt"), kSambaValue);
    // Read-only and directory come from the inode, whatever the xattr says.
    StoreXattr(dir.MakeFile("allbits.txt"), "0x35");
    StoreXattr(dir.MakeFile("garbage.txt"), "hidden");
    ASSERT_EQ(symlink("folder", (dir / "tofolder").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
#endif
    NativeFileSystem fs;

    struct Case {
        std::string name;
        std::uint32_t attributes;
        On on = On::Both;
    };
    const Case cases[] = {
        {"plain.txt", kNewFile},
        {"readonly.txt", kNewFile | kAttrReadOnly},
        {"folder", kAttrDirectory},
        {"readonlyfolder", kAttrDirectory | kAttrReadOnly, On::Linux},  // Wine keeps it off
        {"system.txt", kAttrHidden | kAttrSystem, On::Windows},
        {".hidden", kAttrHidden, On::Linux},
        {"folder/.", kAttrDirectory},
        {"folder/..", kAttrDirectory},
        {"wine.txt", kAttrHidden | kAttrArchive, On::Linux},
        {"samba.txt", kAttrArchive, On::Linux},
        {"allbits.txt", kAttrArchive | kAttrSystem, On::Linux},
        {"garbage.txt", 0, On::Linux},
        {"tofolder", kAttrDirectory, On::Linux},
        {"dangling", 0, On::Linux},
        {"missing.txt", kQueryFails},
        {"plain.txt/inside", kQueryFails},
    };
    for (const Case& c : cases) {
        if (!HoldsHere(c.on)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Seen(Read(fs.GetAttributes(dir / c.name)), c.attributes), c.attributes);
    }
}

#ifndef _WIN32  // modes and the umask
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
            EXPECT_FALSE(fs.CanAccess(path, AccessMode::ReadWrite));

            EXPECT_EQ(fs.SetAttributes(path, 0).value(), 0);
            EXPECT_EQ(ModeOf(path), row.after);
            EXPECT_TRUE(fs.CanAccess(path, AccessMode::ReadWrite));
            EXPECT_EQ(StoredXattr(path), std::nullopt);
            umask(previousMask);
        }
    });
}

#endif

// The other bits change on a read-only file, which stays read-only. On Linux the owner
// may not write it, and a user xattr needs that permission: it is lent for the one write
// and taken back.
TEST(SetAttributesTest, HiddenAndArchiveChangeOnAReadOnlyFileAndTheModeStays) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = MakeReadOnly(dir.MakeFile("a.txt", "content"));
        NativeFileSystem fs;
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
            EXPECT_EQ(Seen(Read(fs.GetAttributes(path)), step.attributes), step.attributes);
            EXPECT_FALSE(fs.CanAccess(path, AccessMode::ReadWrite));
#ifndef _WIN32
            EXPECT_EQ(StoredXattr(path), step.stored);
            EXPECT_EQ(ModeOf(path), 0444u);
#endif
        }
        // Read-only and hidden together on a writable file, in one call.
        std::string other = dir.MakeFile("b.txt", "content");
        ASSERT_EQ(fs.SetAttributes(other, kAttrReadOnly | kAttrHidden).value(), 0);
        EXPECT_EQ(Seen(Read(fs.GetAttributes(other)), kAttrReadOnly | kAttrHidden),
                  kAttrReadOnly | kAttrHidden);
#ifndef _WIN32
        EXPECT_EQ(ModeOf(other), 0444u);
#endif
    });
}

// Each call gives the file exactly the bits asked for; on Linux they are stored in the
// extended attribute as Wine stores them.
TEST(SetAttributesTest, StoresHiddenSystemAndArchiveAsWineDoes) {
    RunAsEachUser([] {
        TempDir dir;
        std::string path = dir.MakeFile("a.txt");
        NativeFileSystem fs;
        struct Step {
            std::uint32_t attributes;
            std::uint32_t after;
            const char* stored;
        };
        const Step steps[] = {
            {kAttrHidden | kAttrArchive, kAttrHidden | kAttrArchive, "0x22"},
            // The directory bit a caller read back is not stored.
            {kAttrSystem | kAttrArchive | kAttrReadOnly | kAttrDirectory,
             kAttrSystem | kAttrArchive | kAttrReadOnly, "0x24"},
            {0, 0, "0x0"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.stored);
            ASSERT_EQ(fs.SetAttributes(path, step.attributes).value(), 0);
            EXPECT_EQ(Seen(Read(fs.GetAttributes(path)), step.after), step.after);
#ifndef _WIN32
            EXPECT_EQ(StoredXattr(path), step.stored);
#endif
        }
    });
}

#ifndef _WIN32  // extended attributes, dot names and special files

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
        EXPECT_EQ(Read(fs.GetAttributes(path)) & kAttrHidden, kAttrHidden);
        EXPECT_EQ(Read(fs.GetAttributes(path)) & kAttrArchive, kAttrArchive);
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

#endif

// Nothing is made where the query fails.
TEST(SetAttributesTest, PathThatCannotBeQueriedFails) {
    TempDir dir;
    NativeFileSystem fs;
    EXPECT_NE(fs.SetAttributes(dir / "missing.txt", 0).value(), 0);
    EXPECT_NE(fs.SetAttributes(dir / "missing/inside.txt", kAttrHidden).value(), 0);
#ifdef _WIN32
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
#else  // a symbolic link
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    EXPECT_NE(fs.SetAttributes(dir / "dangling", kAttrReadOnly).value(), 0);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling"}));
#endif
}

}  // namespace
}  // namespace morvane
