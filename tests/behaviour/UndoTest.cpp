// Undo of the last run from its journal: after a complete run, after a run that stopped,
// after a restart, with files moved meanwhile, and after a crash between a journal
// record and its rename.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "RenameRunFixture.h"
#include "mainwnd/RunJournal.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

class UndoTest : public RenameRunTest {
  protected:
    std::string JournalPath() { return m_state / "morvane/last-run.journal"; }
    bool UndoEnabled() {
        const std::vector<MenuEntry> menu = Window().ContextMenu(kCandidateList);
        return menu.size() == 3 && menu[1].command == kUndoCommand && menu[1].enabled;
    }
    void ExpectUndoQuestion(int count, BoxAnswer answer = BoxAnswer::Yes) {
        m_ws.ExpectBox("元に戻す", std::to_string(count) + " 個のファイル名を元に戻しますか？",
                       BoxKind::Question, answer);
    }
    void ExpectUndone(int count) {
        m_ws.ExpectBox("元に戻す", std::to_string(count) + " 個のファイル名を元に戻しました",
                       BoxKind::Information);
    }
    void Undo() { Window().RunCommand(kUndoCommand); }
    void RunSerial(const std::string& extension, const std::string& base) {
        OpenFolder(extension);
        FillSerial(base, "1", "1");
        Enter();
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
    // One level: the journal is gone and the command does nothing now.
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(std::ifstream(JournalPath()).good());
    Undo();
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

TEST_F(UndoTest, UndoesTheRenamesOfARunThatStopped) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "n3.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    ExpectRenameFailed();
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

// A file moved away and an old name taken meanwhile are passed over with a warning that
// names them; every other file gets its old name back, and nothing is replaced.
TEST_F(UndoTest, FilesMovedOrNamesTakenMeanwhileArePassedOverWithAWarning) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    ExpectDone(3);
    RunSerial("txt", "n");
    ASSERT_EQ(std::rename((m_work / "n2.txt").c_str(), (m_work / "moved.dat").c_str()), 0);
    m_work.MakeFile("c.txt", "new c");
    ExpectUndoQuestion(3);
    m_ws.ExpectBox("元に戻す",
                   "次のファイルは元に戻せませんでした\n"
                   "（変更後の名前で見つからないか、元の名前が使われています）\n"
                   "\n・n3.txt → c.txt\n・n2.txt → b.txt",
                   BoxKind::Warning);
    ExpectUndone(1);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "c.txt", "moved.dat", "n3.txt"}));
    EXPECT_EQ(m_work.Read("c.txt"), "new c");
    EXPECT_EQ(m_work.Read("n3.txt"), "c.txt");
    EXPECT_FALSE(UndoEnabled());
}

// The program ended after the last record was on the disk but before its rename, and
// mid-way through writing a record that never counted.
TEST_F(UndoTest, AfterACrashTheRecordWhoseRenameNeverHappenedIsNoLoss) {
    m_work.MakeFile("n1.txt", "a");
    m_work.MakeFile("b.txt", "b");
    m_state.MakeFile("morvane/last-run.journal",
                     JournalHead(m_work.Path(), "txt") + JournalRecordLine("a.txt", "n1.txt") +
                         JournalRecordLine("b.txt", "n2.txt") + "rename\tc.t");
    Start();
    ExpectUndoQuestion(2);
    ExpectUndone(1);
    Undo();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "a");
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
        m_fs.stateFolder.reset();
        m_fs.environment[row.variable] = m_state.Path();
        m_work.MakeFile("a.txt", "a");
        Start();
        ExpectDone(1);
        RunSerial("txt", "n");
        ASSERT_EQ(m_work.Names(), (Names{"n1.txt"}));
        EXPECT_EQ(m_state.Names(), (Names{row.folder}));
        EXPECT_EQ(m_state.Names(row.folder), (Names{"last-run.journal"}));
        ExpectUndoQuestion(1);
        ExpectUndone(1);
        Undo();
        EXPECT_EQ(m_work.Names(), (Names{"a.txt"}));
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// Names with line ends, tabs and '%' come back as the same bytes.
TEST(RunJournalText, AnyNameReadsBackAsTheSameBytes) {
    const std::string odd = std::string("a\tb\nc%41\r") + '\x7f' + "\xe3\x81\x82.txt";
    const std::string text = JournalHead("/x/y\nz", "t%t") + JournalRecordLine(odd, "n1.txt") +
                             JournalRecordLine("p", odd) + JournalRecordLine("q", "r") + "failed\n";
    const std::optional<JournalContent> journal = ParseJournal(text);
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->folder, "/x/y\nz");
    EXPECT_EQ(journal->extension, "t%t");
    ASSERT_EQ(journal->records.size(), 2u);
    EXPECT_EQ(journal->records[0].oldName, odd);
    EXPECT_EQ(journal->records[1].newName, odd);
    EXPECT_FALSE(ParseJournal("something else\nfolder\t/x\n").has_value());
    EXPECT_FALSE(ParseJournal(JournalHead("/x", "t") + "rename\t%4\tb\n").has_value());
}

}  // namespace
}  // namespace morvane::test
