// The find-and-replace dialog in real windows: Ctrl+H on the list opens it, the user
// types into its fields, the table fills once the dialog's timer has planned, and "実行"
// renames through the main window's run and its completion box.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "CRenameDlg.h"
#include "MessageBoxWindow.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "ResourceIds.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

// A scratch folder with three txt files is listed in the main window, and a poll is queued before
// Ctrl+H is sent, because that key press does not return while the replace dialog is open. From
// inside the dialog's event loop the poll types the two texts, waits for the run button, reads the
// table and starts the run. A second queued act answers the completion box. What they see goes
// into locals, which are compared after the key press returns, together with the names on disk.
TEST(ReplaceQt, CtrlHOpensTheDialogTypingPlansAndRunRenames) {
    TempDir work;
    TempDir state;
    work.MakeFile("IMG_1.txt");
    work.MakeFile("IMG_2.txt");
    work.MakeFile("memo.txt");
    TestFileSystem fileSystem;
    TestSystem system;
    system.stateFolder = state / "morvane";
    system.drives = std::vector<std::string>{"/"};
    QtWindowSystem windowSystem;
    CRenameDlg dialog(windowSystem, fileSystem, system);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    window.show();
    dialog.TypeText(kFolderEdit, work.Path());
    dialog.TypeText(kExtensionEdit, "txt");
    window.SyncNow();
    // The typed extension leaves just the three files in the list, with no entry for going back.
    ASSERT_EQ(dialog.Model().Count(kCandidateList), 3);

    QString caption;
    int rows = 0;
    QString doneText;
    // A zero timer fires only when an event loop runs, so nothing here happens before the key
    // press below.
    QTimer::singleShot(0, [&] {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            QtDialogBinding* replace = windowSystem.ActiveBinding();
            // The main window is a binding too, so it is passed over like a missing or hidden one,
            // and the poll tries again 5 ms later.
            if (replace == nullptr || replace == &window || !replace->isVisible()) {
                return;
            }
            // The wait and the message box below run event loops of their own, in which a poll
            // still ticking would act on the dialog a second time.
            poll->stop();
            poll->deleteLater();
            caption = replace->windowTitle();
            auto* find = qobject_cast<QLineEdit*>(replace->ControlWidget(kReplaceFindEdit));
            auto* with = qobject_cast<QLineEdit*>(replace->ControlWidget(kReplaceWithEdit));
            ASSERT_NE(find, nullptr);
            ASSERT_NE(with, nullptr);
            EXPECT_EQ(replace->BoundDialog().Model().Focus(), kReplaceFindEdit);
            find->setFocus();
            QTest::keyClicks(find, "IMG_");
            with->setFocus();
            QTest::keyClicks(with, "P");
            QWidget* run = replace->ControlWidget(kReplaceRun);
            // The plan is made on the dialog's timer, between the user's keys.
            EXPECT_TRUE(QTest::qWaitFor([&] { return run->isEnabled(); }, 5000));
            auto* table = qobject_cast<QAbstractItemView*>(replace->ControlWidget(kReplaceList));
            ASSERT_NE(table, nullptr);
            rows = table->model()->rowCount();
            // Queued ahead of the run, since the box blocks the key click that starts it.
            WhenShown<MessageBoxWindow>([&](MessageBoxWindow* box) {
                doneText = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            run->setFocus();
            QTest::keyClick(run, Qt::Key_Space);
        });
        poll->start();
    });
    QWidget* list = window.ControlWidget(kCandidateList);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(caption, QStringLiteral("名前の置換"));
    // memo.txt holds no "IMG_" yet still has a row, so the table counts 3 while the run renames 2:
    // IMG_1.txt becomes P1.txt.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(doneText, QStringLiteral("2個のファイル名変更が終了しました"));
    EXPECT_EQ(work.Names(), (Names{"P1.txt", "P2.txt", "memo.txt"}));
}

}  // namespace
}  // namespace morvane::test
