// The keyboard after a box, in the real window: the run disables the controls while the
// box is open, and once the box is answered from the keyboard the focus is back on the
// control that had it, where a second Enter starts the run again rather than opening the
// help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "CRenameDlg.h"
#include "MessageBoxWindow.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;

TEST(FocusAfterBoxQt, ComesBackToTheControlThatHadIt) {
    struct Row {
        const char* box;
        std::string folder;  // typed into the folder field; empty for none
        int focus;
        bool click;  // the start button clicked with the mouse, not Enter
        int expected;
    };
    TempDir work;
    work.MakeFile("a.txt");
    const Row rows[] = {
        {"a check, Enter in the folder field", "", kFolderEdit, false, kFolderEdit},
        {"a check, Enter in the new name", "", kNewNameEdit, false, kNewNameEdit},
        {"a check, the start button clicked", "", kFolderEdit, true, kStartButton},
        {"the completion, Enter in the list", work.Path(), kCandidateList, false, kCandidateList},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        TempDir program;
        TempDir state;
        TestFileSystem fileSystem;
        TestSystem system;
        system.programPath = program / "morvane";
        system.stateFolder = state / "morvane";
        QtWindowSystem windowSystem;
        CRenameDlg dlg(windowSystem, fileSystem, system);
        dlg.Initialize();
        QtDialogBinding window(dlg);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        dlg.TypeText(kFolderEdit, row.folder);
        dlg.TypeText(kExtensionEdit, "txt");
        dlg.TypeText(kNewNameEdit, "n");
        window.SyncNow();

        bool answered = false;
        bool lockedWhileOpen = false;
        WhenShown<MessageBoxWindow>([&](MessageBoxWindow* box) {
            lockedWhileOpen = !window.ControlWidget(row.expected)->isEnabled();
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            answered = true;
        });
        QWidget* start = window.ControlWidget(row.focus);
        start->setFocus();
        if (row.click) {
            QTest::mouseClick(window.ControlWidget(kStartButton), Qt::LeftButton);
        } else {
            QTest::keyClick(start, Qt::Key_Return);
        }
        ASSERT_TRUE(answered);
        EXPECT_TRUE(lockedWhileOpen) << "the run locks the window while its box is open";
        // The window manager gives the window back its activation when the box is gone.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window.isActiveWindow() &&
                   window.ControlIdOf(QApplication::focusWidget()) == row.expected;
        })) << "the focus is on "
            << window.ControlIdOf(window.focusWidget()) << " active " << window.isActiveWindow();
        EXPECT_EQ(dlg.Model().Focus(), row.expected);
        EXPECT_NE(window.ControlIdOf(QApplication::focusWidget()), kHelpButton);
    }
}

}  // namespace
}  // namespace morvane::test
