// Shifts, swaps and cycles: the start command stops at a name held by a file the same run
// renames away, and the preview offers the run through temporary names, which renames
// every file twice and journals both phases, so that undo gives every file its name back
// after the run, after a failure in either phase and after a crash at any rename.
// A "No" to the question about a read-only file forms the numbers after it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "CPreviewDlg.h"
#include "RenameRunFixture.h"

#ifndef _WIN32
#include "KilledRun.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;  // name -> content

struct Preview {
    std::vector<std::string> actions;
    std::string summary;
    bool offered = false;  // the button is enabled
};

constexpr std::int64_t kRunTime = 1700000000;

class TemporaryNameRunTest : public RenameRunTest {
  public:
    TemporaryNameRunTest() { m_system.now = kRunTime; }

    void Serial(const std::string& start) {
        OpenFolder("txt");
        FillSerial("n", "1", start);
    }
    void Order(int command) { Window().RunCommand(command); }

  protected:
    Contents ContentsNow() {
        Contents contents;
        for (const std::string& name : m_work.Names()) {
            contents[name] = m_work.Read(name);
        }
        return contents;
    }
    // Opens the preview, reads it, and closes it with "閉じる" or with the button.
    Preview OpenPreview(bool throughTemporaryNames) {
        Preview preview;
        m_ws.OnRunModal([&](Dialog& dialog) {
            for (const std::string& entry : dialog.Model().Entries(kPreviewList)) {
                preview.actions.push_back(entry.substr(entry.rfind('\0') + 1));
            }
            preview.summary = dialog.Model().Text(kPreviewSummary);
            preview.offered = dialog.Model().IsEnabled(kPreviewThroughTemporaryNames);
            dialog.ClickButton(throughTemporaryNames ? kPreviewThroughTemporaryNames : 1);
            return dialog.EndCode();
        });
        Window().RunCommand(kPreviewCommand);
        return preview;
    }
    void ExpectUndo(std::size_t away) {
        if (away != 0) {
            const std::optional<BrokenDownTime> time = IfKnown(m_system.LocalTimeOf(kRunTime));
            ASSERT_TRUE(time.has_value());
            char shown[80];
            std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:%02d:%02d", time->year,
                          time->month, time->day, time->hour, time->minute, time->second);
            m_ws.ExpectBox("元に戻す",
                           "フォルダ：" + m_work.Path() + "\n変更日時：" + shown + "\n\n" +
                               std::to_string(away) + " 個のファイル名を元に戻しますか？",
                           BoxKind::Question, BoxAnswer::Yes);
        }
        m_ws.ExpectBox("元に戻す", std::to_string(away) + " 個のファイル名を元に戻しました",
                       BoxKind::Information);
        Window().RunCommand(kUndoCommand);
    }
};

struct ShiftCase {
    const char* name;
    Contents before;
    std::function<void(TemporaryNameRunTest&)> fill;  // order, mode and fields
    Contents after;
};

class ShiftTableTest : public TemporaryNameRunTest,
                       public ::testing::WithParamInterface<ShiftCase> {};

void PrintTo(const ShiftCase& c, std::ostream* out) {
    *out << c.name;
}

// The direct run stops at its first file, as the preview says; the preview offers the
// run through temporary names, which renames every file, leaves no temporary name behind,
// and undo gives every file its name back.
TEST_P(ShiftTableTest, TheRunThroughTemporaryNamesRenamesWhatTheStartCommandCannot) {
    const ShiftCase& c = GetParam();
    for (const auto& [name, content] : c.before) {
        m_work.MakeFile(name, content);
    }
    Start();
    c.fill(*this);
    const Preview first = OpenPreview(false);
    ASSERT_FALSE(first.actions.empty());
    EXPECT_EQ(first.actions[0], "既に存在します");
    EXPECT_NE(
        first.summary.find("この実行で名前が変わるファイルの名前です。一時的な名前を経由すれば"
                           "、すべて変更できます"),
        std::string::npos)
        << first.summary;
    EXPECT_TRUE(first.offered);
    EXPECT_EQ(ContentsNow(), c.before);

    // The start command stops at its first file, as the preview says.
    ExpectRenameFailed(kNameTaken);
    Click(kStartButton);
    EXPECT_EQ(ContentsNow(), c.before);

    m_ws.ExpectBox("変換終了", std::to_string(c.before.size()) + "個のファイル名変更が終了しました",
                   BoxKind::Information);
    OpenPreview(true);
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_EQ(ContentsNow(), c.after);
    EXPECT_EQ(List().size(), c.after.size());

    ExpectUndo(c.before.size());
    EXPECT_EQ(ContentsNow(), c.before);
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

const ShiftCase kShiftCases[] = {
    {"AShiftUp",
     {{"n1.txt", "a"}, {"n2.txt", "b"}, {"n3.txt", "c"}, {"n4.txt", "d"}},
     [](TemporaryNameRunTest& t) { t.Serial("2"); },
     {{"n2.txt", "a"}, {"n3.txt", "b"}, {"n4.txt", "c"}, {"n5.txt", "d"}}},
    {"ASwap",
     {{"n1.txt", "a"}, {"n2.txt", "b"}},
     [](TemporaryNameRunTest& t) {
         t.Order(kOrderReversedCommand);
         t.Serial("1");
     },
     {{"n1.txt", "b"}, {"n2.txt", "a"}}},
    // By size the list is n2, n3, n1: each takes the name of the next.
    {"ACycle",
     {{"n1.txt", "ccc"}, {"n2.txt", "a"}, {"n3.txt", "bb"}},
     [](TemporaryNameRunTest& t) {
         t.Order(kOrderBySizeCommand);
         t.Serial("1");
     },
     {{"n1.txt", "a"}, {"n2.txt", "bb"}, {"n3.txt", "ccc"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShiftTableTest, ::testing::ValuesIn(kShiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name held by a file outside the run is no shift: nothing is offered.
TEST_F(TemporaryNameRunTest, ANameHeldByAnotherFileOffersNothing) {
    m_work.MakeFile("a.txt");
    m_work.MakeFile("a.log");
    Start();
    OpenFolder("txt");
    Click(kExtensionMode);
    Type(kNewExtensionEdit, "log");
    const Preview preview = OpenPreview(false);
    EXPECT_EQ(preview.actions, (std::vector<std::string>{"既に存在します"}));
    EXPECT_EQ(preview.summary,
              "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（既に存在します）");
    EXPECT_FALSE(preview.offered);
}

// The user answers No about a read-only file: it keeps its name, takes no number, and the
// files after it are numbered on from the number it would have taken; undo gives back
// exactly the files renamed.
TEST_F(TemporaryNameRunTest, ANoFormsTheNumbersAfterItAgain) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        m_work.MakeFile(name, name);
    }
#ifdef _WIN32
    ASSERT_FALSE(m_fs.SetAttributes(m_work / "b.txt", kAttrReadOnly | kAttrArchive));
#else
    ASSERT_EQ(chmod((m_work / "b.txt").c_str(), 0444), 0);
#endif
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    ExpectReadOnlyQuestion(m_work / "b.txt", BoxAnswer::No);
    ExpectDone(3);
    Enter();
    EXPECT_EQ(
        ContentsNow(),
        (Contents{
            {"b.txt", "b.txt"}, {"n1.txt", "a.txt"}, {"n2.txt", "c.txt"}, {"n3.txt", "d.txt"}}));
    ExpectUndo(3);
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt", "c.txt", "d.txt"}));
}

// The same through temporary names: the questions come first, then the renames.
TEST_F(TemporaryNameRunTest, ANoBeforeTheRunThroughTemporaryNames) {
    m_work.MakeFile("n1.txt", "a");
    m_work.MakeFile("n2.txt", "b");
    m_work.MakeFile("n3.txt", "c");
#ifdef _WIN32
    ASSERT_FALSE(m_fs.SetAttributes(m_work / "n3.txt", kAttrReadOnly | kAttrArchive));
#else
    ASSERT_EQ(chmod((m_work / "n3.txt").c_str(), 0444), 0);
#endif
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "2");
    // Declined, n3.txt keeps its name, which n2.txt needs: the plan then stops where the
    // start command stops, and the run stops there too, before any rename.
    ExpectReadOnlyQuestion(m_work / "n3.txt", BoxAnswer::No);
    ExpectRenameFailed(kNameTaken);
    const Preview preview = OpenPreview(true);
    EXPECT_TRUE(preview.offered);
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_EQ(ContentsNow(), (Contents{{"n1.txt", "a"}, {"n2.txt", "b"}, {"n3.txt", "c"}}));
}

#ifndef _WIN32

constexpr int kFiles = 150;

std::string FileName(int i) {
    return "n" + std::to_string(1000 + i) + ".txt";
}

Contents ShiftedFolder(int arrived) {
    Contents contents;
    for (int i = 0; i < kFiles; ++i) {
        contents[FileName(i < arrived ? i + 1 : i)] = FileName(i);
    }
    return contents;
}

class TemporaryNameFailureTest : public TemporaryNameRunTest {
  protected:
    void MakeShift() {
        m_work.Clear();
        m_state.Clear();
        for (int i = 0; i < kFiles; ++i) {
            m_work.MakeFile(FileName(i), FileName(i));
        }
    }
    void StartShift() {
        Start();
        OpenFolder("txt");
        FillSerial("n", "4", "1001");
    }
};

// A rename that fails in either phase: every file is back under its own name (in a shift
// the files renamed already hold the names of the others), the failed-rename box names the
// cause, and undo finds nothing left to give back.
TEST_F(TemporaryNameFailureTest, AFailureInEitherPhasePutsTheFilesBack) {
    struct Row {
        const char* name;
        int failAt;    // the rename call that fails, from 1
        bool journal;  // a run that renamed nothing leaves nothing to undo
    };
    const Row rows[] = {
        {"the first rename of the first phase", 1, false},
        {"mid-way through the first phase", 70, true},
        {"the first rename of the second phase", kFiles + 1, true},
        {"mid-way through the second phase", kFiles + 100, true},
        {"the last rename", 2 * kFiles, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeShift();
        int renames = 0;
        m_fs.renameNoReplace = [&](int dirFd, const char* oldName, const char* newName) {
            if (++renames == row.failAt) {
                return EACCES;
            }
            return renameat2(dirFd, oldName, dirFd, newName, RENAME_NOREPLACE) == 0 ? 0 : errno;
        };
        StartShift();
        ExpectRenameFailed({std::errc::permission_denied});
        OpenPreview(true);
        EXPECT_TRUE(m_ws.AllExpectedShown());
        m_fs.renameNoReplace = nullptr;
        EXPECT_EQ(ContentsNow(), ShiftedFolder(0));
        EXPECT_EQ(Model().Entries(kCandidateList).size(), static_cast<std::size_t>(kFiles));

        Start();
        if (row.journal) {
            ExpectUndo(0);
        } else {
            Window().RunCommand(kUndoCommand);
        }
        EXPECT_EQ(ContentsNow(), ShiftedFolder(0));
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// The program killed at a rename of either phase: undo in a new window gives every file
// its own name back, whether it was under a temporary name or its new one.
TEST_F(TemporaryNameFailureTest, AfterACrashInEitherPhaseUndoGivesEveryNameBack) {
    struct Row {
        const char* name;
        int killAt;  // the rename call that kills, from 1
        int away;    // files not under their own names after the kill
    };
    const Row rows[] = {
        {"before the first rename", 1, 0},
        {"in the first phase", 70, 69},
        {"at the last rename of the first phase", kFiles, kFiles - 1},
        {"at the first rename of the second phase", kFiles + 1, kFiles},
        {"in the second phase", kFiles + 100, kFiles},
        {"at the last rename", 2 * kFiles, kFiles},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeShift();
        RunUntilKilled([&] {
            m_fs.renameNoReplace = KillAtRename(row.killAt);
            StartShift();
            OpenPreview(true);
        });
        EXPECT_EQ(m_work.Names().size(), static_cast<std::size_t>(kFiles));

        Start();
        ExpectUndo(static_cast<std::size_t>(row.away));
        EXPECT_EQ(ContentsNow(), ShiftedFolder(0));
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

#endif

}  // namespace
}  // namespace morvane::test
