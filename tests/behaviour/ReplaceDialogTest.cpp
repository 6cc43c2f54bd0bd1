// The find-and-replace dialog driven as the user drives it: opened with Ctrl+H from the
// list, the table planned again tick by tick as the user types (a change drops the plan
// half made), "実行" only while the plan goes through, and the run through the main
// window's run, journal and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CReplaceDlg.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

struct Row {
    std::string oldName, newName, action;
    friend bool operator==(const Row&, const Row&) = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.oldName << " | " << row.newName << " | " << row.action;
}

class ReplaceDialogTest : public RenameRunTest {
  protected:
    // Opens the dialog with Ctrl+H on the list and lets act drive it; act returns the
    // dialog's end code.
    void OpenReplace(const std::function<int(CReplaceDlg&)>& act) {
        m_ws.OnRunModal([&](Dialog& dialog) { return act(static_cast<CReplaceDlg&>(dialog)); });
        EXPECT_TRUE(Window().PressKeys(kCandidateList, "Ctrl+H"));
    }
    // The user types, then the window goes idle until the plan is whole.
    void TypeAndWait(CReplaceDlg& dialog, int id, const std::string& text) {
        dialog.TypeText(id, text);
        m_ws.ElapseTimers(dialog);
        EXPECT_FALSE(dialog.Planning());
    }
    void CheckAndWait(CReplaceDlg& dialog, int id) {
        dialog.ClickButton(id);
        m_ws.ElapseTimers(dialog);
    }
    static std::vector<Row> Table(const CReplaceDlg& dialog) {
        std::vector<Row> rows;
        for (const std::string& entry : dialog.Model().Entries(kReplaceList)) {
            rows.push_back({std::string(ReportCell(entry, 0)), std::string(ReportCell(entry, 1)),
                            std::string(ReportCell(entry, 2))});
        }
        return rows;
    }
};

TEST_F(ReplaceDialogTest, TypingPlansTheTableAndRunRenamesThroughTheJournal) {
    m_work.MakeFile("IMG_001.jpg");
    m_work.MakeFile("IMG_002.jpg");
    m_work.MakeFile("memo.jpg");
    m_work.MakeFolder("IMG_dir");
    Start();
    OpenFolder("jpg");
    Select("IMG_001.jpg");
    ExpectDone(2);
    OpenReplace([&](CReplaceDlg& dialog) {
        const DialogModel& model = dialog.Model();
        EXPECT_EQ(model.Template().caption, "名前の置換");
        EXPECT_EQ(model.Focus(), kReplaceFindEdit);
        m_ws.ElapseTimers(dialog);
        EXPECT_FALSE(model.IsEnabled(kReplaceRun));  // nothing to rename yet
        TypeAndWait(dialog, kReplaceFindEdit, "IMG_");
        TypeAndWait(dialog, kReplaceWithEdit, "写真");
        const std::vector<Row> table = Table(dialog);
        EXPECT_EQ(table.size(), List().size());
        for (const Row& row : table) {
            if (row.oldName == "IMG_001.jpg") {
                EXPECT_EQ(row, (Row{"IMG_001.jpg", "写真001.jpg", "変更"}));
            } else if (row.oldName == "memo.jpg") {
                EXPECT_EQ(row, (Row{"memo.jpg", "memo.jpg", "変更なし"}));
            } else if (row.oldName.find("IMG_dir") != std::string::npos) {
                EXPECT_EQ(row.action, "スキップ") << row;  // a folder is never renamed
            }
        }
        EXPECT_EQ(model.Text(kReplaceSummary), "2 個のファイル名を変更します");
        EXPECT_TRUE(model.IsEnabled(kReplaceRun));
        dialog.ClickButton(kReplaceRun);
        return dialog.EndCode();
    });
    EXPECT_EQ(m_work.Names(), (Names{"IMG_dir", "memo.jpg", "写真001.jpg", "写真002.jpg"}));
    // The list shows the folder afresh.
    EXPECT_NE(std::find(List().begin(), List().end(), "写真001.jpg"), List().end());
    EXPECT_EQ(std::find(List().begin(), List().end(), "IMG_001.jpg"), List().end());

    // The run's journal undoes it like any other run.
    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Window().RunCommand(kUndoCommand);
    EXPECT_EQ(m_work.Names(), (Names{"IMG_001.jpg", "IMG_002.jpg", "IMG_dir", "memo.jpg"}));
}

TEST_F(ReplaceDialogTest, CloseRenamesNothing) {
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("txt");
    OpenReplace([&](CReplaceDlg& dialog) {
        TypeAndWait(dialog, kReplaceFindEdit, "a");
        TypeAndWait(dialog, kReplaceWithEdit, "b");
        EXPECT_TRUE(dialog.Model().IsEnabled(kReplaceRun));
        dialog.ClickButton(kIdCancel);
        return dialog.EndCode();
    });
    EXPECT_EQ(m_work.Names(), (Names{"a.txt"}));
    EXPECT_TRUE(m_ws.Boxes().empty());
}

// More entries than one tick plans: a change while planning drops the plan half made,
// and the table shows the plan of the text as it stands.
TEST_F(ReplaceDialogTest, AChangeWhilePlanningStartsAgain) {
    const std::size_t count = CReplaceDlg::kSliceSize + 10;
    for (std::size_t i = 0; i < count; ++i) {
        m_work.MakeFile("f" + std::to_string(i) + ".txt");
    }
    Start();
    OpenFolder("txt");
    OpenReplace([&](CReplaceDlg& dialog) {
        const DialogModel& model = dialog.Model();
        m_ws.ElapseTimers(dialog);
        dialog.TypeText(kReplaceFindEdit, "f");
        dialog.TypeText(kReplaceWithEdit, "g");
        EXPECT_EQ(m_ws.ElapseTimersOnce(dialog), 1);
        EXPECT_TRUE(dialog.Planning());
        EXPECT_TRUE(m_ws.TimerRunning(dialog, CReplaceDlg::kPlanTimer));
        EXPECT_FALSE(model.IsEnabled(kReplaceRun));
        EXPECT_EQ(model.Text(kReplaceSummary), "変更後の名前を確かめています…");
        dialog.TypeText(kReplaceWithEdit, "h");
        EXPECT_EQ(m_ws.ElapseTimers(dialog), 2);  // the new plan from its first entry
        EXPECT_FALSE(m_ws.TimerRunning(dialog, CReplaceDlg::kPlanTimer));
        EXPECT_EQ(model.Text(kReplaceSummary),
                  std::to_string(count) + " 個のファイル名を変更します");
        for (const Row& row : Table(dialog)) {
            EXPECT_EQ(row.newName, "h" + row.oldName.substr(1)) << row;
        }
        return kIdCancel;
    });
}

struct BlockedCase {
    const char* what;
    Names files;
    std::string find, replacement;
    std::vector<int> checks;  // check boxes the user ticks
    std::string summary;      // the summary line
    std::string error;        // the line under the fields
};

const std::string kLongA = std::string(40, 'a') + "!.txt";

const BlockedCase kBlocked[] = {
    {"two entries would get one name",
     {"a1.txt", "a2.txt"},
     "\\d",
     "",
     {kReplaceRegex},
     "1 個のファイル名を変更したあと、2 行目の「a2.txt」で止まります（同じ名前が重複します）",
     ""},
    {"a name is taken",
     {"a-old.txt", "a.txt"},
     "-old",
     "",
     {},
     "0 個のファイル名を変更したあと、1 行目の「a-old.txt」で止まります（既に存在します）",
     ""},
    {"two names identical only after a fix",
     {"IＭG.txt", "ＩＭＧ.txt"},
     "",
     "",
     {kReplaceAsciiHalfWidth},
     "1 個のファイル名を変更したあと、2 行目の「ＩＭＧ.txt」で止まります（同じ名前が重複します）",
     ""},
    {"a pattern that does not compile",
     {"ab.txt"},
     "a(b",
     "x",
     {kReplaceRegex},
     "",
     "「検索する文字列」の 4 文字目: missing closing parenthesis"},
    {"a pattern that hits its limit",
     {kLongA},
     "(a+)+$",
     "x",
     {kReplaceRegex, kReplaceExtension},
     "0 個のファイル名を変更したあと、1 行目の「" + kLongA + "」で止まります（使用できない文字）",
     "「" + kLongA + "」で検索が上限に達しました。検索する文字列を見直してください"},
};

TEST_F(ReplaceDialogTest, RunIsDisabledWhileThePlanDoesNotGoThrough) {
    for (const BlockedCase& c : kBlocked) {
        SCOPED_TRACE(c.what);
        for (const std::string& file : c.files) {
            m_work.MakeFile(file);
        }
        m_dialog.reset();
        m_ws.OnRunModal({});
        Start();
        OpenFolder("txt");
        OpenReplace([&](CReplaceDlg& dialog) {
            const DialogModel& model = dialog.Model();
            for (int id : c.checks) {
                CheckAndWait(dialog, id);
            }
            TypeAndWait(dialog, kReplaceFindEdit, c.find);
            TypeAndWait(dialog, kReplaceWithEdit, c.replacement);
            EXPECT_EQ(model.Text(kReplaceSummary), c.summary);
            EXPECT_EQ(model.Text(kReplacePatternError), c.error);
            EXPECT_FALSE(model.IsEnabled(kReplaceRun));
            dialog.ClickButton(kReplaceRun);  // as a click that reached it would
            EXPECT_TRUE(dialog.IsOpen());
            dialog.ClickButton(kIdCancel);
            return dialog.EndCode();
        });
        Names files = c.files;
        std::sort(files.begin(), files.end());
        EXPECT_EQ(m_work.Names(), files);
        m_work.Clear();
    }
}

// A shift: the direct run would stop at a name held by a file the same run renames away,
// and the run through temporary names frees it.
TEST_F(ReplaceDialogTest, AShiftRunsThroughTemporaryNames) {
    m_work.MakeFile("a.txt", "one");
    m_work.MakeFile("aa.txt", "two");
    Start();
    OpenFolder("txt");
    ExpectDone(2);
    OpenReplace([&](CReplaceDlg& dialog) {
        TypeAndWait(dialog, kReplaceFindEdit, "a");
        TypeAndWait(dialog, kReplaceWithEdit, "aa");
        EXPECT_EQ(dialog.RunPassage(), Passage::TemporaryNames);
        EXPECT_TRUE(dialog.Model().IsEnabled(kReplaceRun));
        dialog.ClickButton(kReplaceRun);
        return dialog.EndCode();
    });
    EXPECT_EQ(m_work.Names(), (Names{"aa.txt", "aaaa.txt"}));
    EXPECT_EQ(m_work.Read("aa.txt"), "one");
}

// The new name is held in another letter case by a file the same run renames away.
// Where names are compared without case (Windows) that is a shift, which goes through
// temporary names; on Linux the name is free and the run is direct. Either way every
// file gets its new name.
TEST_F(ReplaceDialogTest, AShiftInAnotherLetterCaseGoesThroughWhereCaseIsIgnored) {
    m_work.MakeFile("a.txt", "one");
    m_work.MakeFile("AA.txt", "two");
    Start();
    OpenFolder("txt");
    ExpectDone(2);
    OpenReplace([&](CReplaceDlg& dialog) {
        dialog.ClickButton(kReplaceIgnoreCase);
        TypeAndWait(dialog, kReplaceFindEdit, "a");
        TypeAndWait(dialog, kReplaceWithEdit, "aa");
        EXPECT_EQ(dialog.RunPassage(),
                  HoldsHere(On::Windows) ? Passage::TemporaryNames : Passage::Direct);
        EXPECT_TRUE(dialog.Model().IsEnabled(kReplaceRun));
        dialog.ClickButton(kReplaceRun);
        return dialog.EndCode();
    });
    EXPECT_EQ(m_work.Names(), (Names{"aa.txt", "aaaa.txt"}));
    EXPECT_EQ(m_work.Read("aa.txt"), "one");
    EXPECT_EQ(m_work.Read("aaaa.txt"), "two");
}

}  // namespace
}  // namespace morvane::test
