// The Windows file system on a real folder: the system's own wildcard matching, renames
// that never replace, the DOS attributes, names that round-trip through UTF-16.
#include <gtest/gtest.h>

#include <algorithm>

#include "ResultParts.h"
#include "TempDir.h"
#include "UnopenedFolder.h"
#include "WideApi.h"
#include "Win32FileSystem.h"
#include "Win32System.h"

namespace morvane {
namespace {

using Names = std::vector<std::string>;
using test::TempDir;

// Returns the names the mask finds, sorted by bytes so that the tests do not depend on the order
// of the listing; capitals therefore come before small letters. A folder that cannot be opened or
// listed gives an empty result instead of an error, so tests that care about the error call
// OpenFolder themselves.
Names Listed(IFileSystem& fs, const std::string& folder, std::string_view mask) {
    Names names;
    for (const FoundEntry& entry :
         FolderOrUnopened(fs.OpenFolder(folder))->Enumerate(mask).ValueOr({})) {
        names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Calls the file system and the system directly, with no window in between. Files are mostly made
// and read back through m_work, so that what m_fs did is checked by other means. In the checks, a
// returned error code is false on success, while a Result or a RenameResult is true on success.
class Win32FileSystemTest : public ::testing::Test {
  protected:
    TempDir m_work;
    Win32FileSystem m_fs;
    Win32System m_system;
};

TEST_F(Win32FileSystemTest, TheSystemsWildcardsIgnoreCaseAndStarDotStarListsEveryName) {
    for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "README", "d.txt"}) {
        m_work.MakeFile(name);
    }
    // A folder with a matching name shows that masks apply to folders as well as files.
    m_work.MakeFolder("sub.jpg");
    struct Case {
        std::string mask;
        Names names;
    };
    // "*.*" also has to find README, which has no dot, and the entries "." and "..", while "*.jpg"
    // must leave out c.jpeg.
    const Case cases[] = {
        {"*.JPG", {"B.JPG", "a.jpg", "sub.jpg"}},
        {"*.jpg", {"B.JPG", "a.jpg", "sub.jpg"}},
        {"*.*", {".", "..", "B.JPG", "README", "a.jpg", "c.jpeg", "d.txt", "sub.jpg"}},
        {"?.txt", {"d.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Listed(m_fs, m_work.Path(), c.mask), c.names);
    }
    // A mask without wildcards asks for that one name, here to read the type of its entry.
    for (const FoundEntry& entry : *m_fs.OpenFolder(m_work.Path())->Enumerate("sub.jpg")) {
        EXPECT_EQ(entry.type, FoundEntry::Type::Directory);
    }
}

TEST_F(Win32FileSystemTest, UnicodeNamesRoundTripThroughListingAndRename) {
    const std::string kana = "\xe5\x86\x99\xe7\x9c\x9f.jpg";        // 写真.jpg
    // The first character lies outside the 16-bit range and takes two UTF-16 units, D83D DE00, so
    // a conversion that works unit by unit would break it.
    const std::string smile = "\xf0\x9f\x98\x80 \xef\xbe\x8c.jpg";  // an astral and a half-width
    m_work.MakeFile(kana, "K");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    // Listed opens the folder anew, so it sees the disk and not something the open folder
    // remembers.
    EXPECT_EQ(Listed(m_fs, m_work.Path(), "*.jpg"), (Names{kana}));
    ASSERT_TRUE(folder->Rename(kana, smile));
    EXPECT_EQ(Listed(m_fs, m_work.Path(), "*.jpg"), (Names{smile}));
    EXPECT_EQ(m_work.Read(smile), "K");
    // The folder opened before the rename finds the file under its new name.
    EXPECT_TRUE(folder->CanAccess(smile, AccessMode::ReadWrite));
}

TEST_F(Win32FileSystemTest, RenameNeverReplacesAndBothFilesKeepTheirContents) {
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFile("b.txt", "B");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    const RenameResult result = folder->Rename("a.txt", "b.txt");
    EXPECT_FALSE(result);
    // The file is still under its old name, so there is no other name to report.
    EXPECT_TRUE(result.strandedName.empty());
    EXPECT_EQ(m_work.Read("a.txt"), "A");
    EXPECT_EQ(m_work.Read("b.txt"), "B");
    // Another spelling of the taken name is the same name on Windows.
    EXPECT_FALSE(folder->Rename("a.txt", "B.TXT"));
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
}

TEST_F(Win32FileSystemTest, ACaseChangeAloneAndTheSameNameSucceed) {
    m_work.MakeFile("photo.jpg", "P");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    // On a volume that ignores case the new name is already taken, by the file itself. The rule
    // against replacing has to let this one through.
    EXPECT_TRUE(folder->Rename("photo.jpg", "PHOTO.JPG"));
    EXPECT_EQ(m_work.Names(), (Names{"PHOTO.JPG"}));
    EXPECT_TRUE(folder->Rename("PHOTO.JPG", "PHOTO.JPG"));
    EXPECT_EQ(m_work.Read("PHOTO.JPG"), "P");
    // Equal names are not enough for success: the file has to exist.
    EXPECT_FALSE(folder->Rename("gone.jpg", "gone.jpg"));
}

TEST_F(Win32FileSystemTest, ANewNameThatLeavesTheFolderIsRefused) {
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFolder("sub");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    // Besides paths into other folders, the list holds a name relative to a drive, one that would
    // address a stream of a.txt, and two with wildcards, which Windows does not allow in names.
    for (const char* name : {"", ".", "..", "sub\\a.txt", "sub/a.txt", "..\\a.txt", "C:a.txt",
                             "a.txt:stream", "*.txt", "?.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(folder->Rename("a.txt", name));
    }
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "sub"}));
    // Had one of the two "sub" spellings been taken as a path, the file would be in here.
    EXPECT_EQ(m_work.Names("sub"), Names{});
}

// Device names and names ending in a dot or a space are refused before the system could
// take them, or strip the end silently: the file keeps its name, and no other appears.
TEST_F(Win32FileSystemTest, NamesWindowsKeepsOrWouldChangeAreRefused) {
    m_work.MakeFile("a.txt", "A");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    // A device name is reserved in any letter case and with any extension behind it, hence nul.txt
    // and AUX.tar.gz.
    for (const char* name :
         {"CON", "nul.txt", "COM1.jpg", "LPT9", "AUX.tar.gz", "b.", "b ", "b.txt.", "b.txt  "}) {
        SCOPED_TRACE(name);
        const RenameResult result = folder->Rename("a.txt", name);
        // The exact code matters: a refusal by some other cause, such as a taken name, would not
        // pass.
        EXPECT_EQ(result.error, std::error_code(ERROR_INVALID_NAME, std::system_category()));
        EXPECT_FALSE(result.lost);
    }
    EXPECT_EQ(m_work.Names(), (Names{"a.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "A");
    // The reserved names stop at COM9, so COM10 is an ordinary name, and a check that looked at
    // the first four characters alone would refuse it.
    EXPECT_TRUE(folder->Rename("a.txt", "COM10.jpg"));
    EXPECT_EQ(m_work.Names(), (Names{"COM10.jpg"}));
}

// A file open in another program that shares no deletion: the plan sees it held, and the
// rename fails with the system's cause and leaves it where it is.
TEST_F(Win32FileSystemTest, AFileOpenWithoutDeleteSharingIsHeldAndKeepsItsName) {
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFile("b.txt", "B");
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    {
        // The share mode 0 lets nobody else open the file for reading, writing or deletion while
        // this handle lives, which is until the end of the block.
        const win32::Handle open(CreateFileW(win32::WidePath(m_work / "a.txt").c_str(),
                                             GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(open.IsOpen());
        EXPECT_EQ(folder->Examine("a.txt").hold, EntryHold::InUse);
        EXPECT_EQ(folder->Examine("b.txt").hold, EntryHold::None);
        // Hold and access are separate answers: the file counts as readable and writable although
        // another handle keeps it busy.
        EXPECT_TRUE(folder->Examine("a.txt").readWrite);
        const RenameResult result = folder->Rename("a.txt", "c.txt");
        EXPECT_EQ(result.error, std::error_code(ERROR_SHARING_VIOLATION, std::system_category()));
        EXPECT_FALSE(result.lost);
        EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    }
    // The same open folder now gives the other answer, so Examine looks again on each call.
    EXPECT_EQ(folder->Examine("a.txt").hold, EntryHold::None);
    EXPECT_TRUE(folder->Rename("a.txt", "c.txt"));
}

// The volume's facts as the plan reads them: names counted in UTF-16 units, letter case
// ignored, and a volume that takes names.
TEST_F(Win32FileSystemTest, TheVolumeCountsNamesInUtf16AndIgnoresCase) {
    const VolumeFacts volume = m_fs.OpenFolder(m_work.Path())->Volume();
    EXPECT_EQ(volume.nameUnits, NameUnits::Utf16);
    // The limit counts UTF-16 units, not bytes: 写真 uses 2 of the 255, though it takes 6 bytes in
    // UTF-8.
    EXPECT_EQ(volume.nameLimit, 255u);
    EXPECT_TRUE(volume.ignoresCase);
    EXPECT_FALSE(volume.readOnly);
    EXPECT_TRUE(volume.folderWritable);
}

TEST_F(Win32FileSystemTest, HiddenAndReadOnlyRoundTripAndReadOnlyRefusesWriting) {
    const std::string path = m_work.MakeFile("a.txt", "A");
    ASSERT_FALSE(m_fs.SetAttributes(path, kAttrHidden | kAttrReadOnly));
    // The archive bit is masked out, so the check holds whether or not the system sets it.
    EXPECT_EQ(*m_fs.GetAttributes(path) & ~kAttrArchive, kAttrHidden | kAttrReadOnly);
    EXPECT_TRUE(m_fs.CanAccess(path, AccessMode::Read));
    EXPECT_FALSE(m_fs.CanAccess(path, AccessMode::ReadWrite));
    EXPECT_FALSE(m_fs.OpenFolder(m_work.Path())->CanAccess("a.txt", AccessMode::ReadWrite));
    // The write has to fail before it touches the old text, which the next line reads back.
    EXPECT_EQ(m_fs.WriteTextFile(path, "B").status, WriteFileStatus::CreateFailed);
    EXPECT_EQ(m_work.Read("a.txt"), "A");

    // SetAttributes replaces the whole set: hidden and read-only are not named here and so are
    // cleared, which makes the file writable again.
    ASSERT_FALSE(m_fs.SetAttributes(path, kAttrArchive | kAttrSystem));
    EXPECT_EQ(m_fs.GetAttributes(path), kAttrArchive | kAttrSystem);
    EXPECT_TRUE(m_fs.CanAccess(path, AccessMode::ReadWrite));
    EXPECT_EQ(*m_fs.GetAttributes(m_work.MakeFolder("sub")) & kAttrDirectory, kAttrDirectory);
}

TEST_F(Win32FileSystemTest, WhatCannotBeQueriedFailsEveryQuery) {
    const std::string missing = m_work / "missing.txt";
    EXPECT_FALSE(m_fs.GetAttributes(missing));
    EXPECT_FALSE(m_fs.CanAccess(missing, AccessMode::Exists));
    // SetAttributes and DeleteFile return an error code, so true means failure here, while the
    // queries around them are false on failure.
    EXPECT_TRUE(m_fs.SetAttributes(missing, kAttrHidden));
    EXPECT_FALSE(m_fs.FileSize(missing));
    EXPECT_FALSE(m_fs.GetFileTimes(missing));
    EXPECT_TRUE(m_fs.DeleteFile(missing));
    const Result<std::unique_ptr<IFolder>> opened = m_fs.OpenFolder(m_work / "no folder");
    EXPECT_TRUE(opened.Error());
    // FolderOrUnopened gives a folder even after a failed open, so a caller can list it without a
    // null check and finds nothing.
    EXPECT_TRUE(FolderOrUnopened(m_fs.OpenFolder(m_work / "no folder"))
                    ->Enumerate("*.*")
                    .ValueOr({})
                    .empty());
    // The error kept from the failed open has to be one the system can put into words.
    EXPECT_FALSE(m_system.ErrorText(opened.Error()).empty());
}

TEST_F(Win32FileSystemTest, SizeAndTimesOfAFile) {
    const std::string path = m_work.MakeFile("a.bin", std::string(5000, 'x'));
    EXPECT_EQ(m_fs.FileSize(path), 5000);
    // The local time is taken, since GetFileTimes is expected to give its fields in local time
    // too.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::optional<FileTimes> times = IfKnown(m_fs.GetFileTimes(path));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->lastWrite.year, now.wYear);
    EXPECT_EQ(times->creation.year, now.wYear);
    EXPECT_EQ(times->lastWrite.day, now.wDay);
}

TEST_F(Win32FileSystemTest, TextFilesAreWrittenWholeReadAndDeleted) {
    const std::string path = m_work / "Morvane.ini";
    ASSERT_EQ(m_fs.WriteTextFile(path, "C:\\photos").status, WriteFileStatus::Ok);
    // The second text is shorter on purpose: written over the first without cutting it, it would
    // leave C:\ahotos.
    ASSERT_EQ(m_fs.WriteTextFile(path, "C:\\a").status, WriteFileStatus::Ok);
    std::string line;
    EXPECT_EQ(ReadLineInto(m_fs.ReadFirstLine(path, 100), line).status, ReadLineStatus::Ok);
    // No line end comes back, so WriteTextFile adds none; ReadFirstLine would have kept it, as the
    // next file shows.
    EXPECT_EQ(line, "C:\\a");
    EXPECT_EQ(m_work.Names(), (Names{"Morvane.ini"}));  // no temporary file left
    m_work.MakeFile("two.txt", "first\r\nsecond");
    EXPECT_EQ(ReadLineInto(m_fs.ReadFirstLine(m_work / "two.txt", 100), line).status,
              ReadLineStatus::Ok);
    // The line end belongs to the line, and the caller has to strip it.
    EXPECT_EQ(line, "first\r\n");
    std::string content;
    EXPECT_FALSE(ReadInto(m_fs.ReadFile(m_work / "two.txt"), content));
    EXPECT_EQ(content, "first\r\nsecond");
    EXPECT_FALSE(m_fs.DeleteFile(path));
    EXPECT_FALSE(m_fs.CanAccess(path, AccessMode::Exists));
    // A file that is gone is told apart from an empty one by its status, since the line is not
    // enough.
    EXPECT_EQ(ReadLineInto(m_fs.ReadFirstLine(path, 100), line).status, ReadLineStatus::OpenFailed);
}

TEST_F(Win32FileSystemTest, FoldersAreMadeWithTheFoldersBeforeThem) {
    const std::string deep = m_work / "a\\b\\c";
    EXPECT_FALSE(m_fs.MakeFolders(deep));
    EXPECT_EQ(m_fs.GetAttributes(deep), kAttrDirectory);
    // Folders that already exist are a success, so callers need not look first.
    EXPECT_FALSE(m_fs.MakeFolders(deep));
    const std::string file = m_work.MakeFile("f.txt");
    // A file in the place of the last folder is an error, although something of that name exists.
    EXPECT_TRUE(m_fs.MakeFolders(file));
}

TEST_F(Win32FileSystemTest, TheProgramFileAndTheDrivesComeFromTheSystem) {
    const std::string program = m_system.ProgramFilePath().ValueOr({});
    // The name is that of the test program itself, so renaming its build target means changing
    // this line.
    EXPECT_EQ(m_fs.Paths().NameOf(program), "morvane_win32_tests.exe");
    EXPECT_TRUE(m_fs.CanAccess(program, AccessMode::Read));
    const Names drives = m_system.DriveList().ValueOr({});
    ASSERT_FALSE(drives.empty());
    // DriveList gives drive letters in lower case and without a colon, while DriveRoot below is
    // given a capital.
    EXPECT_NE(std::find(drives.begin(), drives.end(), "c"), drives.end());
    EXPECT_EQ(*m_fs.GetAttributes(m_fs.Paths().DriveRoot("C")) & kAttrDirectory, kAttrDirectory);
}

TEST_F(Win32FileSystemTest, TheSettingsTextIsAnsiWhereTheCodePageSpellsTheFolder) {
    // Every folder comes back as it went out, in whatever code page the system has.
    for (const char* folder : {"C:\\photos", "C:\\\xe5\x86\x99\xe7\x9c\x9f", "C:\\caf\xc3\xa9",
                               "C:\\\xf0\x9f\x98\x80"}) {
        SCOPED_TRACE(folder);
        // The stored text carries no mark of its encoding. The bytes C3 A9 of é are also two
        // half-width kana in Shift_JIS, so TextFromStored has to recognise UTF-8 by itself for
        // this folder to come back.
        EXPECT_EQ(m_system.TextFromStored(m_system.StoredText(folder)), folder);
    }
    // The tests run as a Japanese system, whose ANSI code page is Shift_JIS.
    ASSERT_EQ(GetACP(), 932u);
    // 写真 as an earlier copy wrote it, in Shift_JIS, and as this one writes it.
    EXPECT_EQ(m_system.TextFromStored("C:\\\x8e\xca\x90\x5e"), "C:\\\xe5\x86\x99\xe7\x9c\x9f");
    EXPECT_EQ(m_system.StoredText("C:\\\xe5\x86\x99\xe7\x9c\x9f"), "C:\\\x8e\xca\x90\x5e");
    // What Shift_JIS cannot spell stays UTF-8.
    EXPECT_EQ(m_system.StoredText("C:\\caf\xc3\xa9"), "C:\\caf\xc3\xa9");
}

// The system's wildcards also match the 8.3 short names it makes for long ones ("*.htm"
// matches PAGE~1.HTM, the short name of page.html): a listing keeps only the long names
// that match by the program's own rules.
TEST_F(Win32FileSystemTest, AListingMatchesTheLongNamesAlone) {
    // Several of these names have an extension longer than three characters, which a short name
    // cuts: page.html ends in .HTM there, and longname.jpeg in .JPE.
    for (const char* name :
         {"page.html", "page.htm", "photo.jpg~", "photo.jpg", "OLD.JPG", "longname.jpeg"}) {
        m_work.MakeFile(name);
    }
    m_work.MakeFolder("images.htmlx");
    struct Case {
        std::string mask;
        Names names;
    };
    // "*.jpe" finds nothing, though the short name of longname.jpeg would match it. OLD.JPG stays
    // in the "*.jpg" list, because the program's own rules ignore case as well.
    const Case cases[] = {
        {"*.htm", {"page.htm"}},
        {"*.jpg", {"OLD.JPG", "photo.jpg"}},
        {"*.jpe", {}},
        {"*.*",
         {".", "..", "OLD.JPG", "images.htmlx", "longname.jpeg", "page.htm", "page.html",
          "photo.jpg", "photo.jpg~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Listed(m_fs, m_work.Path(), c.mask), c.names);
    }
}

// Folders deeper than MAX_PATH list, read and rename: their paths reach the API in the
// long form.
TEST_F(Win32FileSystemTest, FoldersDeeperThanMaxPathListAndRename) {
    // Each turn adds 41 characters: from a work path of 30, seven turns reach 317.
    std::string relative;
    while (m_work.Path().size() + relative.size() < 300) {
        relative += std::string(40, 'd') + "\\";
    }
    relative += "\xe5\x86\x99\xe7\x9c\x9f";  // 写真
    const std::string folder = m_work / relative;
    // The length is measured in UTF-16 units, as MAX_PATH counts. The UTF-8 text is longer, with 6
    // bytes for the 2 units of 写真, and could pass the limit too early.
    ASSERT_GT(win32::Wide(folder).size(), static_cast<std::size_t>(MAX_PATH));
    ASSERT_FALSE(m_fs.MakeFolders(folder));
    EXPECT_NE(*m_fs.GetAttributes(folder) & kAttrDirectory, 0u);
    m_work.MakeFile(relative + "\\a.txt", "A");
    m_work.MakeFile(relative + "\\b.log");

    EXPECT_EQ(Listed(m_fs, folder, "*.txt"), Names{"a.txt"});
    Result<std::unique_ptr<IFolder>> opened = m_fs.OpenFolder(folder);
    ASSERT_FALSE(opened.Error());
    std::unique_ptr<IFolder> open = std::move(*opened);
    EXPECT_TRUE(open->CanAccess("a.txt", AccessMode::ReadWrite));
    EXPECT_FALSE(open->Rename("a.txt", "c.txt").error);
    // A change of case goes its own way past the rule against replacing, so it is tried at this
    // depth too.
    EXPECT_FALSE(open->Rename("c.txt", "C.TXT").error) << "a change of case alone";
    open.reset();
    EXPECT_EQ(Listed(m_fs, folder, "*.*"), (Names{".", "..", "C.TXT", "b.log"}));
    std::string content;
    EXPECT_FALSE(ReadInto(m_fs.ReadFile(m_fs.Paths().Join(folder, "C.TXT")), content));
    EXPECT_EQ(content, "A");
    EXPECT_FALSE(m_fs.DeleteFile(m_fs.Paths().Join(folder, "b.log")));
    // A path spelt with "." and ".." and '/' reaches the same folder.
    const std::string roundabout =
        m_work.Path() + "/" + relative + "\\.\\..\\" + std::string(m_fs.Paths().NameOf(folder));
    // The path enters the folder, stays there, goes up and comes back in by name. Windows takes a
    // path in the long form literally, so the dots and the '/' have to be resolved before the
    // prefix is put on.
    EXPECT_EQ(Listed(m_fs, roundabout, "*.TXT"), Names{"C.TXT"});
}

}  // namespace
}  // namespace morvane
