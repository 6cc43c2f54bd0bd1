// Where the keyboard is after a box: a run or a check that disables the controls and
// enables them again leaves the focus on the control that had it (the start button when
// the run was started by a click), and the model tells the window to show it there.
#include <gtest/gtest.h>

#include <functional>

#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;

// The controls the model asks the window to show the focus on, in order.
class FocusRecorder : public IModelObserver {
  public:
    void ControlChanged(int id, Change what) override {
        if (what == Change::Focus) {
            shown.push_back(id);
        }
    }
    std::vector<int> shown;
};

using FocusAfterBoxTest = RenameRunTest;

TEST_F(FocusAfterBoxTest, ComesBackToTheControlThatHadIt) {
    struct Row {
        const char* box;
        int mode;
        std::function<void()> setUp;  // fields, and the boxes to expect
        int focus;                    // where the user is when the run starts
        bool click;                   // started by a click on the start button
        int expected;                 // where the focus is afterwards
        bool locks = true;            // the run disables the controls
    };
    const auto invalidFolder = [this] {
        m_ws.ExpectBox("入力情報エラー", "「変更先のフォルダ」を入力してください",
                       BoxKind::Warning);
    };
    const auto numbersRunOut = [this] {
        OpenFolder("txt");
        FillSerial("p", "1", "9");
        m_ws.ExpectBox("入力情報エラー", "この連番開始番号では変換中に連番がいっぱいになります",
                       BoxKind::Warning);
    };
    const auto done = [this] {
        OpenFolder("txt");
        FillSerial("p", "1", "0");
        m_ws.ExpectBox("変換終了", "2個のファイル名変更が終了しました", BoxKind::Information);
    };
    const auto failed = [this] {
        m_work.MakeFile("p1.txt");
        // The cause line gives the system's own words for the failed rename.
        const RenameResult refused = m_fs.OpenFolder(m_work.Path())->Rename("a.txt", "p1.txt");
        ASSERT_FALSE(refused);
        OpenFolder("txt");
        FillSerial("p", "1", "1");
        m_ws.ExpectBox("エラー",
                       "ファイル名変更に失敗しました\n\n・リストを更新してみてください\n・"
                       "変更後のファイル名を変えてみてください\n・ファイル名には使用でき"
                       "ない文字もあります\n・ファイル名は重複できません\n・原因：" +
                           m_system.ErrorText(refused.error),
                       BoxKind::Warning);
    };
    const auto overLimit = [this] {
        OpenFolder("txt");
        FillSerial("p", "1", "0");
        Model().SetText(kStartNumberEdit, "123456");  // as a paste the edit let through
        m_ws.ExpectBox("Morvane", "5 文字以内で入力してください", BoxKind::Warning);
    };
    const auto lowerDone = [this] {
        OpenFolder("txt");
        m_ws.ExpectBox("変換終了", "2個のファイル名変更が終了しました", BoxKind::Information);
    };
    const Row rows[] = {
        {"a check, Enter in the folder field", kSerialMode, invalidFolder, kFolderEdit, false,
         kFolderEdit},
        {"a check, the start button clicked", kSerialMode, invalidFolder, kFolderEdit, true,
         kStartButton},
        {"the numbers run out, Enter in the start number", kSerialMode, numbersRunOut,
         kStartNumberEdit, false, kStartNumberEdit},
        {"the completion, Enter in the list", kSerialMode, done, kCandidateList, false,
         kCandidateList},
        {"the completion, the start button clicked", kSerialMode, done, kNewNameEdit, true,
         kStartButton},
        {"a failed rename, Enter in the new name", kSerialMode, failed, kNewNameEdit, false,
         kNewNameEdit},
        {"the field's limit, Enter in the extension", kSerialMode, overLimit, kExtensionEdit, false,
         kExtensionEdit},
        {"the completion of a run that locks nothing", kLowerMode, lowerDone, kExtensionEdit, false,
         kExtensionEdit, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        m_work.Clear();
        m_work.MakeFile("a.txt");
        m_work.MakeFile("b.txt");
        Start();
        Click(row.mode);
        row.setUp();
        m_dialog->MoveFocus(row.focus);
        FocusRecorder recorder;
        Model().AddObserver(&recorder);
        if (row.click) {
            Click(kStartButton);
        } else {
            Enter(row.focus);
        }
        Model().RemoveObserver(&recorder);
        EXPECT_TRUE(m_ws.AllExpectedShown());
        EXPECT_EQ(Model().Focus(), row.expected);
        EXPECT_TRUE(Enabled(row.expected));
        // The window is told to show it there once the controls are enabled again; where
        // nothing was disabled, it never left.
        if (row.locks) {
            ASSERT_FALSE(recorder.shown.empty());
            EXPECT_EQ(recorder.shown.back(), row.expected);
        }
    }
}

// Tab and the mouse move the focus; the first control that takes the keyboard has it
// when the window opens.
TEST_F(FocusAfterBoxTest, StartsOnTheFolderFieldAndFollowsTheUser) {
    Start();
    EXPECT_EQ(Model().Focus(), kFolderEdit);
    m_dialog->MoveFocus(kCandidateList);
    EXPECT_EQ(Model().Focus(), kCandidateList);
    Click(kUpperMode);
    EXPECT_EQ(Model().Focus(), kUpperMode) << "a click takes the focus";
    // A disabled control keeps the focus it had, until the user moves it.
    Model().Enable(kUpperMode, false);
    EXPECT_EQ(Model().Focus(), kUpperMode);
    m_dialog->MoveFocus(kFolderEdit);
    Model().Enable(kUpperMode, true);
    EXPECT_EQ(Model().Focus(), kFolderEdit);
}

}  // namespace
}  // namespace morvane::test
