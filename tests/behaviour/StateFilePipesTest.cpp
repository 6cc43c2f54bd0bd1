// A pipe in the place of each file the program keeps or reads for itself: the settings
// file, the journals and their folder, the help files. Each is refused with the message
// the program has for a file it cannot use, and nothing waits on it. Every row runs in a
// child process with an alarm, so that a call that waited ends the child and fails the
// test instead of hanging it.
//
// Pipes in the file system and forked children are Linux's: on Windows this file holds
// no test.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "HelpFiles.h"
#include "OrdinaryUser.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

constexpr unsigned kSecondsAllowed = 20;

class StateFilePipesTest : public RenameRunTest {
  protected:
    void MakePipe(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; }
    bool UndoOffered() {
        const std::vector<MenuEntry> menu = Window().ContextMenu(kCandidateList);
        return menu.size() == 4 && menu[1].command == kUndoCommand && menu[1].enabled;
    }
    void RunSerial() {
        OpenFolder("txt");
        FillSerial("n", "1", "1");
        Enter();
    }
};

TEST_F(StateFilePipesTest, APipeInTheFilesPlaceIsRefusedWithoutWaiting) {
    struct Row {
        const char* name;
        std::function<void()> make;
        std::function<void()> use;
    };
    const Row rows[] = {
        {"the settings file", [&] { MakePipe(m_program / "Morvane.ini"); },
         [&] {
             m_ws.ExpectBox("ファイルオープンエラー", "設定ファイルが開けません", BoxKind::Warning);
             Start();
             EXPECT_EQ(Model().Check(kRememberFolder), 1);
             Type(kFolderEdit, m_work.Path());
             m_ws.ExpectBox("ファイル作成エラー",
                            "設定ファイルが作成できません。\n"
                            "チェックボックスを「OFF」にしてから終了してください。",
                            BoxKind::Warning);
             Window().PressEscape();
             EXPECT_TRUE(Window().IsOpen());
         }},
        {"the newest journal and the former format's",
         [&] {
             m_state.MakeFolder("morvane");
             MakePipe(m_state / "morvane/run-0000000001.journal");
             MakePipe(m_state / "morvane/last-run.journal");
         },
         [&] {
             Start();
             EXPECT_FALSE(UndoOffered());
             Window().RunCommand(kUndoCommand);
             ExpectDone(1);
             RunSerial();
             EXPECT_EQ(m_state.Names("morvane"),
                       (Names{"run-0000000001.journal", "run-0000000002.journal"}));
             EXPECT_TRUE(UndoOffered());
         }},
        {"the journals' folder", [&] { MakePipe(m_state / "morvane"); },
         [&] {
             Start();
             EXPECT_FALSE(UndoOffered());
             ExpectDone(1);
             RunSerial();
             EXPECT_EQ(m_work.Names(), (Names{"n1.txt"}));
             EXPECT_FALSE(UndoOffered());
         }},
        {"the help's contents file",
         [&] {
             MakePipe(m_program / kContentsFileName);
             m_program.MakeFile(kHelpFileName, "#topic 1 x\n");
         },
         [&] {
             Start();
             m_ws.ExpectBox(text::kHelpCaption, text::kContentsFileMissing, BoxKind::Warning);
             Click(kHelpButton);
             EXPECT_TRUE(m_ws.HelpRequests().empty());
         }},
        {"the help file",
         [&] {
             m_program.MakeFile(kContentsFileName, ":Base MORVANE.HLP\n");
             MakePipe(m_program / kHelpFileName);
         },
         [&] {
             Start();
             m_ws.ExpectBox(text::kHelpCaption, text::kHelpFileMissing, BoxKind::Warning);
             Click(kHelpButton);
             EXPECT_TRUE(m_ws.HelpRequests().empty());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_work.Clear();
        m_program.Clear();
        m_state.Clear();
        m_work.MakeFile("a.txt");
        row.make();
        RunInChildProcess([] { alarm(kSecondsAllowed); },
                          [&] {
                              row.use();
                              EXPECT_TRUE(m_ws.AllExpectedShown());
                          });
    }
}

}  // namespace
}  // namespace morvane::test

#endif  // _WIN32
