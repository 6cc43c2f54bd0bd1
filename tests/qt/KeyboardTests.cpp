// The window from the keyboard alone: Tab reaches every control that takes a command in
// template order, the mode group is one stop whose arrow keys select the mode, F1 asks
// for help, and the properties dialog is usable without a mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "CFilePropertyDlg.h"
#include "PosixFileSystem.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "qt/RecordingDialog.h"
#include "support/ScriptedWindowSystem.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;
using Log = std::vector<std::string>;
using Ids = std::vector<int>;

// The ids the focus visits from the focused control on, pressing Tab until it is back.
Ids TabAround(const QtDialogBinding& window) {
    Ids visited;
    QWidget* first = QApplication::focusWidget();
    if (first == nullptr) {
        return visited;
    }
    QWidget* focused = first;
    do {
        visited.push_back(window.ControlIdOf(focused));
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
    } while (focused != nullptr && focused != first && visited.size() < 100);
    return visited;
}

class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.Initialize();
        window = std::make_unique<QtDialogBinding>(dialog);
        window->SyncNow();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog{windowSystem};
    std::unique_ptr<QtDialogBinding> window;
};

TEST_F(Keyboard, TabVisitsEveryCommandInTemplateOrderAndTheModeGroupOnce) {
    struct Case {
        const char* name;
        std::function<void(DialogModel&)> state;
        Ids order;
    };
    const Case cases[] = {
        {"serial mode",
         [](DialogModel&) {},
         {kFolderEdit, kBrowseButton, kNewNameEdit, kExtensionEdit, kDigitsEdit, kStartNumberEdit,
          kSerialMode, kStartButton, kRefreshButton, kCandidateList, kPropertiesButton,
          kDrivesButton, kVersionButton, kHelpButton, kRememberFolder, kNewExtensionEdit}},
        {"lower-case mode, disabled fields skipped",
         [](DialogModel& model) {
             model.SetCheck(kSerialMode, 0);
             model.SetCheck(kLowerMode, 1);
             for (const int id : {kNewNameEdit, kDigitsEdit, kStartNumberEdit, kNewExtensionEdit}) {
                 model.Enable(id, false);
             }
         },
         {kFolderEdit, kBrowseButton, kExtensionEdit, kLowerMode, kStartButton, kRefreshButton,
          kCandidateList, kPropertiesButton, kDrivesButton, kVersionButton, kHelpButton,
          kRememberFolder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.state(dialog.Model());
        window->SyncNow();
        window->ControlWidget(kFolderEdit)->setFocus();
        EXPECT_EQ(TabAround(*window), c.order);
    }
}

TEST(KeyboardFirstFocus, IsOnTheFolderField) {
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.ControlIdOf(QApplication::focusWidget()), kFolderEdit);
}

// Arrow keys move around the group (1020, 1030, 1021, 1022 in template order), pass
// over disabled buttons and click the button they reach, so the mode table applies.
TEST_F(Keyboard, ArrowKeysSelectTheModeAsTheyMove) {
    struct Step {
        Qt::Key key;
        int reached;
    };
    const Step steps[] = {
        {Qt::Key_Right, kExtensionMode}, {Qt::Key_Down, kUpperMode}, {Qt::Key_Down, kLowerMode},
        {Qt::Key_Right, kSerialMode},    {Qt::Key_Up, kLowerMode},   {Qt::Key_Left, kUpperMode},
    };
    window->ControlWidget(kSerialMode)->setFocus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reached);
        dialog.log.clear();
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(dialog.log, Log{"Click " + std::to_string(step.reached)});
        EXPECT_EQ(window->ControlIdOf(QApplication::focusWidget()), step.reached);
        for (const int mode : {kSerialMode, kExtensionMode, kUpperMode, kLowerMode}) {
            EXPECT_EQ(dialog.Model().Check(mode), mode == step.reached ? 1 : 0) << mode;
            EXPECT_EQ(qobject_cast<QPushButton*>(window->ControlWidget(mode))->isChecked(),
                      mode == step.reached)
                << mode;
        }
    }
    // The group's one tab stop follows the checked button.
    window->ControlWidget(kStartNumberEdit)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->ControlIdOf(QApplication::focusWidget()), kUpperMode);

    dialog.Model().Enable(kLowerMode, false);
    window->SyncNow();
    dialog.log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(dialog.log, Log{"Click " + std::to_string(kSerialMode)});
}

TEST_F(Keyboard, F1AsksForHelpWhereverTheFocusIs) {
    for (const int id : {kFolderEdit, kCandidateList, kStartButton, kSerialMode}) {
        SCOPED_TRACE(id);
        dialog.log.clear();
        window->ControlWidget(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_EQ(dialog.log, Log{"Help"});
    }
}

// The window's shortcuts run wherever the focus is, also in an edit, whose own redo would
// take Ctrl+Shift+Z; what an edit holds is left as it was.
TEST_F(Keyboard, TheWindowsShortcutsRunWhereverTheFocusIs) {
    dialog.Model().SetText(kFolderEdit, "/tmp");
    window->SyncNow();
    const int places[] = {kFolderEdit,  kNewNameEdit,     kExtensionEdit,
                          kDigitsEdit,  kStartNumberEdit, kCandidateList,
                          kStartButton, kSerialMode,      kRememberFolder};
    for (const int id : places) {
        SCOPED_TRACE(id);
        window->ControlWidget(id)->setFocus();
        ASSERT_EQ(window->ControlIdOf(QApplication::focusWidget()), id);
        dialog.log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P,
                        Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(dialog.log, (Log{"Command " + std::to_string(kUndoCommand),
                                   "Command " + std::to_string(kPreviewCommand)}));
        EXPECT_EQ(dialog.Model().Text(kFolderEdit), "/tmp");
    }
}

// The list's own keys go to the dialog; Enter stays the start command, and in an edit
// the same keys are the edit's.
TEST_F(Keyboard, TheListsKeysGoToTheDialogAndEnterStaysTheStartCommand) {
    const std::string open = "Command " + std::to_string(kOpenEntryCommand);
    const std::string back = "Command " + std::to_string(kBackCommand);
    struct Row {
        int focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Log log;
    };
    const Row rows[] = {
        {kCandidateList, Qt::Key_Return, Qt::ControlModifier, {open}},
        {kCandidateList, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, {open}},
        {kCandidateList, Qt::Key_Down, Qt::AltModifier, {open}},
        {kCandidateList, Qt::Key_Backspace, Qt::NoModifier, {back}},
        {kCandidateList, Qt::Key_Up, Qt::AltModifier, {back}},
        {kCandidateList, Qt::Key_Return, Qt::NoModifier, {"OnOK"}},
        {kFolderEdit, Qt::Key_Backspace, Qt::NoModifier, {}},
        {kFolderEdit, Qt::Key_Return, Qt::ControlModifier, {"OnOK"}},
    };
    dialog.Model().ReplaceEntries(kCandidateList, {"a.txt", "b.txt"});
    window->SyncNow();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.focus) + " " + std::to_string(row.key));
        dialog.Model().SetText(kFolderEdit, "/tmp");
        window->SyncNow();
        window->ControlWidget(row.focus)->setFocus();
        qobject_cast<QLineEdit*>(window->ControlWidget(kFolderEdit))->end(false);
        dialog.log.clear();
        QTest::keyClick(QApplication::focusWidget(), row.key, row.modifiers);
        EXPECT_EQ(dialog.log, row.log);
        // Backspace in the folder field edits it, through the model.
        EXPECT_EQ(dialog.Model().Text(kFolderEdit),
                  row.focus == kFolderEdit && row.key == Qt::Key_Backspace ? "/tm" : "/tmp");
    }
}

// In the properties dialog Tab reaches 閉じる and every enabled check box; Space toggles
// a box and Esc closes the dialog without changing the file.
TEST(PropertiesKeyboard, TabReachesTheCheckBoxesAndEscChangesNothing) {
    TempDir dir;
    const std::string path = dir.MakeFile("報告書.txt", "x");
    PosixFileSystem fileSystem;
    ASSERT_EQ(fileSystem.SetAttributes(path, kAttrArchive).value(), 0);
    QtWindowSystem windowSystem;
    CFilePropertyDlg dialog(windowSystem, fileSystem);
    dialog.m_szFilePath = path;

    Ids order;
    bool hiddenCheckedBySpace = false;
    QTimer::singleShot(0, [&] {
        QtDialogBinding* window = windowSystem.ActiveBinding();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        order = TabAround(*window);
        window->ControlWidget(kPropHidden)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        hiddenCheckedBySpace =
            dialog.Model().Check(kPropHidden) == 1 &&
            qobject_cast<QCheckBox*>(window->ControlWidget(kPropHidden))->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(windowSystem.RunModal(dialog), kIdCancel);
    EXPECT_EQ(order, (Ids{kIdOk, kPropReadOnly, kPropArchive, kPropHidden}));
    EXPECT_TRUE(hiddenCheckedBySpace);
    EXPECT_EQ(fileSystem.GetAttributes(path), kAttrArchive);
}

}  // namespace
}  // namespace morvane::test
