// Undo of a run from its journal: after a complete run, after a run that stopped, after a
// restart, with files moved or replaced meanwhile, and after a crash between a journal
// record and its rename. Undo touches only the folder the run held and the files it
// renamed, told by their identities, and says which run it undoes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "JournalText.h"
#include "OrdinaryUser.h"
#include "RenameRunFixture.h"
#include "UnopenedFolder.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

// The clock of every run in these tests.
constexpr std::int64_t kRunTime = 1700000000;
constexpr const char* kFirstJournal = "run-0000000001.journal";
constexpr const char* kSkippedHead =
    "次のファイルは元に戻せませんでした\n"
    "（変更後の名前で見つからないか、元の名前が使われています）\n";

std::string Question(ISystem& system, const std::string& folder, int count) {
    const std::optional<BrokenDownTime> time = IfKnown(system.LocalTimeOf(kRunTime));
    char shown[80] = "";
    if (time) {
        std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:%02d:%02d", time->year, time->month,
                      time->day, time->hour, time->minute, time->second);
    }
    return "フォルダ：" + folder + "\n変更日時：" + shown + "\n\n" + std::to_string(count) +
           " 個のファイル名を元に戻しますか？";
}

bool UndoOffered(CRenameDlg& window) {
    const std::vector<MenuEntry> menu = window.ContextMenu(kCandidateList);
    return menu.size() == 4 && menu[1].command == kUndoCommand && menu[1].enabled;
}

// A second main window of the same process, driven as the first is.
struct OtherWindow {
    OtherWindow(IFileSystem& fs, ISystem& system) : window(ws, fs, system) { window.Initialize(); }
    void RunSerial(const std::string& folder, const std::string& extension,
                   const std::string& base) {
        window.TypeText(kFolderEdit, folder);
        window.TypeText(kExtensionEdit, extension);
        window.TypeText(kNewNameEdit, base);
        window.TypeText(kDigitsEdit, "1");
        window.TypeText(kStartNumberEdit, "1");
        window.PressEnter(kFolderEdit);
    }
    void ExpectDone(int count) {
        ws.ExpectBox("変換終了", std::to_string(count) + "個のファイル名変更が終了しました",
                     BoxKind::Information);
    }
    void Undo() { window.RunCommand(kUndoCommand); }

    ScriptedWindowSystem ws;
    CRenameDlg window;
};

// The working folder, set for a test and given back afterwards.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::string& path) : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_before); }
    void MoveTo(const std::string& path) { std::filesystem::current_path(path); }

  private:
    std::filesystem::path m_before;
};

class UndoTest : public RenameRunTest {
  protected:
    UndoTest() { m_system.now = kRunTime; }

    Names Journals() { return m_state.Exists("morvane") ? m_state.Names("morvane") : Names{}; }
    bool UndoEnabled() { return UndoOffered(Window()); }
    void ExpectUndoQuestion(int count, BoxAnswer answer = BoxAnswer::Yes) {
        ExpectUndoQuestion(m_work.Path(), count, answer);
    }
    void ExpectUndoQuestion(const std::string& folder, int count,
                            BoxAnswer answer = BoxAnswer::Yes) {
        m_ws.ExpectBox("元に戻す", Question(m_system, folder, count), BoxKind::Question, answer);
    }
    void ExpectUndone(int count) {
        m_ws.ExpectBox("元に戻す", std::to_string(count) + " 個のファイル名を元に戻しました",
                       BoxKind::Information);
    }
    void ExpectSkipped(const std::string& lines) {
        m_ws.ExpectBox("元に戻す", kSkippedHead + lines, BoxKind::Warning);
    }
    void Undo() { Window().RunCommand(kUndoCommand); }
    void RunSerial(const std::string& extension, const std::string& base,
                   const std::string& subFolder = "") {
        OpenFolder(extension, subFolder);
        FillSerial(base, "1", "1");
        Enter();
    }
    // A journal as a run in folder would leave it, naming each new name's file as it is now.
    std::string JournalFor(const std::string& folder,
                           const std::vector<std::pair<std::string, std::string>>& renames) {
        const std::unique_ptr<IFolder> opened = FolderOrUnopened(m_fs.OpenFolder(folder));
        std::string text = JournalHead(folder, *opened->Identity(), kRunTime, "txt");
        for (const auto& [oldName, newName] : renames) {
            text += JournalRecordLine(oldName, newName,
                                      opened->IdentityOf(newName).ValueOr(FileIdentity{}));
        }
        return text;
    }
};

TEST_F(UndoTest, UndoesACompleteRunAndListsTheFolderAgain) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    EXPECT_FALSE(UndoEnabled());
    ExpectDone(3);
    RunSerial("txt", "n");
    ASSERT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    EXPECT_TRUE(UndoEnabled());

    // Answering No changes nothing.
    ExpectUndoQuestion(3, BoxAnswer::No);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt", "n3.txt"}));

    ExpectUndoQuestion(3);
    ExpectUndone(3);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(m_work.Read("b.txt"), "b.txt");
    EXPECT_EQ(List(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Text(kStatusLine), "各項目をすべて設定してください");
    // Undone, the run is offered no more: its journal is gone and the command does nothing.
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(Journals(), Names{});
    Undo();
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// Every run keeps a journal of its own; each undo takes the newest run not undone yet.
TEST_F(UndoTest, EachUndoTakesTheNewestRunNotUndoneYet) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("b.txt", "b");
    Start();
    ExpectDone(2);
    RunSerial("txt", "n");
    ExpectDone(2);
    RunSerial("txt", "m");
    ASSERT_EQ(m_work.Names(), (Names{"m1.txt", "m2.txt"}));
    EXPECT_EQ(Journals(), (Names{kFirstJournal, "run-0000000002.journal"}));

    ExpectUndoQuestion(2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt"}));
    EXPECT_EQ(Journals(), (Names{kFirstJournal}));
    ExpectUndoQuestion(2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "a");
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(UndoTest, UndoesTheRenamesOfARunThatStopped) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "n3.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    ExpectRenameFailed(kNameTaken);
    RunSerial("txt", "n");
    ASSERT_EQ(m_work.Names(), (Names{"c.txt", "d.txt", "n1.txt", "n2.txt", "n3.txt"}));
    // The stopped rename and those after it, recorded ahead, are no renames to undo:
    // n3.txt was there before and stays.
    ExpectUndoQuestion(2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", "c.txt", "d.txt", "n3.txt"}));
    EXPECT_EQ(m_work.Read("n3.txt"), "n3.txt");
}

TEST_F(UndoTest, UndoWorksInANewWindowAfterARestart) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("b.txt", "b");
    Start();
    Click(kExtensionMode);
    OpenFolder("txt");
    Type(kNewExtensionEdit, "log");
    ExpectDone(2);
    Enter();
    ASSERT_EQ(m_work.Names(), (Names{"a.log", "b.log"}));
    m_dialog.reset();

    Start();
    EXPECT_TRUE(UndoEnabled());
    ExpectUndoQuestion(2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    // The folder is listed under the extension the run started from.
    EXPECT_EQ(Text(kFolderEdit), m_work.Path());
    EXPECT_EQ(Text(kExtensionEdit), "txt");
    EXPECT_EQ(List(), (Names{"a.txt", "b.txt"}));
}

// The question counts the files under their new names now, not the records; a file moved
// away, or another file under a new name, is passed over and named, and nothing is
// replaced.
TEST_F(UndoTest, OnlyTheFilesTheRunRenamedGetTheirNamesBack) {
    struct Row {
        const char* name;
        std::function<void(TempDir&)> meanwhile;
        int count;            // asked about: under their new names now
        int undone;           // given their old names back
        const char* skipped;  // nullptr: none
        Names after;
    };
    const Row rows[] = {
        {"nothing happened", [](TempDir&) {}, 3, 3, nullptr, {"a.txt", "b.txt", "c.txt"}},
        {"a file moved away and an old name taken",
         [](TempDir& work) {
             ASSERT_EQ(std::rename((work / "n2.txt").c_str(), (work / "moved.dat").c_str()), 0);
             work.MakeFile("c.txt", "new c");
         },
         2,
         1,
         "\n・n3.txt → c.txt\n・n2.txt → b.txt",
         {"a.txt", "c.txt", "moved.dat", "n3.txt"}},
        {"a file replaced by a new one under its new name",
         [](TempDir& work) {
             ASSERT_EQ(std::rename((work / "n2.txt").c_str(), (work / "moved.dat").c_str()), 0);
             work.MakeFile("n2.txt", "new n2");
         },
         2,
         2,
         "\n・n2.txt → b.txt",
         {"a.txt", "c.txt", "moved.dat", "n2.txt"}},
        {"a file given its old name back by hand",
         [](TempDir& work) {
             ASSERT_EQ(std::rename((work / "n2.txt").c_str(), (work / "b.txt").c_str()), 0);
         },
         2,
         2,
         nullptr,
         {"a.txt", "b.txt", "c.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_work.Clear();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            m_work.MakeFile(name, name);
        }
        Start();
        ExpectDone(3);
        RunSerial("txt", "n");
        row.meanwhile(m_work);
        ExpectUndoQuestion(row.count);
        if (row.skipped != nullptr) {
            ExpectSkipped(row.skipped);
        }
        ExpectUndone(row.undone);
        Undo();
        EXPECT_EQ(m_work.Names(), row.after);
        EXPECT_EQ(m_work.Read("a.txt"), "a.txt");
        if (m_work.Exists("moved.dat")) {
            EXPECT_EQ(m_work.Read("moved.dat"), "b.txt");
        }
        if (m_work.Exists("n2.txt")) {
            EXPECT_EQ(m_work.Read("n2.txt"), "new n2");
        }
        EXPECT_FALSE(UndoEnabled());
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// A file put in the place of a listed one while the run goes on, after the plan looked at
// it: the run renames what it finds under the name. On a volume that keeps identities
// through renames the run does not look at a file again after its rename, so the journal
// knows the file the plan saw: undo passes over the newcomer and names it, gives the
// others back, and replaces nothing. Where the volume does not keep them, the journal
// learns the newcomer's identity after its rename and undo gives it back too.
TEST_F(UndoTest, AFileSwappedInDuringTheRunIsUndoneOnlyWhereTheJournalLearntIt) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    const bool kept = m_fs.OpenFolder(m_work.Path())->Volume().keepsIdentities;
    Start();
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            m_work.MakeFile("new.dat", "newcomer");
            ASSERT_EQ(std::remove((m_work / "c.txt").c_str()), 0);
            ASSERT_EQ(std::rename((m_work / "new.dat").c_str(), (m_work / "c.txt").c_str()), 0);
        }
    });
    ExpectDone(3);
    RunSerial("txt", "n");
    m_ws.OnRepaint(nullptr);
    ASSERT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    ASSERT_EQ(m_work.Read("n3.txt"), "newcomer");

    if (kept) {
        ExpectUndoQuestion(2);
        ExpectSkipped("\n・n3.txt → c.txt");
        ExpectUndone(2);
    } else {
        ExpectUndoQuestion(3);
        ExpectUndone(3);
    }
    Undo();
    const char* newcomer = kept ? "n3.txt" : "c.txt";
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", newcomer}));
    EXPECT_EQ(m_work.Read(newcomer), "newcomer");
    EXPECT_EQ(m_work.Read("a.txt"), "a.txt");
    EXPECT_EQ(m_work.Read("b.txt"), "b.txt");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// The program ended after the last record was on the disk but before its rename, and
// mid-way through writing a record that never counted.
TEST_F(UndoTest, AfterACrashTheRecordWhoseRenameNeverHappenedIsNoLoss) {
    m_work.MakeFile("n1.txt", "a");
    m_work.MakeFile("b.txt", "b");
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
    m_state.MakeFile(std::string("morvane/") + kFirstJournal,
                     JournalHead(m_work.Path(), *folder->Identity(), kRunTime, "txt") +
                         JournalRecordLine("a.txt", "n1.txt", *folder->IdentityOf("n1.txt")) +
                         JournalRecordLine("b.txt", "n2.txt", *folder->IdentityOf("b.txt")) +
                         "rename\tc.t");
    Start();
    ExpectUndoQuestion(1);
    ExpectUndone(1);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "a");
}

// A typed folder relative to the working folder is the folder the run held, wherever the
// program starts next time; the same name in another working folder is left alone.
TEST_F(UndoTest, ARelativeFolderIsUndoneWhereItWasAfterARestartElsewhere) {
    for (const char* place : {"gA", "gB"}) {
        m_work.MakeFile(std::string(place) + "/photos/a.txt", place);
        m_work.MakeFile(std::string(place) + "/photos/b.txt", place);
    }
    WorkingFolder working(m_work / "gA");
    Start();
    Type(kFolderEdit, "photos");
    Type(kExtensionEdit, "txt");
    EXPECT_EQ(List(), (Names{"a.txt", "b.txt"}));
    FillSerial("n", "1", "1");
    ExpectDone(2);
    Enter();
    ASSERT_EQ(m_work.Names(Native("gA/photos")), (Names{"n1.txt", "n2.txt"}));
    m_dialog.reset();

    working.MoveTo(m_work / "gB");
    Start();
    const std::string held = m_work / Native("gA/photos");
    ExpectUndoQuestion(held, 2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names(Native("gA/photos")), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(m_work.Read(Native("gA/photos/a.txt")), "gA");
    EXPECT_EQ(m_work.Names(Native("gB/photos")), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(Text(kFolderEdit), held);
}

// Journals that are no journals of this program are never offered: one the former format
// wrote, which names no identities, and crafted ones whose control bytes or NULs would
// cut a path short, so that undo worked in another folder.
TEST_F(UndoTest, JournalsThatCannotBeTrustedAreNeverOffered) {
    m_work.MakeFile("sub/keep.txt");
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("n1.txt", "n1");
    const std::string good = JournalFor(m_work.Path(), {{"b.txt", "n1.txt"}});
    const std::string folderLine = "folder\t" + m_work.Path();
    ASSERT_NE(good.find(folderLine + "\n"), std::string::npos);
    const auto withFolder = [&](const std::string& spelling) {
        std::string text = good;
        text.replace(text.find(folderLine), folderLine.size(), "folder\t" + spelling);
        return text;
    };
    const auto withName = [&](const std::string& name) {
        std::string text = good;
        text.replace(text.find("\tb.txt\t"), 7, "\t" + name + "\t");
        return text;
    };
    struct Row {
        const char* name;
        std::string file;
        std::string text;
        On on = On::Both;
    };
    const Row rows[] = {
        {"an escaped NUL in the folder", kFirstJournal, withFolder(m_work.Path() + "%00/sub")},
        {"a NUL in the folder", kFirstJournal,
         withFolder(m_work.Path() + std::string(1, '\0') + "/sub")},
        {"a control byte in the folder", kFirstJournal, withFolder(m_work.Path() + "\x01")},
        {"a line end of another system in the folder", kFirstJournal,
         withFolder(m_work.Path() + "\r")},
        {"a relative folder", kFirstJournal, withFolder("photos")},
        {"an escaped NUL in a name", kFirstJournal, withName("b.txt%00x")},
        {"a name that leaves the folder", kFirstJournal, withName("..%2Fb.txt")},
        {"a name that is the folder's parent", kFirstJournal, withName("..")},
        {"no identity of the folder", kFirstJournal,
         good.substr(0, good.find("identity")) + good.substr(good.find("started"))},
        {"the former format", "last-run.journal",
         "morvane-journal 1\nfolder\t" + m_work.Path() +
             "\nextension\ttxt\nrename\tb.txt\tn1.txt\n"},
    };
    for (const Row& row : rows) {
        if (!HoldsHere(row.on)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        m_state.Clear();
        m_state.MakeFile(std::string("morvane/") + row.file, row.text);
        Start();
        EXPECT_FALSE(UndoEnabled());
        Undo();
        EXPECT_EQ(m_work.Names(), (Names{"a.txt", "n1.txt", "sub"}));
        EXPECT_EQ(m_ws.Boxes().size(), 0u);
    }
    // The same journal as the program writes it is offered.
    m_state.Clear();
    m_state.MakeFile(std::string("morvane/") + kFirstJournal, good);
    Start();
    EXPECT_TRUE(UndoEnabled());
    ExpectUndoQuestion(1);
    ExpectUndone(1);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", "sub"}));
}

// Two windows of one process run at once: each run's journal names its own folder and
// files, and each is undone exactly.
TEST_F(UndoTest, TwoWindowsRunningAtOnceEachKeepAJournalOfTheirOwn) {
    for (const char* name : {"one/a.txt", "one/b.txt", "one/c.txt", "two/x.txt", "two/y.txt"}) {
        m_work.MakeFile(name, name);
    }
    OtherWindow other(m_fs, m_system);
    Start();
    // The other window runs while this one's run is between two renames.
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            other.ExpectDone(2);
            other.RunSerial(m_work / "two", "txt", "y");
        }
    });
    ExpectDone(3);
    RunSerial("txt", "n", "one");
    m_ws.OnRepaint(nullptr);
    ASSERT_EQ(m_work.Names("one"), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    ASSERT_EQ(m_work.Names("two"), (Names{"y1.txt", "y2.txt"}));
    ASSERT_EQ(Journals().size(), 2u);

    // The other window's run began last: it is undone first, then this window's.
    ExpectUndoQuestion(m_work / "two", 2);
    ExpectUndone(2);
    Undo();
    EXPECT_EQ(m_work.Names("two"), (Names{"x.txt", "y.txt"}));
    EXPECT_EQ(m_work.Names("one"), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    ExpectUndoQuestion(m_work / "one", 3);
    ExpectUndone(3);
    Undo();
    EXPECT_EQ(m_work.Names("one"), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(m_work.Read(Native("one/b.txt")), "one/b.txt");
    EXPECT_EQ(Journals(), Names{});
    EXPECT_TRUE(other.ws.AllExpectedShown());
}

// An undo asked for in one window while another window runs in the same folder waits for
// that run: it says so and touches nothing. The running journal is never taken.
TEST_F(UndoTest, AnUndoDuringARunInTheSameFolderSaysTheOtherWindowIsBusy) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    OtherWindow other(m_fs, m_system);
    other.ExpectDone(3);
    other.RunSerial(m_work.Path(), "txt", "n");
    Start();
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            other.ws.ExpectBox("元に戻す",
                               "ほかのウィンドウがこのフォルダで名前を変更しています。\n"
                               "終わってから、もう一度お試しください\n\n" +
                                   m_work.Path(),
                               BoxKind::Warning);
            other.Undo();
        }
    });
    ExpectDone(3);
    RunSerial("txt", "m");
    m_ws.OnRepaint(nullptr);
    EXPECT_EQ(m_work.Names(), (Names{"m1.txt", "m2.txt", "m3.txt"}));
    EXPECT_EQ(Journals().size(), 2u);

    other.ws.ExpectBox("元に戻す", Question(m_system, m_work.Path(), 3), BoxKind::Question,
                       BoxAnswer::Yes);
    other.ws.ExpectBox("元に戻す", "3 個のファイル名を元に戻しました", BoxKind::Information);
    other.Undo();
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    EXPECT_TRUE(other.ws.AllExpectedShown());
}

// A run whose journal cannot be written is the run the window always made; it leaves
// nothing for undo, not even the journal of an earlier run, which would undo another.
TEST_F(UndoTest, ARunWhoseJournalCannotBeWrittenStillRunsAndLeavesNothingToUndo) {
    m_work.MakeFile("a.txt");
    m_state.MakeFile("morvane", "a file where the folder should be");
    Start();
    ExpectDone(1);
    RunSerial("txt", "n");
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt"}));
    EXPECT_FALSE(UndoEnabled());
}

// A journal that fills the volume's last free space fails mid-run, or at its first
// record, and one whose flush, made while the run goes on, fails: the run goes on as the
// window always made it, and no journal is offered for it, now or after a restart, not
// even the one of the run before.
TEST_F(UndoTest, ARunOnAFullVolumeLeavesNoOlderJournalForItsUndo) {
    struct Row {
        const char* name;
        std::optional<int> appendsThatFit;
        bool flushAheadFails;
    };
    const Row rows[] = {
        {"not even the first records fit", 0, false},
        {"the first records fit, later ones not", 1, false},
        {"a flush ahead fails", std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_work.Clear();
        m_state.Clear();
        m_fs.journalAppends.reset();
        m_fs.journalFlushAheadFails = false;
        // More files than the first batch of records holds.
        for (int i = 0; i < 400; ++i) {
            m_work.MakeFile("f" + std::to_string(1000 + i) + ".txt");
        }
        Start();
        OpenFolder("txt");
        FillSerial("a", "3", "1");
        ExpectDone(400);
        Enter();
        ASSERT_EQ(Journals(), (Names{kFirstJournal}));
        m_fs.journalAppends = row.appendsThatFit;
        m_fs.journalFlushAheadFails = row.flushAheadFails;
        Type(kNewNameEdit, "b");
        ExpectDone(400);
        Enter();
        EXPECT_EQ(m_work.Names().front(), "b001.txt");
        EXPECT_EQ(m_work.Names().back(), "b400.txt");
        EXPECT_EQ(m_work.Names().size(), 400u);
        EXPECT_FALSE(UndoEnabled());
        EXPECT_EQ(Journals(), Names{});
        m_fs.journalAppends.reset();
        m_fs.journalFlushAheadFails = false;
        Start();
        EXPECT_FALSE(UndoEnabled());
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// A long batch goes to the journal file in pieces: when a later piece no longer fits, the
// run goes on as the window always made it and leaves no journal, nor the run's before.
TEST_F(UndoTest, ARunWhoseLaterJournalPieceDoesNotFitLeavesNoJournal) {
    m_work.MakeFile("z.log");
    const std::string longName(240, 'x');
    for (int i = 0; i < 1000; ++i) {
        m_work.MakeFile("f" + std::to_string(1000 + i) + longName + ".txt");
    }
    Start();
    OpenFolder("log");
    FillSerial("a", "3", "1");
    ExpectDone(1);
    Enter();
    ASSERT_EQ(Journals(), (Names{kFirstJournal}));
    // The two pieces of the first batch fit, the first of the second does not.
    m_fs.journalAppends = 2;
    OpenFolder("txt");
    FillSerial("b", "4", "1");
    ExpectDone(1000);
    Enter();
    EXPECT_EQ(m_work.Names().front(), "a001.log");
    EXPECT_EQ(m_work.Names()[1], "b0001.txt");
    EXPECT_EQ(m_work.Names().size(), 1001u);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(Journals(), Names{});
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// Without a state folder of the test's own, the journal goes where the system keeps the
// user's state, and undo finds it there.
TEST_F(UndoTest, TheJournalLivesInTheSystemsPlaceForTheUsersState) {
    struct Row {
        const char* variable;
        const char* folder;
        On on;
    };
    const Row rows[] = {
        {"XDG_STATE_HOME", "morvane", On::Linux},
        {"LOCALAPPDATA", "Morvane", On::Windows},
    };
    for (const Row& row : rows) {
        if (!HoldsHere(row.on)) {
            continue;
        }
        SCOPED_TRACE(row.variable);
        m_system.stateFolder.reset();
        m_system.environment[row.variable] = m_state.Path();
        m_work.MakeFile("a.txt", "a");
        Start();
        ExpectDone(1);
        RunSerial("txt", "n");
        ASSERT_EQ(m_work.Names(), (Names{"n1.txt"}));
        EXPECT_EQ(m_state.Names(), (Names{row.folder}));
        EXPECT_EQ(m_state.Names(row.folder), (Names{kFirstJournal}));
        ExpectUndoQuestion(1);
        ExpectUndone(1);
        Undo();
        EXPECT_EQ(m_work.Names(), (Names{"a.txt"}));
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

#ifndef _WIN32  // Windows names hold no '*' or '?'
// Undo gives back every name the run renamed away, wildcards included, and warns of
// nothing it did not fail at. The question and the report are answered whatever they say.
TEST_F(UndoTest, NamesHoldingWildcardsAreGivenBack) {
    for (const char* name : {"a*b.txt", "c?.txt", "[x]?.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    Click(kExtensionMode);
    OpenFolder("txt");
    Type(kNewExtensionEdit, "log");
    ExpectDone(3);
    Enter();
    ASSERT_EQ(m_work.Names(), (Names{"[x]?.txt", "a*b.log", "c?.log"}));

    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"[x]?.txt", "a*b.txt", "c?.txt"}));
    EXPECT_EQ(m_work.Read("a*b.txt"), "a*b.txt");
    EXPECT_EQ(m_work.Read("c?.txt"), "c?.txt");
    for (const ShownBox& box : m_ws.Boxes()) {
        EXPECT_NE(box.kind, BoxKind::Warning) << box.text;
    }
}
#endif

// The newest journals are kept, the oldest go, and the former format's goes too.
TEST_F(UndoTest, OnlyTheNewestJournalsAreKept) {
    m_work.MakeFile("n1.txt");
    m_work.MakeFile("a.txt");
    const std::string journal = JournalFor(m_work.Path(), {{"x.txt", "n1.txt"}});
    for (int number = 1; number <= 25; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "morvane/run-%010d.journal", number);
        m_state.MakeFile(name, journal);
    }
    m_state.MakeFile("morvane/last-run.journal", "morvane-journal 1\n");
    Start();
    ExpectDone(2);
    RunSerial("txt", "b");
    const Names kept = Journals();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "run-0000000007.journal");
    EXPECT_EQ(kept.back(), "run-0000000026.journal");
}

#ifndef _WIN32

// The folder the run held was swapped for another mid-run (which a folder held open on
// Windows cannot be): the run stayed in the folder it held, and undo, finding another
// folder under the path, refuses and touches neither.
TEST_F(UndoTest, UndoRefusesAFolderSwappedForAnother) {
    for (const char* name : {"photos/a.txt", "photos/b.txt", "photos/c.txt"}) {
        m_work.MakeFile(name, "old");
    }
    Start();
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            ASSERT_EQ(std::rename((m_work / "photos").c_str(), (m_work / "held").c_str()), 0);
            for (const char* name : {"photos/a.txt", "photos/n1.txt", "photos/n2.txt"}) {
                m_work.MakeFile(name, "new");
            }
        }
    });
    ExpectDone(3);
    RunSerial("txt", "n", "photos");
    m_ws.OnRepaint(nullptr);
    ASSERT_EQ(m_work.Names("held"), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    m_ws.ExpectBox(
        "元に戻す",
        "このフォルダは、名前を変更したときのフォルダではなくなっています\n\n" + m_work / "photos",
        BoxKind::Warning);
    Undo();
    EXPECT_EQ(m_work.Names("photos"), (Names{"a.txt", "n1.txt", "n2.txt"}));
    EXPECT_EQ(m_work.Names("held"), (Names{"n1.txt", "n2.txt", "n3.txt"}));
    // The journal stays: the folder may come back.
    EXPECT_TRUE(UndoEnabled());
}

// A read-only state folder keeps a run from writing its journal and the older journal
// from being removed: this window never offers it for the run that went without, and
// after a restart the identities keep its undo from the files the later run renamed.
TEST_F(UndoTest, ARunWithoutItsJournalNeverHasAnOlderRunUndoneForIt) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("b.txt", "b");
    RunAsOrdinaryUser({m_work.Path(), m_state.Path(), m_program.Path()}, [this] {
        Start();
        ExpectDone(2);
        RunSerial("txt", "n");
        ASSERT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt"}));
        // The user puts n2.txt away; the next run gives n1.txt, the file that was a.txt,
        // the name n2.txt.
        ASSERT_EQ(std::rename((m_work / "n2.txt").c_str(), (m_work / "b.dat").c_str()), 0);
        ASSERT_EQ(chmod((m_state / "morvane").c_str(), 0500), 0);
        Click(kRefreshButton);
        Type(kStartNumberEdit, "2");
        ExpectDone(1);
        Enter();
        ASSERT_EQ(m_work.Names(), (Names{"b.dat", "n2.txt"}));
        EXPECT_FALSE(UndoEnabled());
        Undo();
        EXPECT_EQ(m_work.Names(), (Names{"b.dat", "n2.txt"}));

        // After a restart the older journal is offered, and no file of it is where it
        // left it: nothing is asked and nothing renamed.
        Start();
        ASSERT_TRUE(UndoEnabled());
        ExpectSkipped("\n・n2.txt → b.txt\n・n1.txt → a.txt");
        m_ws.ExpectBox("元に戻す", "元に戻すための記録を削除できませんでした", BoxKind::Warning);
        ExpectUndone(0);
        Undo();
        EXPECT_EQ(m_work.Names(), (Names{"b.dat", "n2.txt"}));
        EXPECT_EQ(m_work.Read("n2.txt"), "a");
        EXPECT_FALSE(UndoEnabled());
        EXPECT_TRUE(m_ws.AllExpectedShown());
    });
}

// The state folder on a volume with no space left: a tiny tmpfs, where the machine lets
// the test mount one.
TEST_F(UndoTest, ARunOnARealFullVolumeLeavesNoOlderJournalForItsUndo) {
    const std::string state = m_state.MakeFolder("morvane");
    if (mount("morvane-test", state.c_str(), "tmpfs", 0, "size=16k,mode=0700") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{state};
    for (int i = 0; i < 150; ++i) {
        m_work.MakeFile("f" + std::to_string(1000 + i) + ".txt");
    }
    Start();
    OpenFolder("txt");
    FillSerial("a", "3", "1");
    ExpectDone(150);
    Enter();
    ASSERT_EQ(Journals(), (Names{kFirstJournal}));
    {
        std::ofstream filler(state + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    Type(kNewNameEdit, "b");
    ExpectDone(150);
    Enter();
    EXPECT_EQ(m_work.Names().front(), "b001.txt");
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(Journals(), Names{"filler"});
    Start();
    EXPECT_FALSE(UndoEnabled());
}

// The journal as the run writes it, and the renames between: every record reaches the
// disk before its rename. The second batch is written while the first goes to the disk,
// and goes there itself while the first batch is renamed; the run waits for it before
// the second batch's first rename.
TEST_F(UndoTest, EveryRecordIsOnTheDiskBeforeItsRename) {
    for (int i = 0; i < 400; ++i) {
        m_work.MakeFile("f" + std::to_string(1000 + i) + ".txt");
    }
    std::vector<std::string> told;
    m_fs.journalTold = [&](const char* what) { told.emplace_back(what); };
    m_fs.renameNoReplace = [&](int dirFd, const char* oldName, const char* newName) {
        told.emplace_back("rename");
        return renameat2(dirFd, oldName, dirFd, newName, RENAME_NOREPLACE);
    };
    Start();
    OpenFolder("txt");
    FillSerial("a", "3", "1");
    ExpectDone(400);
    Enter();
    // The place of each event among all, the first event's number 1.
    const auto nth = [&](const char* what, int number) {
        int seen = 0;
        for (std::size_t i = 0; i < told.size(); ++i) {
            if (told[i] == what && ++seen == number) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return static_cast<std::ptrdiff_t>(told.size());
    };
    ASSERT_EQ(std::count(told.begin(), told.end(), "rename"), 400);
    ASSERT_EQ(std::count(told.begin(), told.end(), "flush started"), 2);
    ASSERT_EQ(std::count(told.begin(), told.end(), "flush finished"), 2);
    // The first batch: written, then on its way to the disk while the second is written.
    EXPECT_LT(nth("append", 1), nth("flush started", 1));
    EXPECT_LT(nth("flush started", 1), nth("flush finished", 1));
    // The second: written after the first's flush began, on its way before the first
    // rename, on the disk after the first batch's renames and before its own.
    EXPECT_LT(nth("flush started", 1), nth("append", 2));
    EXPECT_LT(nth("append", 2), nth("flush started", 2));
    EXPECT_LT(nth("flush finished", 1), nth("rename", 1));
    EXPECT_LT(nth("flush started", 2), nth("rename", 1));
    EXPECT_LT(nth("rename", 256), nth("flush finished", 2));
    EXPECT_LT(nth("flush finished", 2), nth("rename", 257));
    EXPECT_TRUE(UndoEnabled());
}

#endif

// Every byte a name can hold, at every place of a long name, reads back as it was: the
// bytes a journal line may not hold raw are escaped wherever they stand, among any others.
TEST(RunJournalText, EveryByteAtEveryPlaceOfANameReadsBack) {
    const FileIdentity identity{1, 2, 3};
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '/') {
            continue;
        }
        for (std::size_t at = 0; at < 20; ++at) {
            std::string name(20, at % 2 == 0 ? ' ' : '\xff');
            name[at] = static_cast<char>(byte);
            SCOPED_TRACE("byte " + std::to_string(byte) + " at " + std::to_string(at));
            const std::optional<JournalContent> journal = ParseJournal(
                JournalHead("/x", identity, 0, "t") + JournalRecordLine(name, "n", identity),
                PosixPathRules());
            ASSERT_TRUE(journal.has_value());
            ASSERT_EQ(journal->records.size(), 1u);
            EXPECT_EQ(journal->records[0].oldName, name);
        }
    }
}

// An identity is written as three hexadecimal numbers in capitals without leading zeros,
// as journals have always held them, and reads back as the same numbers: every digit
// value at every place, and the widths at the edges of each half of a 64-bit number.
TEST(RunJournalText, IdentitiesAreWrittenInTheirOwnDigitsAndReadBack) {
    struct Case {
        FileIdentity identity;
        std::string fields;
    };
    std::vector<Case> cases = {
        {{0, 0, 0}, "0\t0\t0"},
        {{1, 0xF, 0x10}, "1\tF\t10"},
        {{0xFE00, 0xAA4009, 0x18F710A8BFC2FC6D}, "FE00\tAA4009\t18F710A8BFC2FC6D"},
        {{0xFFFFFFFF, 0x100000000, 0xFFFFFFFFFFFFFFFF}, "FFFFFFFF\t100000000\tFFFFFFFFFFFFFFFF"},
        {{0x0123456789ABCDEF, 0xFEDCBA9876543210, 0x8000000000000000},
         "123456789ABCDEF\tFEDCBA9876543210\t8000000000000000"},
    };
    for (std::uint64_t digit = 1; digit < 16; ++digit) {
        const std::string text(1, "0123456789ABCDEF"[digit]);
        cases.push_back(
            {{digit << 60, digit << 28, digit},
             text + std::string(15, '0') + "\t" + text + std::string(7, '0') + "\t" + text});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string line = JournalRecordLine("a", "b", c.identity);
        EXPECT_EQ(line, "rename\ta\tb\t" + c.fields + "\n");
        const std::optional<JournalContent> journal =
            ParseJournal(JournalHead("/x", c.identity, 0, "t") + line, PosixPathRules());
        ASSERT_TRUE(journal.has_value());
        ASSERT_EQ(journal->records.size(), 1u);
        EXPECT_EQ(journal->records[0].identity.volume, c.identity.volume);
        EXPECT_EQ(journal->records[0].identity.file, c.identity.file);
        EXPECT_EQ(journal->records[0].identity.born, c.identity.born);
    }
}

// Names with line ends, tabs and '%' come back as the same bytes; the identities with
// them, also where a volume gave a file another with its new name.
TEST(RunJournalText, AnyNameReadsBackAsTheSameBytes) {
    const std::string odd = std::string("a\tb\nc%41\r") + '\x7f' + "\xe3\x81\x82.txt";
    const FileIdentity folder{1, 2, 3};
    const FileIdentity first{1, 0x10, 0};
    const FileIdentity moved{1, 0xABCDEF0123456789, 7};
    const std::string text = JournalHead("/x/y\nz", folder, -5, "t%t") +
                             JournalRecordLine(odd, "n1.txt", first) +
                             JournalRecordLine("p", odd, first) + JournalMovedLine(1, moved) +
                             JournalRecordLine("q", "r", first) + JournalFailedLine();
    const std::optional<JournalContent> journal = ParseJournal(text, PosixPathRules());
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->folder, "/x/y\nz");
    EXPECT_TRUE(SameFile(journal->folderIdentity, folder));
    EXPECT_EQ(journal->started, -5);
    EXPECT_EQ(journal->extension, "t%t");
    ASSERT_EQ(journal->records.size(), 2u);
    EXPECT_EQ(journal->records[0].oldName, odd);
    EXPECT_TRUE(SameFile(journal->records[0].identity, first));
    EXPECT_EQ(journal->records[1].newName, odd);
    EXPECT_EQ(journal->records[1].identity.file, moved.file);
    EXPECT_TRUE(ParseJournal(JournalHead("C:\\x", folder, 0, "t"), WindowsPathRules()));
    EXPECT_FALSE(ParseJournal("something else\nfolder\t/x\n", PosixPathRules()).has_value());
    EXPECT_FALSE(ParseJournal(JournalHead("/x", folder, 0, "t") + "rename\t%4\tb\t1\t2\t3\n",
                              PosixPathRules())
                     .has_value());
    EXPECT_FALSE(ParseJournal(JournalHead("/x", folder, 0, "t") + JournalMovedLine(0, moved),
                              PosixPathRules())
                     .has_value());
    EXPECT_FALSE(ParseJournal(JournalHead("x", folder, 0, "t"), PosixPathRules()).has_value());
    EXPECT_FALSE(ParseJournal(JournalHead("C:x", folder, 0, "t"), WindowsPathRules()).has_value());
}

}  // namespace
}  // namespace morvane::test
