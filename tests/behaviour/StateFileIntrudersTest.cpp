// A folder, a symbolic link or a pipe where the program keeps a file of its own: the
// newest journal, the order file, the settings file. Nothing waits on it, nothing is
// read or written through a link (a journal linked in from elsewhere is never offered
// for undo, and the file it points to stays as it was), the user is told where a choice
// cannot be kept, and no file is lost: the next run keeps a journal of its own and is
// undone. Every row runs in a child process with an alarm, so that a call that waited
// ends the child and fails the test instead of hanging it. (A pipe in the place of the
// settings file and of a journal has its own test beside this one.)
//
// Pipes, links and forked children are Linux's here: on Windows this file holds no test.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "OrdinaryUser.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

constexpr unsigned kSecondsAllowed = 20;
constexpr const char* kFirstJournal = "morvane/run-0000000001.journal";
constexpr const char* kSecondJournal = "morvane/run-0000000002.journal";

enum class Intruder { Folder, Link, Pipe };

const char* NameOf(Intruder intruder) {
    switch (intruder) {
        case Intruder::Folder:
            return "a folder";
        case Intruder::Link:
            return "a link to a file elsewhere";
        case Intruder::Pipe:
            return "a pipe";
    }
    return "";
}

class StateFileIntrudersTest : public RenameRunTest {
  protected:
    // Puts the intruder at path; a link points at elsewhere, which holds content.
    void MakeIntruder(Intruder intruder, const std::string& path, const std::string& content) {
        switch (intruder) {
            case Intruder::Folder:
                ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
                ASSERT_EQ(mkdir((path + "/kept").c_str(), 0700), 0) << path;
                return;
            case Intruder::Link:
                m_elsewhere.MakeFile("target", content);
                ASSERT_EQ(symlink((m_elsewhere / "target").c_str(), path.c_str()), 0) << path;
                return;
            case Intruder::Pipe:
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
                return;
        }
    }
    // The intruder is still there as it was made, and what a link points to is unchanged.
    void ExpectIntruderKept(Intruder intruder, const std::string& path,
                            const std::string& content) {
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
        switch (intruder) {
            case Intruder::Folder:
                EXPECT_TRUE(S_ISDIR(st.st_mode));
                EXPECT_EQ(access((path + "/kept").c_str(), F_OK), 0);
                return;
            case Intruder::Link:
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_EQ(m_elsewhere.Read("target"), content);
                return;
            case Intruder::Pipe:
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                return;
        }
    }
    bool UndoOffered() {
        const std::vector<MenuEntry> menu = Window().ContextMenu(kCandidateList);
        return menu.size() >= 2 && menu[1].command == kUndoCommand && menu[1].enabled;
    }
    void RunSerial(const std::string& base) {
        OpenFolder("txt");
        FillSerial(base, "1", "1");
        ExpectDone(2);
        Enter();
    }
    // Undo with its question answered Yes; its last box says how many names came back.
    void ExpectUndoneInTheWindow(int count) {
        m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
        m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
        Window().RunCommand(kUndoCommand);
        ASSERT_FALSE(m_ws.Boxes().empty());
        EXPECT_EQ(m_ws.Boxes().back().text,
                  std::to_string(count) + " 個のファイル名を元に戻しました");
    }
    // The content of a journal as a run in this folder writes it: made by a run, whose
    // files are then given their names back by hand.
    std::string RealJournal() {
        m_work.MakeFile("a.txt", "a");
        m_work.MakeFile("b.txt", "b");
        Start();
        RunSerial("j");
        const std::string content = m_state.Read(kFirstJournal);
        m_dialog.reset();
        m_ws = ScriptedWindowSystem();
        m_state.Clear();
        m_work.Clear();
        return content;
    }
    // Runs each row's check for each intruder in a child process with an alarm.
    void ForEachIntruder(const std::vector<Intruder>& intruders,
                         const std::function<void(Intruder)>& row) {
        for (const Intruder intruder : intruders) {
            SCOPED_TRACE(NameOf(intruder));
            m_dialog.reset();
            m_ws = ScriptedWindowSystem();
            m_work.Clear();
            m_program.Clear();
            m_state.Clear();
            m_elsewhere.Clear();
            RunInChildProcess([] { alarm(kSecondsAllowed); },
                              [&] {
                                  row(intruder);
                                  EXPECT_TRUE(m_ws.AllExpectedShown());
                              });
        }
    }

    TempDir m_elsewhere;  // outside the program's folders
};

// The newest journal's place is taken: nothing there is offered for undo (a journal
// linked in from elsewhere neither), the next run keeps its journal under the next
// number, and that run is undone; the intruder is left as it was.
TEST_F(StateFileIntrudersTest, TheNewestJournalsPlace) {
    const std::string journal = RealJournal();
    ASSERT_FALSE(journal.empty());
    ForEachIntruder({Intruder::Folder, Intruder::Link}, [&](Intruder intruder) {
        m_work.MakeFile("a.txt", "a");
        m_work.MakeFile("b.txt", "b");
        m_state.MakeFolder("morvane");
        // Names the link's journal would give back, were it followed.
        MakeIntruder(intruder, m_state / kFirstJournal, journal);
        Start();
        OpenFolder("txt");
        EXPECT_FALSE(UndoOffered());
        RunSerial("n");
        EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt"}));
        EXPECT_TRUE(m_state.Exists(kSecondJournal));
        EXPECT_TRUE(UndoOffered());
        ExpectUndoneInTheWindow(2);
        EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
        EXPECT_EQ(m_work.Read("a.txt"), "a");
        EXPECT_FALSE(UndoOffered());
        ExpectIntruderKept(intruder, m_state / kFirstJournal, journal);
    });
}

// The order file's place is taken: the list starts in the default order without a word
// and nothing waits; a chosen order holds for the session, and the box says where it
// cannot be kept; a link's target is neither read nor written.
TEST_F(StateFileIntrudersTest, TheOrderFilesPlace) {
    ForEachIntruder({Intruder::Folder, Intruder::Link, Intruder::Pipe}, [&](Intruder intruder) {
        m_work.MakeFile("a10.txt", "10");
        m_work.MakeFile("a9.txt", "9");
        const std::string orderFile = m_program / "MorvaneOrder.ini";
        MakeIntruder(intruder, orderFile, "natural\n");
        Start();
        OpenFolder("txt");
        EXPECT_EQ(List(), (Names{"a10.txt", "a9.txt"}));
        m_ws.ExpectBox("Morvane",
                       orderFile + " に並べ順を保存できません: " +
                           m_system.ErrorText(std::make_error_code(std::errc::invalid_argument)),
                       BoxKind::Warning);
        Window().RunCommand(kOrderNaturalCommand);
        EXPECT_EQ(List(), (Names{"a9.txt", "a10.txt"}));
        ExpectIntruderKept(intruder, orderFile, "natural\n");
    });
}

// The settings file's place is taken by a folder: the start says the file cannot be
// read, the exit that keeps the folder says it cannot be made, and the folder and what
// it holds stay.
TEST_F(StateFileIntrudersTest, TheSettingsFilesPlace) {
    ForEachIntruder({Intruder::Folder}, [&](Intruder intruder) {
        const std::string settingsFile = m_program / "Morvane.ini";
        MakeIntruder(intruder, settingsFile, "");
        m_ws.ExpectBox("ファイルオープンエラー", "設定ファイルが読めません", BoxKind::Warning);
        Start();
        EXPECT_EQ(Model().Check(kRememberFolder), 1);
        Type(kFolderEdit, m_work.Path());
        m_ws.ExpectBox("ファイル作成エラー",
                       "設定ファイルが作成できません。\n"
                       "チェックボックスを「OFF」にしてから終了してください。",
                       BoxKind::Warning);
        Window().PressEscape();
        EXPECT_TRUE(Window().IsOpen());
        ExpectIntruderKept(intruder, settingsFile, "");
    });
}

}  // namespace
}  // namespace morvane::test

#endif  // _WIN32
