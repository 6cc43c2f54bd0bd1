// Navigation: opening drives, folders, the back entry and files from the list; dropping a
// file or folder on the window; the browse dialog; refreshing the list; the drive list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using Entries = std::vector<std::string>;

const std::string kBack = "< ← 戻る >";
std::string FolderEntry(const std::string& name) {
    return "<<ﾌｫﾙﾀﾞ>> " + name;
}

class NavigationTest : public MainWindowTest {
  protected:
    // a/b holds x.txt, y.txt, z.log, the folder sub and the folder more.txt (a folder
    // whose name matches the filter txt); work holds two .doc files and a .csv.
    void MakeFixture() {
        m_work.MakeFile("a/b/x.txt");
        m_work.MakeFile("a/b/y.txt");
        m_work.MakeFile("a/b/z.log");
        m_work.MakeFile("a/b/sub/s.txt");
        m_work.MakeFile("a/b/more.txt/m.txt");
        m_work.MakeFile("a/b/more.txt/m.log");
        m_work.MakeFile("work/report.doc");
        m_work.MakeFile("work/notes.doc");
        m_work.MakeFile("work/data.csv");
    }

    // The fields and the list as the user sees them.
    void ExpectShown(const std::string& folder, const std::string& extension,
                     const Entries& entries) {
        EXPECT_EQ(Text(kFolderEdit), folder);
        EXPECT_EQ(Text(kExtensionEdit), extension);
        EXPECT_EQ(List(), entries);
        EXPECT_TRUE(Window().IsOpen());
        EXPECT_TRUE(m_ws.Boxes().empty());
    }

    // A folder whose full path is exactly length bytes, made of components that fit a
    // name; letter keeps folders of different lengths apart.
    std::string MakeFolderOfPathLength(std::size_t length, char letter) {
        std::string relative;
        std::size_t left = length - m_work.Path().size() - 1;
        while (left > 200) {
            relative += std::string(150, letter) + "/";
            left -= 151;
        }
        relative += std::string(left, letter);
        std::string path = m_work.MakeFolder(relative);
        EXPECT_EQ(path.size(), length);
        return path;
    }

    // A file whose full path is exactly length bytes.
    std::string MakeFileOfPathLength(std::size_t length, char letter) {
        const std::string folder = MakeFolderOfPathLength(length - 9, letter);
        return m_work.MakeFile(folder.substr(m_work.Path().size() + 1) + "/file.txt");
    }

    // Whether the list holds entry.
    bool Listed(const std::string& entry) {
        const Entries entries = List();
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }

    std::string_view FolderOf(std::string_view path) { return m_fs.Paths().FolderOf(path); }
    std::string_view NameOf(std::string_view path) { return m_fs.Paths().NameOf(path); }
};

// Each kind of entry, from a folder and filter typed by the user.
TEST_F(NavigationTest, OpeningAnEntrySetsTheFolderAndTheFilter) {
    struct Row {
        const char* what;
        std::string folder;
        std::string extension;
        std::string entry;
        std::string newFolder;
        std::string newExtension;
        Entries entries;
    };
    const std::string ab = m_work / "a/b";
    const std::string work = m_work / "work";
    const Row rows[] = {
        {"a folder entry keeps the filter",
         ab,
         "txt",
         FolderEntry("more.txt"),
         m_work / "a/b/more.txt",
         "txt",
         {"m.txt"}},
        {"a folder entry without filter",
         ab,
         "",
         FolderEntry("sub"),
         m_work / "a/b/sub",
         "",
         {kBack, "s.txt"}},
        {"a folder typed with trailing slashes",
         ab + Native("//"),
         "",
         FolderEntry("sub"),
         m_work / "a/b/sub",
         "",
         {kBack, "s.txt"}},
        {"the back entry goes to the parent",
         ab,
         "",
         kBack,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"the back entry always empties the filter",
         ab,
         "*",
         kBack,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"the back entry of a folder typed with a trailing slash",
         ab + Native("/"),
         "",
         kBack,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"a file entry takes the file's extension",
         work,
         "",
         "report.doc",
         work,
         "doc",
         {"notes.doc", "report.doc"}},
        {"a file entry replaces the filter", work, "*", "data.csv", work, "csv", {"data.csv"}},
    };
    MakeFixture();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Type(kFolderEdit, row.folder);
        Type(kExtensionEdit, row.extension);
        DoubleClick(row.entry);
        ExpectShown(row.newFolder, row.newExtension, row.entries);
        EXPECT_EQ(Count(), std::to_string(row.entries.size() -
                                          (row.newExtension.empty() && row.entries[0] == kBack)) +
                               " 個");
        EXPECT_EQ(CountCaption(), row.newExtension.empty() ? "ｵﾌﾞｼﾞｪｸﾄ数" : "ﾌｧｲﾙ数");
    }
}

// The list's own keys do on the selected entry what a double-click does: Ctrl+Enter and
// Alt+Down open it, Backspace and Alt+Up open the back entry where there is one. Enter
// keeps starting the run, and the keys are the list's alone: in an edit Backspace edits.
TEST_F(NavigationTest, TheListsKeysOpenAsADoubleClickDoes) {
    struct Row {
        const char* what;
        std::string keys;
        std::string folder;
        std::string extension;
        std::string selected;  // none: no selection
        int focus;
        bool taken;
        std::string newFolder;
        std::string newExtension;
        Entries entries;
    };
    const std::string ab = m_work / "a/b";
    const std::string work = m_work / "work";
    const Entries abAll = {kBack,  FolderEntry("more.txt"), FolderEntry("sub"), "x.txt", "y.txt",
                           "z.log"};
    const Row rows[] = {
        {"Ctrl+Enter opens a folder",
         "Ctrl+Enter",
         ab,
         "txt",
         FolderEntry("more.txt"),
         kCandidateList,
         true,
         m_work / "a/b/more.txt",
         "txt",
         {"m.txt"}},
        {"Alt+Down opens a file's kin",
         "Alt+Down",
         work,
         "",
         "report.doc",
         kCandidateList,
         true,
         work,
         "doc",
         {"notes.doc", "report.doc"}},
        {"Ctrl+Enter on the back entry",
         "Ctrl+Enter",
         ab,
         "",
         kBack,
         kCandidateList,
         true,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"Ctrl+Enter without a selection does nothing", "Ctrl+Enter", ab, "", "", kCandidateList,
         true, ab, "", abAll},
        {"Backspace goes back whatever is selected",
         "Backspace",
         ab,
         "",
         "x.txt",
         kCandidateList,
         true,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"Backspace where the filter hides the back entry does nothing",
         "Backspace",
         ab,
         "txt",
         "",
         kCandidateList,
         true,
         ab,
         "txt",
         {FolderEntry("more.txt"), "x.txt", "y.txt"}},
        {"Alt+Up goes back with nothing selected",
         "Alt+Up",
         ab,
         "",
         "",
         kCandidateList,
         true,
         m_work / "a",
         "",
         {kBack, FolderEntry("b")}},
        {"Backspace in the drive list does nothing",
         "Backspace",
         "",
         "",
         "",
         kCandidateList,
         true,
         "",
         "",
         {kRootDriveEntry}},
        {"Backspace in an edit is the edit's", "Backspace", ab, "", "", kFolderEdit, false, ab, "",
         abAll},
        {"Alt+Up in an edit is the edit's", "Alt+Up", ab, "", kBack, kExtensionEdit, false, ab, "",
         abAll},
        {"Enter is not one of them", "Enter", ab, "", FolderEntry("sub"), kCandidateList, false, ab,
         "", abAll},
    };
    MakeFixture();
    m_system.drives = std::vector<std::string>{kRootVolume};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Type(kFolderEdit, row.folder);
        Type(kExtensionEdit, row.extension);
        if (!row.selected.empty()) {
            Select(row.selected);
        }
        EXPECT_EQ(m_dialog->PressKeys(row.focus, row.keys), row.taken);
        ExpectShown(row.newFolder, row.newExtension, row.entries);
        EXPECT_EQ(Model().Focus(), row.focus);
    }
    // A disabled list takes no keys of its own.
    Start();
    Type(kFolderEdit, ab);
    Model().Enable(kCandidateList, false);
    EXPECT_FALSE(m_dialog->PressKeys(kCandidateList, "Backspace"));
    EXPECT_EQ(Text(kFolderEdit), ab);
}

// The path given on the command line: a folder opens that folder (not the one that holds
// it, as a drop would), unfiltered; a file opens its folder with its extension.
TEST_F(NavigationTest, AStartPathOpensAFolderItselfAndAFileWithItsKin) {
    struct Row {
        const char* what;
        std::string path;
        std::string folder;
        std::string extension;
        Entries entries;
    };
    const std::string ab = m_work / "a/b";
    const Row rows[] = {
        {"a folder",
         ab,
         ab,
         "",
         {kBack, FolderEntry("more.txt"), FolderEntry("sub"), "x.txt", "y.txt", "z.log"}},
        {"a folder written with a trailing separator",
         m_work / "work" + Native("/"),
         m_work / "work",
         "",
         {kBack, "data.csv", "notes.doc", "report.doc"}},
        {"a folder whose name has a dot",
         m_work / "a/b/more.txt",
         m_work / "a/b/more.txt",
         "",
         {kBack, "m.log", "m.txt"}},
        {"a file", m_work / "work/notes.doc", m_work / "work", "doc", {"notes.doc", "report.doc"}},
        {"the root", kTypedRoot, kRootFolder, "", {}},
        {"a path that is gone leaves the window as it was",
         m_work / "gone",
         "",
         "",
         {kRootDriveEntry}},
    };
    MakeFixture();
    m_system.drives = std::vector<std::string>{kRootVolume};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Window().OpenStartPath(row.path);
        EXPECT_EQ(Text(kFolderEdit), row.folder);
        EXPECT_EQ(Text(kExtensionEdit), row.extension);
        if (!row.entries.empty()) {
            EXPECT_EQ(List(), row.entries);
        }
        EXPECT_TRUE(m_ws.Boxes().empty());
    }
}

TEST_F(NavigationTest, ADriveEntryOpensItsVolume) {
    MakeFixture();
    m_system.drives = std::vector<std::string>{kRootVolume};
    Start();
    ASSERT_EQ(List(), (Entries{kRootDriveEntry}));
#ifndef _WIN32
    // Only on Linux is a drive a mount point, anywhere in the tree.
    m_system.drives->push_back(m_work / "work");
    Click(kDrivesButton);
    ASSERT_EQ(List(), (Entries{"/ ドライブ", m_work / "work ドライブ"}));
    DoubleClick(m_work / "work ドライブ");
    ExpectShown(m_work / "work", "", {kBack, "data.csv", "notes.doc", "report.doc"});
    EXPECT_EQ(Count(), "3 個");
    Click(kDrivesButton);
#endif
    DoubleClick(kRootDriveEntry);
    EXPECT_EQ(Text(kFolderEdit), kRootFolder);
    EXPECT_FALSE(Listed(kBack));
    EXPECT_TRUE(Listed(FolderEntry(TopFolderName())));
}

// On the root: a sub-folder is "/name", never "//name"; the parent of "/name" is "/",
// never the empty field that would show the drives.
TEST_F(NavigationTest, TheRootIsAFolderLikeAnyOther) {
    const std::string top = kTypedRoot + TopFolderName();
    Start();
    Type(kFolderEdit, kTypedRoot);
    DoubleClick(FolderEntry(TopFolderName()));
    EXPECT_EQ(Text(kFolderEdit), top);
    ASSERT_EQ(List().front(), kBack);
    DoubleClick(kBack);
    EXPECT_EQ(Text(kFolderEdit), kRootFolder);
    EXPECT_EQ(Text(kExtensionEdit), "");
    EXPECT_TRUE(Listed(FolderEntry(TopFolderName())));

    // A file of the root keeps "/" as its folder.
    const Entries root = List();
    auto file = std::find_if(root.begin(), root.end(), [](const std::string& entry) {
        const std::size_t dot = entry.rfind('.');
        return entry.rfind("<<", 0) != 0 && dot != std::string::npos && dot != 0 &&
               entry.size() - dot - 1 >= 1 && entry.size() - dot - 1 <= 5;
    });
    if (file == root.end()) {
        GTEST_SKIP() << "the root holds no file with an extension";
    }
    const std::string name = *file;
    DoubleClick(name);
    EXPECT_EQ(Text(kFolderEdit), kRootFolder);
    EXPECT_EQ(Text(kExtensionEdit), name.substr(name.rfind('.') + 1));
    EXPECT_TRUE(Listed(name));
}

// An entry that vanished after the listing: the folder field never becomes the path cut
// one byte short ("set2" must not open its neighbour "set").
TEST_F(NavigationTest, AnEntryThatVanishedIsAdoptedByItsName) {
    m_work.MakeFolder("data/set");
    m_work.MakeFolder("data/set2");
    m_work.MakeFile("data/photo.jpg");
    Start();
    Type(kFolderEdit, m_work / "data/set2");
    ASSERT_EQ(List(), (Entries{kBack}));
    ASSERT_EQ(rmdir((m_work / "data/set2").c_str()), 0);
    DoubleClick(kBack);
    ExpectShown(m_work / "data", "", {kBack, FolderEntry("set"), "photo.jpg"});

    ASSERT_EQ(unlink((m_work / "data/photo.jpg").c_str()), 0);
    DoubleClick("photo.jpg");
    // Its attributes cannot be read, so it counts as a folder: no extension.
    ExpectShown(m_work / "data", "", {kBack, FolderEntry("set")});
}

// The extension a picked file gives the filter, and that the list then shows the file.
TEST_F(NavigationTest, ThePickedFilesExtensionBecomesTheFilter) {
    struct Row {
        const char* file;
        const char* extension;
        On on = On::Both;
    };
    const Row rows[] = {
        {"photo.jpeg", "jpeg"},
        {"backup.tar.gz", "gz"},
        {"name.", "", On::Linux},  // Windows drops a trailing dot from a new name
        {".vimrc", "vimrc"},
        {"x.日", "日"},
        // No dot in the name: a dot in a folder of the path does not count.
        {"my.docs/README", ""},
        {"v1.2/bin", ""},
        // Longer than the field keeps: the whole folder is listed, the file with it.
        {"archive.backup", ""},
        {"movie.mpeg-ts", ""},
        {".bashrc", ""},
        // The field counts as the legacy code page: two kana are four, three are six.
        {"note.テキ", "テキ"},
        {"note.テキス", ""},
        {"photo.ｊｐｇ", ""},
    };
    for (const Row& row : rows) {
        if (!HoldsHere(row.on)) {
            continue;
        }
        SCOPED_TRACE(row.file);
        const std::string path = m_work.MakeFile(row.file);
        const std::string folder(FolderOf(path));
        const std::string name(NameOf(path));
        m_work.MakeFile(std::string(row.file) + ".other");
        Start();
        m_dialog->DropFiles({path});
        EXPECT_EQ(Text(kFolderEdit), folder);
        EXPECT_EQ(Text(kExtensionEdit), row.extension);
        EXPECT_TRUE(Listed(name));
        // With a filter, only the file's kin; without one, everything.
        EXPECT_EQ(Listed(name + ".other"), std::string(row.extension).empty());
        unlink(path.c_str());
        unlink((path + ".other").c_str());
    }
}

TEST_F(NavigationTest, DroppingAFileOrFolderOpensTheFolderThatHoldsIt) {
    MakeFixture();
#ifdef _WIN32
    const std::string odd = "caf\xc3\xa9.txt";  // Windows names are UTF-16: always valid UTF-8
#else
    const std::string odd = "caf\xe9.txt";  // not valid UTF-8
#endif
    m_work.MakeFile("a/b/" + odd);
    struct Row {
        const char* what;
        std::vector<std::string> dropped;
        std::string folder;
        std::string extension;
        Entries entries;
    };
    const Row rows[] = {
        {"a file",
         {m_work / "work/report.doc"},
         m_work / "work",
         "doc",
         {"notes.doc", "report.doc"}},
        {"a folder", {m_work / "a/b"}, m_work / "a", "", {kBack, FolderEntry("b")}},
        {"a folder with a dot in its name",
         {m_work / "a/b/more.txt"},
         m_work / "a/b",
         "",
         {kBack, FolderEntry("more.txt"), FolderEntry("sub"), odd, "x.txt", "y.txt", "z.log"}},
        {"a name beyond ASCII",
         {m_work / "a/b/" + odd},
         m_work / "a/b",
         "txt",
         {FolderEntry("more.txt"), odd, "x.txt", "y.txt"}},
        {"several items: the first only",
         {m_work / "work/data.csv", m_work / "a/b/z.log"},
         m_work / "work",
         "csv",
         {"data.csv"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Type(kExtensionEdit, "log");
        m_dialog->DropFiles(row.dropped);
        ExpectShown(row.folder, row.extension, row.entries);
    }
}

// The folder field holds 500 bytes. Only the folder of a dropped or chosen path goes
// into it, so a longer path is adopted when its folder fits, as a double-click on the
// same file is; a folder that does not fit is refused whole, never cut.
TEST_F(NavigationTest, ADroppedOrChosenPathIsAdoptedWhenItsFolderFitsTheField) {
    const std::string folderFits = MakeFolderOfPathLength(500, 'f');
    const std::string longFile =
        m_work.MakeFile(folderFits.substr(m_work.Path().size() + 1) + "/long.txt");
    const std::string folderTooLong = MakeFolderOfPathLength(501, 'g');
    const std::string tooLong =
        m_work.MakeFile(folderTooLong.substr(m_work.Path().size() + 1) + "/file.txt");
    ASSERT_GT(longFile.size(), 500u);
    MakeFixture();

    struct Row {
        const char* how;
        std::string path;
        bool adopted;
    };
    const Row rows[] = {
        {"drop", longFile, true},   {"browse", longFile, true},  {"drop", tooLong, false},
        {"browse", tooLong, false}, {"drop", folderFits, false},  // a folder opens the folder that
                                                                  // holds it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.how) + " " + std::to_string(row.path.size()));
        Start();
        Type(kFolderEdit, m_work / "work");
        const Entries before = List();
        if (std::string(row.how) == "drop") {
            m_dialog->DropFiles({row.path});
        } else {
            m_ws.ExpectFileOpen(row.path);
            Click(kBrowseButton);
        }
        if (row.adopted) {
            ExpectShown(folderFits, "txt", {"long.txt"});
        } else if (row.path == folderFits) {
            ExpectShown(std::string(FolderOf(folderFits)), "",
                        {kBack, FolderEntry(std::string(NameOf(folderFits)))});
        } else {
            ExpectShown(m_work / "work", "", before);
        }
    }

    // A double-click on the same entry adopts it alike.
    Start();
    Type(kFolderEdit, folderFits);
    Type(kExtensionEdit, "");
    DoubleClick("long.txt");
    ExpectShown(folderFits, "txt", {"long.txt"});
}

TEST_F(NavigationTest, ASubFolderWhosePathWouldNotFitDoesNotOpen) {
    const std::string folder = MakeFolderOfPathLength(498, 'h');
    m_work.MakeFolder(folder.substr(m_work.Path().size() + 1) + "/sub");
    Start();
    Type(kFolderEdit, folder);
    ASSERT_EQ(List(), (Entries{kBack, FolderEntry("sub")}));
    DoubleClick(FolderEntry("sub"));
    ExpectShown(folder, "", {kBack, FolderEntry("sub")});
}

TEST_F(NavigationTest, BrowseStartsInTheFolderAndAdoptsTheChosenFile) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work / "work");
    Type(kExtensionEdit, "csv");

    m_ws.ExpectFileOpen(std::nullopt);
    Click(kBrowseButton);
    ExpectShown(m_work / "work", "csv", {"data.csv"});
    ASSERT_EQ(m_ws.FileOpenRequests().size(), 1u);
    const FileOpenRequest& request = m_ws.FileOpenRequests()[0];
    EXPECT_EQ(request.title, "変更元のフォルダの指定");
    EXPECT_EQ(request.filterName, "すべてのファイル(*.*)");
    EXPECT_EQ(request.filterMask, "*.*");
    EXPECT_EQ(request.startFolder, m_work / "work");

    m_ws.ExpectFileOpen(m_work / "a/b/x.txt");
    Click(kBrowseButton);
    ExpectShown(m_work / "a/b", "txt", {FolderEntry("more.txt"), "x.txt", "y.txt"});
}

TEST_F(NavigationTest, BrowseStartsWhereTheWindowSystemLikesWithoutAnExistingFolder) {
    const std::string folders[] = {"", m_work / "missing"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Start();
        Type(kFolderEdit, folder);
        m_ws.ExpectFileOpen(std::nullopt);
        Click(kBrowseButton);
        ASSERT_FALSE(m_ws.FileOpenRequests().empty());
        EXPECT_EQ(m_ws.FileOpenRequests().back().startFolder, "");
        EXPECT_EQ(Text(kFolderEdit), folder);
    }
}

TEST_F(NavigationTest, RefreshListsTheFolderAgain) {
    MakeFixture();
    Start();
    Click(kRefreshButton);
    EXPECT_EQ(List(), (Entries{"/ ドライブ"})) << "an empty folder field: nothing to refresh";

    Type(kFolderEdit, m_work / "work");
    Type(kExtensionEdit, "doc");
    m_work.MakeFile("work/new.doc");
    unlink((m_work / "work/notes.doc").c_str());
    Model().SetProgressPos(kProgress, 40);
    Click(kRefreshButton);
    ExpectShown(m_work / "work", "doc", {"new.doc", "report.doc"});
    EXPECT_EQ(Count(), "2 個");
    EXPECT_EQ(Model().ProgressPos(kProgress), 0);
}

TEST_F(NavigationTest, ShowDrivesEmptiesTheFolderAndListsTheDrives) {
    MakeFixture();
    m_system.drives = std::vector<std::string>{"/", "/media/usb"};
    Start();
    Type(kFolderEdit, m_work / "work");
    Type(kExtensionEdit, "doc");
    Click(kDrivesButton);
    ExpectShown("", "doc", {"/ ドライブ", "/media/usb ドライブ"});
    EXPECT_EQ(Count(), "0 個");
    EXPECT_EQ(CountCaption(), "ｵﾌﾞｼﾞｪｸﾄ数");

    // Again, with the drives shown already: a volume mounted meanwhile appears, and
    // nothing is doubled.
    m_system.drives->push_back("/media/stick");
    Click(kDrivesButton);
    ExpectShown("", "doc", {"/ ドライブ", "/media/stick ドライブ", "/media/usb ドライブ"});
}

}  // namespace
}  // namespace morvane::test
