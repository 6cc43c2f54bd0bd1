/*
 * Checks the Windows path rules as pure text work, with the Linux rules beside them where the two
 * differ. A drive's root is held as "C:" without its backslash: splitting, stripping, normalizing
 * and opening a drive entry all give that form, and joining puts the backslash in when a name
 * follows. The later tests cover the key that tells whether two names are the same and the verdict
 * on whether a new name can be used as given.
 */
#include <gtest/gtest.h>

#include <string>

#include "PathRules.h"

namespace morvane {
namespace {

const PathRules& Windows() {
    return WindowsPathRules();
}

TEST(WindowsPathRulesTest, JoinUsesTheBackslashOnceAfterADriveRoot) {
    struct Case {
        std::string folder, name, joined;
    };
    // "C:" must gain a backslash, since "C:sub" would mean a path relative to the drive's current
    // folder. Either kind of separator at the folder's end is replaced by one backslash, but those
    // further in stay: "C:/a/" and "b" give "C:/a\b".
    const Case cases[] = {
        {"C:", "sub", "C:\\sub"},
        {"C:\\", "sub", "C:\\sub"},
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a\\\\", "b", "C:\\a\\b"},
        {"C:/a/", "b", "C:/a\\b"},
        {"C:\\\xe6\x97\xa5", "b", "C:\\\xe6\x97\xa5\\b"},
        {"", "b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " + " + c.name);
        EXPECT_EQ(Windows().Join(c.folder, c.name), c.joined);
    }
}

TEST(WindowsPathRulesTest, ParentOfAnEntryOfTheRootIsTheDrive) {
    struct Case {
        std::string path, folder, name;
    };
    // The drive is its own folder with an empty name, so a climb by FolderOf comes to rest at
    // "C:". A path that starts with a backslash and no drive ends at that backslash instead.
    const Case cases[] = {
        {"C:\\a\\b", "C:\\a", "b"}, {"C:\\a", "C:", "a"},         {"C:", "C:", ""},
        {"C:\\", "C:", ""},         {"C:\\a\\\\b", "C:\\a", "b"}, {"d:/x/y.txt", "d:/x", "y.txt"},
        {"\\a", "\\", "a"},         {"name", "", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Windows().FolderOf(c.path), c.folder);
        EXPECT_EQ(Windows().NameOf(c.path), c.name);
    }
}

TEST(WindowsPathRulesTest, TheRootIsHeldWithoutItsSeparator) {
    struct Case {
        std::string path, stripped, normal;
    };
    // Stripping touches only the end of the path and leaves dots and slashes inside it alone;
    // normalizing resolves them and writes every separator as a backslash. In the fifth row "."
    // and the doubled separator vanish and ".." cancels "c", leaving "C:\a\b". No ".." climbs
    // above the drive.
    const Case cases[] = {
        {"C:\\", "C:", "C:"},
        {"C:\\a\\", "C:\\a", "C:\\a"},
        {"C:\\a\\..", "C:\\a\\..", "C:"},
        {"C:\\..\\..", "C:\\..\\..", "C:"},
        {"C:\\a\\.\\b\\\\c\\..", "C:\\a\\.\\b\\\\c\\..", "C:\\a\\b"},
        {"C:/a/b/../c", "C:/a/b/../c", "C:\\a\\c"},
        {"\\", "\\", "\\"},
        {"a\\..\\..\\b", "a\\..\\..\\b", "..\\b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Windows().StripTrailingSeparators(c.path), c.stripped);
        EXPECT_EQ(Windows().NormalizeFolder(c.path), c.normal);
    }
}

TEST(WindowsPathRulesTest, ADriveEntryOpensItsLetterAndAColon) {
    // The Windows entry is a bare letter that needs its colon, while the Linux entry is already a
    // path and comes back unchanged.
    EXPECT_EQ(Windows().DriveRoot("C"), "C:");
    EXPECT_EQ(PosixPathRules().DriveRoot("/media/usb"), "/media/usb");
}

}  // namespace
// Names ignore letter case, so the run plan finds a name taken in another case.
TEST(WindowsPathRulesTest, NamesThatDifferInLetterCaseAloneHaveOneKey) {
    const PathRules& rules = WindowsPathRules();
    EXPECT_EQ(rules.NameKey("b.LOG"), rules.NameKey("b.log"));
    EXPECT_EQ(rules.NameKey("\xe5\x86\x99\xe7\x9c\x9f"
                            "A.txt"),
              rules.NameKey("\xe5\x86\x99\xe7\x9c\x9f"
                            "a.TXT"));  // 写真
    // The key folds letter case only. A dot at the end still makes another key, although Windows
    // would strip it; CheckNewName is what refuses such a name.
    EXPECT_NE(rules.NameKey("a.txt"), rules.NameKey("a.txt."));
    EXPECT_NE(rules.NameKey("a_1.txt"), rules.NameKey("a_2.txt"));
    // The Linux rules tell every spelling apart.
    EXPECT_NE(PosixPathRules().NameKey("b.LOG"), PosixPathRules().NameKey("b.log"));
    EXPECT_EQ(PosixPathRules().NameKey("b.log"), "b.log");
}

// Which new names each system holds as they are given. Windows refuses its reserved
// characters, keeps device names for itself whatever extension follows, and would strip
// a dot or a space at the end of a name; on Linux all of these are names.
TEST(NewNameRulesTest, EachSystemSaysWhichNamesItHolds) {
    struct Case {
        std::string name;
        NameVerdict onWindows, onLinux;
    };
    constexpr NameVerdict kHolds = NameVerdict::Holds;
    constexpr NameVerdict kBad = NameVerdict::BadCharacter;
    constexpr NameVerdict kReserved = NameVerdict::Reserved;
    // A device name is matched whole against the part before the first dot, without the spaces at
    // that part's end: "nul .txt" is reserved, "CONSOLE.txt" and ".CON" are not. COM needs exactly
    // one digit and 0 is not among them, so COM0 and COM10 hold. The name with a zero byte is
    // built with its length, as a plain literal would end at "a" and pass. BadCharacter also
    // answers for the empty name, "." and "..", on both systems.
    const Case cases[] = {
        {"photo01.jpg", kHolds, kHolds},
        {"写真01.jpg", kHolds, kHolds},
        {"", kBad, kBad},
        {".", kBad, kBad},
        {"..", kBad, kBad},
        {"a/b", kBad, kBad},
        {std::string("a\0b", 3), kBad, kBad},
        {"a\\b", kBad, kHolds},
        {"a:b", kBad, kHolds},
        {"a*b", kBad, kHolds},
        {"a?b", kBad, kHolds},
        {"a\"b", kBad, kHolds},
        {"a<b>", kBad, kHolds},
        {"a|b", kBad, kHolds},
        {"a\tb", kBad, kHolds},
        {"CON", kReserved, kHolds},
        {"con.txt", kReserved, kHolds},
        {"NUL.txt", kReserved, kHolds},
        {"Aux.tar.gz", kReserved, kHolds},
        {"PRN ", kReserved, kHolds},
        {"nul .txt", kReserved, kHolds},
        {"COM1.jpg", kReserved, kHolds},
        {"com9", kReserved, kHolds},
        {"LPT1.txt", kReserved, kHolds},
        {"COM\xc2\xb9.txt", kReserved, kHolds},  // COM and a superscript one
        {"a.", kReserved, kHolds},
        {"a.txt ", kReserved, kHolds},
        {"COM0.jpg", kHolds, kHolds},
        {"COM10.jpg", kHolds, kHolds},
        {"CONSOLE.txt", kHolds, kHolds},
        {"LPT.txt", kHolds, kHolds},
        {"xCON.txt", kHolds, kHolds},
        {".CON", kHolds, kHolds},
        {" a", kHolds, kHolds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.name + "'");
        EXPECT_EQ(WindowsPathRules().CheckNewName(c.name), c.onWindows);
        EXPECT_EQ(PosixPathRules().CheckNewName(c.name), c.onLinux);
    }
}

}  // namespace morvane
