// The settings file's operations on the real file system: writing whole or in place,
// reading, deleting, making its folder, and the system's words for a failure. Whatever
// permissions decide runs as an ordinary user too.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ResultParts.h"
#include "support/OrdinaryUser.h"
#include "support/Platform.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "support/GeneratedLocales.h"
#endif

namespace morvane {
namespace {

using test::NativeFileSystem;
using test::RunAsEachUser;
using test::TempDir;
using Names = std::vector<std::string>;

// The cause each system gives: the same condition on Linux, the system's own code on
// Windows, whose codes have no portable names.
struct Cause {
    // Compared as a portable condition, so a code from another category still matches when it maps
    // to the same errc.
    std::errc onLinux;
    // Compared as an exact code: both the number and the system category have to agree.
    int onWindows;
#ifdef _WIN32
    std::error_code Here() const {
        return {onWindows, std::system_category()};
    }
#else
    std::error_condition Here() const {
        return std::make_error_condition(onLinux);
    }
#endif
};

#ifndef _WIN32  // writing through modes, links and folders the user may not write
// lstat does not follow a symbolic link, so the S_ISLNK checks below see the link itself and not
// its target. A failed call marks the test as failed and returns the zeroed struct instead of
// stopping.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The mask can only be read by setting another, so it is 0 for a moment and then put back. It
// belongs to the whole process: a file made by another thread in between would get its full mode.
mode_t Umask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Each row builds its folder, writes "/new" to the path it returns, then checks the status, the
// content and the names left, once per user.
TEST(WriteTextFileTest, WritesWholeOrInPlaceAndNeverReplacesAReadOnlyFile) {
    struct Row {
        const char* what;
        // Builds the case in dir and returns the path written.
        std::function<std::string(const TempDir& dir)> prepare;
        // As root, as an ordinary user.
        WriteFileStatus rootStatus, userStatus;
        // Empty where the ordinary user's run leaves no file to read; the content check is then
        // skipped for root as well.
        std::optional<std::string> contentAfter;  // of "Morvane.ini"
        // The names the ordinary user's run leaves. Where root succeeds, the check expects
        // "Morvane.ini" instead: with no file in a locked folder this is {} for the user, while
        // root has made the file.
        Names namesAfter;
    };
    // Returns a step that makes the file and then sets its mode. chmod is not cut by the umask, so
    // the mode is exactly the one given. The captures are copies because the step outlives this
    // call.
    auto file = [](const char* content, mode_t mode) {
        return [content, mode](const TempDir& dir) {
            std::string path = dir.MakeFile("Morvane.ini", content);
            EXPECT_EQ(chmod(path.c_str(), mode), 0);
            return path;
        };
    };
    // Wraps another step and locks the folder last, as the ordinary user could not make the file
    // in it once it is 0555. Root is not held back by the mode, which is why some rows give the
    // two users different results.
    auto lockFolder = [](std::function<std::string(const TempDir&)> inner) {
        return [inner](const TempDir& dir) {
            std::string path = inner(dir);
            EXPECT_EQ(chmod(dir.Path().c_str(), 0555), 0);
            return path;
        };
    };
    constexpr auto Ok = WriteFileStatus::Ok;
    constexpr auto CreateFailed = WriteFileStatus::CreateFailed;
    // The read-only rows expect a refusal for root too. Root could open a 0444 file for writing,
    // and in a writable folder a rename could replace it for either user, so a failed open alone
    // is not enough to keep the old content.
    const Row rows[] = {
        {"a new file",
         [](const TempDir& dir) { return dir / "Morvane.ini"; },
         Ok,
         Ok,
         "/new",
         {"Morvane.ini"}},
        {"a longer old file",
         file("/a/much/longer/old/folder", 0644),
         Ok,
         Ok,
         "/new",
         {"Morvane.ini"}},
        // The folder takes no temporary file, but the file itself is writable.
        {"a writable file in a folder the user may not write",
         lockFolder(file("/old", 0644)),
         Ok,
         Ok,
         "/new",
         {"Morvane.ini"}},
        {"no file in a folder the user may not write",
         lockFolder([](const TempDir& dir) { return dir / "Morvane.ini"; }),
         Ok,
         CreateFailed,
         std::nullopt,
         {}},
        {"a read-only file",
         file("/old", 0444),
         CreateFailed,
         CreateFailed,
         "/old",
         {"Morvane.ini"}},
        {"a read-only file in a folder the user may not write",
         lockFolder(file("/old", 0444)),
         CreateFailed,
         CreateFailed,
         "/old",
         {"Morvane.ini"}},
        {"a folder in its place",
         [](const TempDir& dir) { return dir.MakeFolder("Morvane.ini"); },
         CreateFailed,
         CreateFailed,
         std::nullopt,
         {"Morvane.ini"}},
        {"a missing folder",
         [](const TempDir& dir) { return dir / "missing/Morvane.ini"; },
         CreateFailed,
         CreateFailed,
         std::nullopt,
         {}},
    };
    RunAsEachUser([&rows] {
        // Asked inside the callback, since the answer differs from one run to the next.
        const bool root = geteuid() == 0;
        PosixFileSystem fs;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            TempDir dir;
            const std::string path = row.prepare(dir);
            const WriteFileResult result = fs.WriteTextFile(path, "/new");
            EXPECT_EQ(result.status, root ? row.rootStatus : row.userStatus);
            // An error is set exactly when the status is not Ok.
            EXPECT_EQ(static_cast<bool>(result.error), result.status != WriteFileStatus::Ok);
            // Unlocks the folder, since an ordinary user cannot remove entries from one that is
            // still 0555.
            chmod(dir.Path().c_str(), 0700);
            if (row.contentAfter) {
                EXPECT_EQ(dir.Read("Morvane.ini"), *row.contentAfter);
            }
            // No temporary file is ever left behind.
            EXPECT_EQ(dir.Names(),
                      root && row.rootStatus == Ok ? Names{"Morvane.ini"} : row.namesAfter);
        }
    });
}

TEST(WriteTextFileTest, KeepsTheOldPermissionsAndGivesANewFileThoseOfFopen) {
    RunAsEachUser([] {
        TempDir dir;
        PosixFileSystem fs;
        const std::string path = dir / "Morvane.ini";
        ASSERT_EQ(fs.WriteTextFile(path, "/home/user/photos").status, WriteFileStatus::Ok);
        // With a umask of 022 this is 0666 & ~022 = 0644.
        EXPECT_EQ(StatOf(path).st_mode & 0777, 0666 & ~Umask());

        // 0600 differs from what a new file gets under a umask such as 022, so finding it after
        // the second write shows that the mode was carried over.
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        // The length is given because a plain literal would end at the null byte; all four bytes
        // have to reach the file.
        ASSERT_EQ(fs.WriteTextFile(path, std::string("/a\0b", 4)).status, WriteFileStatus::Ok);
        EXPECT_EQ(dir.Read("Morvane.ini"), std::string("/a\0b", 4));
        EXPECT_EQ(StatOf(path).st_mode & 0777, 0600u);
    });
}

// The link stays a link; its target, elsewhere, takes the content, also where only the
// target's folder could be written.
TEST(WriteTextFileTest, WritesThroughASymbolicLinkToItsTarget) {
    RunAsEachUser([] {
        TempDir program;
        TempDir elsewhere;
        PosixFileSystem fs;
        const std::string target = elsewhere.MakeFile("real.ini", "/old");
        const std::string link = program / "Morvane.ini";
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        const std::string dangling = program / "dangling.ini";
        // A relative target is resolved from the folder holding the link, and the folder it names
        // does not exist, so there is nowhere to create the file.
        ASSERT_EQ(symlink("../missing-target-folder-never-made/x.ini", dangling.c_str()), 0);
        // Locked only after both links are made. From here the ordinary user can neither add a
        // temporary file beside the link nor replace the link.
        ASSERT_EQ(chmod(program.Path().c_str(), 0555), 0);

        EXPECT_EQ(fs.WriteTextFile(link, "/new").status, WriteFileStatus::Ok);
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
        EXPECT_EQ(elsewhere.Read("real.ini"), "/new");
        EXPECT_EQ(elsewhere.Names(), Names{"real.ini"});
        EXPECT_EQ(fs.WriteTextFile(dangling, "/new").status, WriteFileStatus::CreateFailed);
        EXPECT_TRUE(S_ISLNK(StatOf(dangling).st_mode));
        chmod(program.Path().c_str(), 0700);
    });
}

#endif

TEST(ReadFileTest, ReadsEveryByteOrSaysWhy) {
    TempDir dir;
    NativeFileSystem fs;
    // Long enough that a reader with a small buffer has to loop, with a null byte near the end:
    // 200000 + 4 = 200004 bytes in all.
    const std::string big(200000, 'x');
    dir.MakeFile("big.txt", big + std::string("\0end", 4));
    dir.MakeFolder("folder");
    // Filled beforehand to show that a read replaces the old content and does not append to it.
    std::string content = "left over";
    EXPECT_EQ(ReadInto(fs.ReadFile(dir / "big.txt"), content).value(), 0);
    EXPECT_EQ(content, big + std::string("\0end", 4));
    const Cause missing{std::errc::no_such_file_or_directory, 2};  // ERROR_FILE_NOT_FOUND
    // On Windows a folder opens, but holds nothing to read.
    const Cause folder{std::errc::is_a_directory, 1};  // ERROR_INVALID_FUNCTION
    EXPECT_EQ(ReadInto(fs.ReadFile(dir / "missing.txt"), content), missing.Here());
    // The failed read leaves nothing of the 200004 bytes read before it.
    EXPECT_EQ(content, "");
    EXPECT_EQ(ReadInto(fs.ReadFile(dir / "folder"), content), folder.Here());
}

TEST(DeleteFileTest, DeletesOrGivesTheCause) {
    RunAsEachUser([] {
        TempDir dir;
        dir.MakeFile("Morvane.ini", "x");
        dir.MakeFile("keep.txt", "keep");
        dir.MakeFolder("folder.ini");
        NativeFileSystem fs;

        EXPECT_EQ(fs.DeleteFile(dir / "Morvane.ini").value(), 0);
        const Cause missing{std::errc::no_such_file_or_directory, 2};  // ERROR_FILE_NOT_FOUND
        const Cause folder{std::errc::is_a_directory, 5};              // ERROR_ACCESS_DENIED
        // The same path again: the first delete removed the file, so now it is missing.
        EXPECT_EQ(fs.DeleteFile(dir / "Morvane.ini"), missing.Here());
        EXPECT_EQ(fs.DeleteFile(dir / "folder.ini"), folder.Here());
        EXPECT_EQ(dir.Names(), (Names{"folder.ini", "keep.txt"}));
#ifndef _WIN32  // a folder the user may not write
        // Removing a name needs write permission on the folder, not on the file, so locking the
        // folder is what makes the delete fail. Root passes the mode and is left out of the check.
        TempDir locked;
        locked.MakeFile("Morvane.ini", "x");
        ASSERT_EQ(chmod(locked.Path().c_str(), 0555), 0);
        if (geteuid() != 0) {
            EXPECT_EQ(fs.DeleteFile(locked / "Morvane.ini"), std::errc::permission_denied);
            EXPECT_TRUE(locked.Exists("Morvane.ini"));
        }
        chmod(locked.Path().c_str(), 0700);
#endif
    });
}

TEST(MakeFoldersTest, CreatesTheMissingFoldersForTheUserAlone) {
    RunAsEachUser([] {
        TempDir temp;
        NativeFileSystem fs;
        // Three levels are missing, and one call makes them all.
        EXPECT_EQ(fs.MakeFolders(temp / "a/b/c").value(), 0);
        EXPECT_EQ(temp.Names("a/b"), Names{"c"});
        EXPECT_EQ(fs.MakeFolders(temp / "a/b/c").value(), 0) << "an existing folder is fine";
        temp.MakeFile("file");
        // A file in the place of the last folder is an error, unlike a folder that already exists.
        EXPECT_EQ(fs.MakeFolders(temp / "file"), std::errc::not_a_directory);
        const Cause underAFile{std::errc::not_a_directory, 3};  // ERROR_PATH_NOT_FOUND
        EXPECT_EQ(fs.MakeFolders(temp / "file/sub"), underAFile.Here());
        // Only failure is required for an empty path, not a particular cause.
        EXPECT_NE(fs.MakeFolders("").value(), 0);
#ifndef _WIN32  // modes
        // A umask such as 022 takes nothing from 0700, so the folder is closed to group and others
        // by the mode it was made with.
        EXPECT_EQ(StatOf(temp / "a/b/c").st_mode & 0777, 0700u);
        const std::string locked = temp.MakeFolder("locked");
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        if (geteuid() != 0) {
            EXPECT_EQ(fs.MakeFolders(locked + "/sub"), std::errc::permission_denied);
        }
        chmod(locked.c_str(), 0700);
#endif
    });
}

#ifndef _WIN32  // generated locales
// The system's words, in Japanese where the system has Japanese messages; never a text
// of the program's own.
TEST(ErrorTextTest, SpeaksTheMessageLocaleOrTheSystemsOwnWords) {
    test::GeneratedLocales locales({{"ja_JP.UTF-8", "ja_JP", "UTF-8"}});
    locales.Run([] {
        struct Row {
            const char* locale;
            std::errc error;
            const char* text;
        };
        // The last row names a locale that does not exist and expects the same English words as
        // the C locale gives.
        const Row rows[] = {
            {"ja_JP.UTF-8", std::errc::is_a_directory, "ディレクトリです"},
            {"ja_JP.UTF-8", std::errc::permission_denied, "許可がありません"},
            {"C", std::errc::is_a_directory, "Is a directory"},
            {"xx_NOWHERE.UTF-8", std::errc::no_such_file_or_directory, "No such file or directory"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.locale);
            // Made anew for each row, as the locale is given at construction.
            PosixSystem system(row.locale);
            EXPECT_EQ(system.ErrorText(std::make_error_code(row.error)), row.text);
        }
    });
}
#endif

}  // namespace
}  // namespace morvane
