// morvane-cli where things go against it: on a real FAT volume (a change of letter case
// alone, a new name the volume folds together with another, a name FAT cannot hold, a
// shift through temporary names), with a folder, a link or a pipe in the place of the
// newest journal, and running in the folder of a window whose run (direct, or through
// temporary names) is half done. Nothing waits, nothing is lost, and undo gives the names
// back.
//
// Mounted volumes, pipes, links and forked children are Linux's here: on Windows this
// file holds no test.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CReplaceDlg.h"
#include "FuseFatVolume.h"
#include "OrdinaryUser.h"
#include "ProgramRun.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;  // name -> content

constexpr unsigned kSecondsAllowed = 30;

class CliHostileTest : public RenameRunTest {
  protected:
    ProgramAnswer Cli(const std::vector<std::string>& args) {
        const std::map<std::string, std::string> environment{
            {"XDG_STATE_HOME", m_state.Path()}, {"LC_ALL", "C"}, {"LC_MESSAGES", ""}, {"LANG", ""}};
        return RunProgram(MORVANE_CLI_PROGRAM, args, environment, m_out.Path());
    }
    // Each file holds its own name, so a file can be followed through its renames.
    static void MakeFiles(const std::string& folder, const Names& names) {
        for (const std::string& name : names) {
            FILE* file = std::fopen((folder + "/" + name).c_str(), "w");
            ASSERT_NE(file, nullptr) << name;
            std::fputs(name.c_str(), file);
            ASSERT_EQ(std::fclose(file), 0);
        }
    }
    static Contents ContentsOf(const TempDir& dir, const std::string& sub) {
        Contents contents;
        for (const std::string& name : dir.Names(sub)) {
            contents[name] = dir.Read(sub + "/" + name);
        }
        return contents;
    }

    TempDir m_out;
};

// The same cases as the window's dialog: the plan knows the volume takes a name in any
// letter case for the same, and a name FAT cannot hold fails at that file, untouched.
TEST_F(CliHostileTest, ReplaceOnAFatVolume) {
    TempDir volumeDir;
    FuseFatVolume volume(volumeDir);
    if (!volume.WhyNot().empty()) {
        GTEST_SKIP() << volume.WhyNot();
    }
    struct Row {
        const char* what;
        Names files;
        std::vector<std::string> search;
        int status;
        Contents after;
    };
    const Row rows[] = {
        {"a change of letter case alone",
         {"img_1.txt", "img_2.txt"},
         {"--find", "img", "--replace", "IMG"},
         0,
         {{"IMG_1.txt", "img_1.txt"}, {"IMG_2.txt", "img_2.txt"}}},
        {"a new name taken by a file in another letter case",
         {"a-old.txt", "A.txt"},
         {"--find", "-old", "--replace", ""},
         1,
         {{"A.txt", "A.txt"}, {"a-old.txt", "a-old.txt"}}},
        // --apply renames up to where the plan stops, as the start command does.
        {"two new names the volume folds together",
         {"p-a.txt", "q-A.txt"},
         {"--find", "^[pq]-", "--replace", "", "--regex"},
         1,
         {{"a.txt", "p-a.txt"}, {"q-A.txt", "q-A.txt"}}},
        {"kanji, which this FAT cannot hold",
         {"photo.txt", "x.txt"},
         {"--find", "photo", "--replace", "写真"},
         1,
         {{"photo.txt", "photo.txt"}, {"x.txt", "x.txt"}}},
        {"a character FAT refuses",
         {"photo.txt", "x.txt"},
         {"--find", "photo", "--replace", "a<b"},
         1,
         {{"photo.txt", "photo.txt"}, {"x.txt", "x.txt"}}},
        {"a shift through temporary names",
         {"a.txt", "aa.txt", "b.txt"},
         {"--find", "a", "--replace", "aa", "--via-temporary-names"},
         0,
         {{"aa.txt", "a.txt"}, {"aaaa.txt", "aa.txt"}, {"b.txt", "b.txt"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& name : volumeDir.Names("volume")) {
            ASSERT_EQ(std::remove((volume.Path() + "/" + name).c_str()), 0) << name;
        }
        MakeFiles(volume.Path(), row.files);
        const Contents before = ContentsOf(volumeDir, "volume");
        std::vector<std::string> args{"replace", volume.Path(), "--ext", "txt"};
        args.insert(args.end(), row.search.begin(), row.search.end());
        args.push_back("--apply");
        const ProgramAnswer applied = Cli(args);
        EXPECT_EQ(applied.status, row.status) << applied.out << applied.err;
        EXPECT_EQ(ContentsOf(volumeDir, "volume"), row.after);
        if (row.status == 0) {
            // Undo from the command line gives every name back.
            const ProgramAnswer undone = Cli({"undo", "--apply"});
            EXPECT_EQ(undone.status, 0) << undone.err;
            EXPECT_EQ(ContentsOf(volumeDir, "volume"), before);
        }
    }
}

// A folder, a link to a journal elsewhere or a pipe where the newest journal should be:
// undo has nothing to offer and waits for nothing, the next run keeps its journal under
// the next number, and that run is undone; the link's target stays as it was.
TEST_F(CliHostileTest, AnIntruderInTheNewestJournalsPlace) {
    m_work.MakeFile("a.txt", "a");
    ASSERT_EQ(Cli({"upper", m_work.Path(), "--ext", "txt", "--apply"}).status, 0);
    const std::string journal = m_state.Read("morvane/run-0000000001.journal");
    ASSERT_FALSE(journal.empty());
    TempDir elsewhere;
    elsewhere.MakeFile("journal", journal);
    const std::string place = m_state / "morvane/run-0000000001.journal";
    const std::pair<const char*, std::function<int()>> intruders[] = {
        {"a folder", [&] { return mkdir(place.c_str(), 0700); }},
        {"a link", [&] { return symlink((elsewhere / "journal").c_str(), place.c_str()); }},
        {"a pipe", [&] { return mkfifo(place.c_str(), 0600); }},
    };
    for (const auto& [what, make] : intruders) {
        SCOPED_TRACE(what);
        m_work.Clear();
        m_state.Clear();
        m_work.MakeFile("a.txt", "a");
        m_work.MakeFile("b.txt", "b");
        m_state.MakeFolder("morvane");
        ASSERT_EQ(make(), 0);
        RunInChildProcess(
            [] { alarm(kSecondsAllowed); },
            [&] {
                const ProgramAnswer nothing = Cli({"undo", "--apply"});
                EXPECT_EQ(nothing.status, 1);
                EXPECT_EQ(nothing.err, "morvane-cli: 元に戻せる名前変更はありません\n");
                EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
                EXPECT_EQ(Cli({"upper", m_work.Path(), "--ext", "txt", "--apply"}).status, 0);
                EXPECT_EQ(m_work.Names(), (Names{"A.TXT", "B.TXT"}));
                EXPECT_TRUE(m_state.Exists("morvane/run-0000000002.journal"));
                const ProgramAnswer undone = Cli({"undo", "--apply"});
                EXPECT_EQ(undone.status, 0) << undone.err;
                EXPECT_EQ(undone.out, "2 個のファイル名を元に戻しました\n");
                EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
                EXPECT_EQ(m_work.Read("a.txt"), "a");
            });
        struct stat st {};
        EXPECT_EQ(lstat(place.c_str(), &st), 0) << "the intruder was taken away";
        EXPECT_EQ(elsewhere.Read("journal"), journal);
    }
}

// The window's run is between two renames when morvane-cli renames in the same folder:
// each run keeps its own journal, and undo, newest first, gives every name back.
TEST_F(CliHostileTest, ARunFromTheCommandLineWhileTheWindowRunsInTheSameFolder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    ProgramAnswer cli;
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            cli = Cli({"upper", m_work.Path(), "--ext", "txt", "--apply"});
        }
    });
    m_ws.AnswerAll("エラー", BoxKind::Warning, BoxAnswer::Ok);
    Enter();
    m_ws.OnRepaint(nullptr);
    EXPECT_EQ(cli.status, 0) << cli.err;
    // The window's run renamed a.txt before the other run began; it stopped at b.txt,
    // gone under another name.
    ASSERT_EQ(m_ws.Boxes().size(), 1u);
    EXPECT_EQ(m_ws.Boxes()[0].text, RenameFailedText(kFileMissing));
    EXPECT_EQ(m_work.Names(), (Names{"B.TXT", "C.TXT", "N1.TXT"}));
    EXPECT_EQ(m_state.Names("morvane"),
              (Names{"run-0000000001.journal", "run-0000000002.journal"}));

    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Window().RunCommand(kUndoCommand);
    EXPECT_EQ(m_ws.Boxes().back().text, "3 個のファイル名を元に戻しました");
    EXPECT_EQ(m_work.Names(), (Names{"b.txt", "c.txt", "n1.txt"}));
    Window().RunCommand(kUndoCommand);
    EXPECT_EQ(m_ws.Boxes().back().text, "1 個のファイル名を元に戻しました");
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "a.txt");
    EXPECT_EQ(m_work.Read("c.txt"), "c.txt");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// An undo from the command line while the window runs in the same folder waits for that
// run: it says so, ends with 1 and touches nothing (neither the earlier run's files nor
// the window's journal); once the window's run is over, undo takes the runs newest first.
TEST_F(CliHostileTest, AnUndoFromTheCommandLineDuringAWindowsRunSaysTheFolderIsBusy) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        m_work.MakeFile(name, name);
    }
    ASSERT_EQ(
        Cli({"serial", m_work.Path(), "--ext", "txt", "--name", "m", "--start", "1", "--apply"})
            .status,
        0);
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    ProgramAnswer busy;
    Names namesMeanwhile;
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            busy = Cli({"undo", "--apply"});
            namesMeanwhile = m_work.Names();
        }
    });
    ExpectDone(3);
    Enter();
    m_ws.OnRepaint(nullptr);
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err,
              "morvane-cli: ほかのウィンドウがこのフォルダで名前を変更しています。\n"
              "終わってから、もう一度お試しください\n\n" +
                  m_work.Path() + "\n");
    EXPECT_EQ(namesMeanwhile, (Names{"m2.txt", "m3.txt", "n1.txt"}));
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt", "n3.txt"}));

    for (const Names& back :
         {Names{"m1.txt", "m2.txt", "m3.txt"}, Names{"a.txt", "b.txt", "c.txt"}}) {
        const ProgramAnswer undone = Cli({"undo", "--apply"});
        EXPECT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(undone.out, "3 個のファイル名を元に戻しました\n");
        EXPECT_EQ(m_work.Names(), back);
    }
    EXPECT_EQ(m_work.Read("b.txt"), "b.txt");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// The window's replace runs a shift through temporary names, and between its first two
// renames morvane-cli renames the file it was to move next: the window's run fails, puts
// the file it had moved back under its own name and says so; undo, newest first, gives
// every other name back. No file is lost or left under a temporary name.
TEST_F(CliHostileTest, ARunFromTheCommandLineInTheMiddleOfARunThroughTemporaryNames) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("aa.txt", "aa");
    m_work.MakeFile("b.txt", "b");
    Start();
    OpenFolder("txt");
    ProgramAnswer cli;
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            cli = Cli({"upper", m_work.Path(), "--ext", "txt", "--apply"});
        }
    });
    m_ws.OnRunModal([&](Dialog& shown) {
        auto& dialog = static_cast<CReplaceDlg&>(shown);
        dialog.TypeText(kReplaceFindEdit, "a");
        dialog.TypeText(kReplaceWithEdit, "aa");
        m_ws.ElapseTimers(dialog);
        EXPECT_EQ(dialog.RunPassage(), Passage::TemporaryNames);
        dialog.ClickButton(kReplaceRun);
        return dialog.EndCode();
    });
    ExpectRenameFailed(kFileMissing);
    EXPECT_TRUE(Window().PressKeys(kCandidateList, "Ctrl+H"));
    m_ws.OnRepaint(nullptr);
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(m_work.Names(), (Names{"AA.TXT", "B.TXT", "a.txt"}));
    EXPECT_EQ(m_work.Read("a.txt"), "a");

    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Window().RunCommand(kUndoCommand);
    EXPECT_EQ(m_ws.Boxes().back().text, "2 個のファイル名を元に戻しました");
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "aa.txt", "b.txt"}));
    EXPECT_EQ(m_work.Read("aa.txt"), "aa");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

}  // namespace
}  // namespace morvane::test
#endif
