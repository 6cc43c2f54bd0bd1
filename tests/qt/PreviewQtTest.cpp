// The preview opened as a person opens it: the context menu of the list, its entry
// chosen from the keyboard, a window of its own with the rows in columns, closed with
// its button. Nothing is renamed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "CRenameDlg.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "ResourceIds.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;

// Chooses the menu entry with this text once the context menu is open; records what
// the menu offered.
void ChooseFromMenu(const QString& text, QStringList& offered, QStringList& enabled) {
    // Callers start this before they open the menu, because the menu runs its own event loop and
    // the timer can only fire inside it. The text is copied into the handler, while both lists are
    // filled through references and so have to outlive the wait.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, &offered, &enabled] {
        // The active popup is null until one opens, and the cast also turns any other kind of
        // popup into null, so the one check below covers both cases and the timer tries again 5 ms
        // later.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) {
            return;
        }
        // Stopped before the key press, so that nothing opened by that press can bring this
        // handler in a second time. The timer is deleted later rather than at once because its own
        // signal is still being delivered.
        poll->stop();
        poll->deleteLater();
        // Every action is recorded, and a separator would show up as an empty text, so the exact
        // lists compared in the test also settle that the menu has none.
        for (QAction* action : menu->actions()) {
            offered.push_back(action->text());
            if (action->isEnabled()) {
                enabled.push_back(action->text());
            }
            if (action->text() == text) {
                menu->setActiveAction(action);
            }
        }
        // Return triggers whichever entry the loop made active, so the choice goes through the
        // menu's own key handling rather than through the action directly.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start();
}

TEST(PreviewQt, OpensFromTheListsContextMenuAndShowsTheRowsInColumns) {
    TempDir work;
    // The program's state gets a folder of its own: the names in the work folder are compared
    // exactly at the end, and a state file among them would break that.
    TempDir state;
    work.MakeFile("a.txt");
    work.MakeFile("b.txt");
    work.MakeFile("n2.txt");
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
    dialog.TypeText(kNewNameEdit, "n");
    dialog.TypeText(kStartNumberEdit, "1");
    // The text above was typed into the dialog, not into the widgets. The window is brought up to
    // date here because the right click below goes to the real list widget.
    window.SyncNow();
    // Checked before the polls are set up, since they wait for their windows without a time limit.
    ASSERT_EQ(dialog.Model().Count(kCandidateList), 3);

    QStringList offered;
    QStringList enabled;
    ChooseFromMenu(QStringLiteral("変更後の名前の確認"), offered, enabled);
    QString caption;
    QStringList headers;
    std::vector<QStringList> rows;
    QString summary;
    QString throughText;
    bool throughEnabled = false;
    // Runs once an event loop turns, which happens inside the sendEvent call below. The locals
    // above are filled while that call is still on the stack.
    QTimer::singleShot(0, [&] {
        auto* poll = new QTimer;
        poll->setInterval(5);
        // The timer pointer is captured by value because the local variable holding it is gone as
        // soon as the outer lambda returns. The results are captured by reference and belong to
        // the test body.
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            QtDialogBinding* preview = windowSystem.ActiveBinding();
            if (preview == nullptr || !preview->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            caption = preview->windowTitle();
            auto* view = qobject_cast<QAbstractItemView*>(preview->ControlWidget(kPreviewList));
            ASSERT_NE(view, nullptr);
            // The cells are read from the view's model, so rows scrolled out of sight or columns
            // too narrow for their text still give their full contents.
            const QAbstractItemModel* model = view->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                headers.push_back(model->headerData(c, Qt::Horizontal).toString());
            }
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c) {
                    cells.push_back(model->index(r, c).data().toString());
                }
                rows.push_back(cells);
            }
            summary = qobject_cast<QLabel*>(preview->ControlWidget(kPreviewSummary))->text();
            auto* through =
                qobject_cast<QPushButton*>(preview->ControlWidget(kPreviewThroughTemporaryNames));
            ASSERT_NE(through, nullptr);
            throughText = through->text();
            throughEnabled = through->isEnabled();
            auto* close = qobject_cast<QPushButton*>(preview->ControlWidget(kIdOk));
            ASSERT_NE(close, nullptr);
            // Closing comes last: the lines above read the preview's own widgets, and the click is
            // what lets the blocked call that opened the preview return.
            QTest::mouseClick(close, Qt::LeftButton);
        });
        poll->start();
    });
    // Qt delivers the mouse and context menu events of a scrolling view to its viewport, so the
    // event is sent there and its position is given in viewport coordinates as well as on the
    // screen.
    QWidget* list = window.ControlWidget(kCandidateList);
    auto* viewport = qobject_cast<QAbstractItemView*>(list)->viewport();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 viewport->mapToGlobal(QPoint(10, 10)));
    // Returns only after the menu entry has been chosen and the preview closed again, so the
    // recorded values are complete from here on.
    QApplication::sendEvent(viewport, &rightClick);

    EXPECT_EQ(offered, (QStringList{QStringLiteral("変更後の名前の確認"),
                                    QStringLiteral("直前の名前変更を元に戻す"),
                                    QStringLiteral("並べ順"), QStringLiteral("名前の置換")}));
    // The undo entry is offered but not enabled: no rename has been run with this fresh state
    // folder.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("変更後の名前の確認"), QStringLiteral("並べ順"),
                                    QStringLiteral("名前の置換")}));
    EXPECT_EQ(caption, QStringLiteral("変更後の名前の確認"));
    EXPECT_EQ(headers, (QStringList{QStringLiteral("現在の名前"), QStringLiteral("変更後の名前"),
                                    QStringLiteral("結果")}));
    ASSERT_EQ(rows.size(), 3u);
    // With the name "n" counted from 1, a.txt becomes n1.txt, which is free. The next number gives
    // b.txt the name n2.txt, which the third file still holds, so the run would stop there and the
    // third row has no new name and no result.
    EXPECT_EQ(rows[0], (QStringList{"a.txt", "n1.txt", QStringLiteral("変更")}));
    EXPECT_EQ(rows[1], (QStringList{"b.txt", "n2.txt", QStringLiteral("既に存在します")}));
    EXPECT_EQ(rows[2], (QStringList{"n2.txt", "", ""}));
    // n2.txt is renamed away by the same run: the summary says so and the run through
    // temporary names is offered.
    EXPECT_EQ(summary, QStringLiteral(
                           "1 個のファイル名を変更したあと、2 行目の「b.txt」で止まります"
                           "（既に存在します）\n「n2.txt」は、この実行で名前が変わるファイルの名前"
                           "です。一時的な名前を経由すれば、すべて変更できます"));
    EXPECT_EQ(throughText, QStringLiteral("一時的な名前を経由して実行"));
    EXPECT_TRUE(throughEnabled);
    EXPECT_EQ(work.Names(), (std::vector<std::string>{"a.txt", "b.txt", "n2.txt"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(
        window.ControlWidget(kStartButton)->toolTip().contains(QStringLiteral("Ctrl+Shift+P")));
}

// The button of the run through temporary names is reached with the Tab key from the
// table and pressed with the space bar: the preview closes, the files are shifted, and the
// completion box follows.
TEST(PreviewQt, TheRunThroughTemporaryNamesIsOneKeyAway) {
    TempDir work;
    TempDir state;
    // The contents differ so that the files can be told apart after the run: n2.txt exists both
    // before and after it, and the name alone would not show which file it is.
    work.MakeFile("n1.txt", "a");
    work.MakeFile("n2.txt", "b");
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
    dialog.TypeText(kNewNameEdit, "n");
    // Counting from 2 makes the names overlap: n1.txt has to become n2.txt while the second file,
    // due to become n3.txt, still has that name.
    dialog.TypeText(kStartNumberEdit, "2");
    window.SyncNow();
    ASSERT_EQ(dialog.Model().Count(kCandidateList), 2);

    bool tabReachesIt = false;
    QString accessibleName;
    QString done;
    QTimer::singleShot(0, [&] {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            QtDialogBinding* preview = windowSystem.ActiveBinding();
            // The main window has a binding here too, so it is ruled out by address; only another
            // visible window counts as the preview.
            if (preview == nullptr || preview == &window || !preview->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            QWidget* table = preview->ControlWidget(kPreviewList);
            QWidget* through = preview->ControlWidget(kPreviewThroughTemporaryNames);
            ASSERT_NE(through, nullptr);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(through);
            ASSERT_NE(accessible, nullptr);
            accessibleName = accessible->text(QAccessible::Name);
            // QApplication reports a focus widget only for the active window, so the preview has
            // to be active before the focus is set and the Tab key is tested.
            preview->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Tab);
            tabReachesIt = QApplication::focusWidget() == through;
            // Set up before the space bar is pressed, because the completion box follows from that
            // press and has to be answered for the command below to return.
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                done = box->text();
                box->buttons().front()->click();
            });
            // The key goes to the button itself, not to whatever has the focus, so a wrong Tab
            // order shows in tabReachesIt alone and the run is still tried.
            QTest::keyClick(through, Qt::Key_Space);
        });
        poll->start();
    });
    dialog.RunCommand(kPreviewCommand);
    EXPECT_TRUE(tabReachesIt);
    EXPECT_EQ(accessibleName, QStringLiteral("一時的な名前を経由して実行"));
    EXPECT_EQ(done, QStringLiteral("2個のファイル名変更が終了しました"));
    EXPECT_EQ(work.Names(), (std::vector<std::string>{"n2.txt", "n3.txt"}));
    // The content "a" has moved from n1.txt to n2.txt and "b" from n2.txt to n3.txt, so neither
    // file was overwritten.
    EXPECT_EQ(work.Read("n2.txt"), "a");
    EXPECT_EQ(work.Read("n3.txt"), "b");
}

// The preview can be enlarged: its table grows with it, the summary and the button keep
// to its edges, it is never smaller than its template, and the next preview opens at the
// size the user left it.
TEST(PreviewQt, GrowsWithItsWindowAndKeepsItsSize) {
    TempDir work;
    TempDir program;
    TempDir state;
    work.MakeFile("a.txt");
    TestFileSystem fileSystem;
    TestSystem system;
    // The preview's size is kept in a file in this folder, which is looked for after the first
    // preview has closed.
    system.programPath = program / "morvane";
    system.stateFolder = state / "morvane";
    QtWindowSystem windowSystem;
    CRenameDlg dialog(windowSystem, fileSystem, system);
    dialog.Initialize();
    dialog.TypeText(kFolderEdit, work.Path());
    dialog.TypeText(kExtensionEdit, "txt");
    dialog.TypeText(kNewNameEdit, "n");

    // Width and height grow by different amounts, so an exchange of the two would be noticed.
    const QSize grow(240, 120);
    QSize least, opened, secondOpened;
    QRect tableBefore, tableAfter, buttonBefore, buttonAfter, summaryBefore, summaryAfter;
    // Opens the preview, hands it to the given function once it is visible, then closes it with
    // its button. The call returns only after the preview has closed, so its results can be
    // compared right after it; the function itself must leave the preview open.
    const auto openPreview = [&](const std::function<void(QtDialogBinding*)>& act) {
        QTimer::singleShot(0, [&, act] {
            auto* poll = new QTimer;
            poll->setInterval(5);
            QObject::connect(poll, &QTimer::timeout, poll, [&, poll, act] {
                QtDialogBinding* preview = windowSystem.ActiveBinding();
                // The main dialog has no window variable in this test, so the preview is told
                // apart by the dialog its binding serves.
                if (preview == nullptr || !preview->isVisible() ||
                    &preview->BoundDialog() == &dialog) {
                    return;
                }
                poll->stop();
                poll->deleteLater();
                act(preview);
                QTest::mouseClick(preview->ControlWidget(kIdOk), Qt::LeftButton);
            });
            poll->start();
        });
        dialog.RunCommand(kPreviewCommand);
    };
    openPreview([&](QtDialogBinding* preview) {
        least = preview->minimumSize();
        opened = preview->size();
        tableBefore = preview->ControlWidget(kPreviewList)->geometry();
        buttonBefore = preview->ControlWidget(kIdOk)->geometry();
        summaryBefore = preview->ControlWidget(kPreviewSummary)->geometry();
        preview->resize(opened + grow);
        // Pending layout work is carried out here, so that the geometries read next belong to the
        // new size.
        QApplication::processEvents();
        tableAfter = preview->ControlWidget(kPreviewList)->geometry();
        buttonAfter = preview->ControlWidget(kIdOk)->geometry();
        summaryAfter = preview->ControlWidget(kPreviewSummary)->geometry();
        preview->resize(QSize(10, 10));  // as small as the user can drag it
        QApplication::processEvents();
        EXPECT_EQ(preview->size(), least);
        // Enlarged again after the shrinking, because the size at closing is the one the second
        // preview is compared with; left at the minimum, it could not be told from the first
        // opening.
        preview->resize(opened + grow);
        QApplication::processEvents();
    });
    EXPECT_EQ(opened, least) << "the first preview opens at the template's size";
    EXPECT_EQ(tableAfter.size(), tableBefore.size() + grow);
    EXPECT_EQ(tableAfter.topLeft(), tableBefore.topLeft());
    // The button moves by 240 and 120 pixels and keeps its own size, while the table above takes
    // up the whole growth from a fixed top left corner.
    EXPECT_EQ(buttonAfter, buttonBefore.translated(grow.width(), grow.height()));
    EXPECT_EQ(summaryAfter.top(), summaryBefore.top() + grow.height());
    EXPECT_EQ(summaryAfter.width(), summaryBefore.width() + grow.width());
    EXPECT_TRUE(program.Exists("MorvanePreview.txt"));

    openPreview([&](QtDialogBinding* preview) { secondOpened = preview->size(); });
    // Kept in dialog units, the size comes back within the rounding of one unit.
    EXPECT_NEAR(secondOpened.width(), (opened + grow).width(), 2);
    EXPECT_NEAR(secondOpened.height(), (opened + grow).height(), 2);
    EXPECT_EQ(work.Names(), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
}  // namespace morvane::test
