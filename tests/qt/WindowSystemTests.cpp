// The Qt window system: message boxes with the exact caption, text and buttons, modal
// runs that end with the dialog, and repaints in the middle of a command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "qt/RecordingDialog.h"
#include "qt/WhenShown.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// Filled while the box is open and read after the blocking call returns. A caption and text still
// empty afterwards mean that no box was answered; the icon cannot tell, since NoIcon is also what
// an Information box shows.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString statusLine;  // the main window's status line while the box was open
};

// Waits for the next message box, notes what it shows and clicks the button whose text
// is answer.
void AnswerNextBox(const QString& answer, SeenBox& seen, QtWindowSystem* windowSystem = nullptr) {
    // The act runs after AnswerNextBox has returned, so answer and windowSystem are captured by
    // copy. seen is the caller's own object and must live until the box has closed.
    WhenShown<QMessageBox>([=, &seen](QMessageBox* box) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // Without a window system, or with no dialog running, statusLine stays empty. The label is
        // read here because its text matters while the box is open, not after it.
        if (windowSystem != nullptr && windowSystem->ActiveBinding() != nullptr) {
            seen.statusLine = qobject_cast<QLabel*>(
                                  windowSystem->ActiveBinding()->ControlWidget(res::kStatusLine))
                                  ->text();
        }
        QAbstractButton* target = nullptr;
        // The loop goes on after a match so that seen.buttons lists the whole set, not just the
        // buttons up to the answer.
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == answer) {
                target = button;
            }
        }
        // The order of a message box's buttons depends on the platform's style, so they are
        // compared sorted.
        seen.buttons.sort();
        if (target != nullptr) {
            target->click();
        } else {
            // With no button of that text, the box is ended anyway. The blocked call then returns
            // and the test fails on its comparisons instead of hanging.
            box->done(0);
        }
    });
}

// Each case queues the answer first, then makes the blocking call, then compares what was noted.
// The two Question cases differ in the button clicked, which shows that the answer follows the
// click and is not a fixed value.
TEST(QtWindowSystem, MessageBoxesShowTheExactTextsAndAnswer) {
    struct Case {
        BoxKind kind;
        const char* click;
        BoxAnswer answer;
        QStringList buttons;  // sorted
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {BoxKind::Information, "OK", BoxAnswer::Ok, {"OK"}, QMessageBox::NoIcon},
        {BoxKind::Warning, "OK", BoxAnswer::Ok, {"OK"}, QMessageBox::Warning},
        {BoxKind::Question, "はい", BoxAnswer::Yes, {"いいえ", "はい"}, QMessageBox::Question},
        {BoxKind::Question, "いいえ", BoxAnswer::No, {"いいえ", "はい"}, QMessageBox::Question},
    };
    const std::string caption = "連番名変換";
    const std::string text = "3 個のファイルの名前を変更しました。\nよろしいですか？";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        QtWindowSystem windowSystem;
        SeenBox seen;
        // Must come before MessageBox, which does not return until somebody has answered the box.
        AnswerNextBox(QString::fromUtf8(c.click), seen);
        EXPECT_EQ(windowSystem.MessageBox(caption, text, c.kind), c.answer);
        EXPECT_EQ(seen.title.toStdString(), caption);
        EXPECT_EQ(seen.text.toStdString(), text);
        QStringList expected = c.buttons;
        // QString sorts by code unit, so い (U+3044) comes before は (U+306F). Sorting here too
        // keeps the comparison right if a case is written in another order.
        expected.sort();
        EXPECT_EQ(seen.buttons, expected);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

// Esc and the close box answer neither はい nor いいえ: the box stays until the user
// clicks one. Boxes with OK alone close on Esc, as OK.
TEST(QtWindowSystem, AQuestionMustBeAnsweredByItsButtons) {
    struct Case {
        BoxKind kind;
        const char* click;  // after Esc and the close box; nullptr: none
        BoxAnswer answer;
    };
    const Case cases[] = {
        {BoxKind::Question, "はい", BoxAnswer::Yes},
        {BoxKind::Question, "いいえ", BoxAnswer::No},
        {BoxKind::Information, nullptr, BoxAnswer::Ok},
        {BoxKind::Warning, nullptr, BoxAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        QtWindowSystem windowSystem;
        bool openAfterEscape = false;
        bool openAfterCloseBox = false;
        // Starts as true, the opposite of what a Question must give, so the Question cases pass
        // only if the act really read the flag.
        bool offersCloseBox = true;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            offersCloseBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QTest::keyClick(box, Qt::Key_Escape);
            openAfterEscape = box->isVisible();
            // An OK box has ended at this point, so there is nothing left to close or click.
            // openAfterCloseBox keeps its false, which is what the check below expects of such a
            // box.
            if (!openAfterEscape) {
                return;
            }
            box->close();
            openAfterCloseBox = box->isVisible();
            for (QAbstractButton* button : box->buttons()) {
                if (c.click != nullptr && button->text() == QString::fromUtf8(c.click)) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(windowSystem.MessageBox("終了確認", "保存しますか？", c.kind), c.answer);
        const bool question = c.kind == BoxKind::Question;
        EXPECT_EQ(openAfterEscape, question);
        EXPECT_EQ(openAfterCloseBox, question);
        EXPECT_EQ(offersCloseBox, !question);
    }
}

// Three levels are nested here: RunModal's loop delivers the Return key, the key runs onOk, and
// onOk blocks in the message box until the queued act clicks はい. They unwind in reverse: the box
// answers, the command returns, and endOnOk lets the dialog end with kIdOk.
TEST(QtWindowSystem, RunsADialogUntilItEndsAndShowsItsStateDuringABox) {
    QtWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.endOnOk = true;
    SeenBox seen;
    // Starts as an answer that a Question does not give, so the Yes checked below can only have
    // come from the box.
    BoxAnswer answer = BoxAnswer::Ok;
    dialog.onOk = [&] {
        dialog.Model().SetText(res::kStatusLine, "処理中です");
        answer = windowSystem.MessageBox("確認", "続けますか？", BoxKind::Question);
    };
    // RunModal blocks, so the user's part is queued beforehand and runs once the event loop turns,
    // when there is an active binding to ask for.
    QTimer::singleShot(0, [&] {
        QtDialogBinding* window = windowSystem.ActiveBinding();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // Queued before the key press, because keyClick returns only when the command, and the box
        // inside it, are over.
        AnswerNextBox(QStringLiteral("はい"), seen, &windowSystem);
        QTest::keyClick(window->ControlWidget(res::kFolderEdit), Qt::Key_Return);
    });
    EXPECT_EQ(windowSystem.RunModal(dialog), kIdOk);
    EXPECT_EQ(answer, BoxAnswer::Yes);
    EXPECT_EQ(seen.statusLine, QStringLiteral("処理中です"));
    // Once the modal run is over, no dialog may be left as the active one.
    EXPECT_EQ(windowSystem.ActiveBinding(), nullptr);
}

TEST(QtWindowSystem, RepaintShowsChangesBeforeTheCommandReturns) {
    QtWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.endOnOk = true;
    // Both values are taken inside the command and compared after the run. An empty text or -1 at
    // the end means that the command was never reached.
    QString shownDuringCommand;
    int progressDuringCommand = -1;
    dialog.onOk = [&] {
        dialog.Model().SetText(res::kStatusLine, "変換中");
        dialog.Model().SetProgressRange(res::kProgress, 0, 10);
        dialog.Model().SetProgressPos(res::kProgress, 4);
        // The widgets are read straight after this call, with the command still running. A window
        // that caught up with its model only after the command returned would fail the test.
        windowSystem.RepaintNow();
        QtDialogBinding* window = windowSystem.ActiveBinding();
        shownDuringCommand = qobject_cast<QLabel*>(window->ControlWidget(res::kStatusLine))->text();
        // Reading the value as a Qt property spares the test from knowing the widget's class.
        progressDuringCommand = window->ControlWidget(res::kProgress)->property("value").toInt();
    };
    QTimer::singleShot(0, [&] {
        QTest::keyClick(windowSystem.ActiveBinding()->ControlWidget(res::kFolderEdit),
                        Qt::Key_Return);
    });
    EXPECT_EQ(windowSystem.RunModal(dialog), kIdOk);
    EXPECT_EQ(shownDuringCommand, QStringLiteral("変換中"));
    EXPECT_EQ(progressDuringCommand, 4);
}

// Keys and clicks made while a command runs are dropped, before and after its last
// repaint: replayed afterwards, an Enter or a click on the start button would start a
// second run the user did not mean.
TEST(QtWindowSystem, InputDuringACommandIsDroppedNotReplayed) {
    QtWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    int progressDuringCommand = -1;
    // The events are posted, not sent: they wait in Qt's queue as real input does while a command
    // keeps the event loop from turning. postEvent takes ownership of them, hence the new without
    // a delete.
    const auto pressKeyAndClick = [&] {
        QtDialogBinding* window = windowSystem.ActiveBinding();
        QCoreApplication::postEvent(
            window->ControlWidget(res::kFolderEdit),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QWidget* start = window->ControlWidget(res::kStartButton);
        const QPointF at = QRectF(start->rect()).center();
        // A mouse event's last button argument is the state after the event: the left button is
        // held after the press and none after the release.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                start,
                new QMouseEvent(type, at, start->mapToGlobal(at), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    };
    dialog.onOk = [&] {
        // Returning here also keeps a replayed Enter from posting another one, which would start
        // the command over and over.
        if (dialog.log.size() > 1) {
            return;  // a replayed Enter: the test fails on the log
        }
        dialog.Model().SetProgressRange(res::kProgress, 0, 10);
        pressKeyAndClick();
        // Assistive technology pressing the start button meanwhile is input too.
        QAccessible::queryAccessibleInterface(
            windowSystem.ActiveBinding()->ControlWidget(res::kStartButton))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        dialog.Model().SetProgressPos(res::kProgress, 6);
        // The first batch of input is in the queue when this repaint is made, so it must bring the
        // progress up to date without delivering that key or click to the dialog.
        windowSystem.RepaintNow();
        progressDuringCommand =
            windowSystem.ActiveBinding()->ControlWidget(res::kProgress)->property("value").toInt();
        pressKeyAndClick();  // after the last repaint
    };
    std::vector<std::string> logAfterCommand;
    QTimer::singleShot(0, [&] {
        QtDialogBinding* window = windowSystem.ActiveBinding();
        QTest::keyClick(window->ControlWidget(res::kFolderEdit), Qt::Key_Return);
        // Gives input left in the queue its chance to arrive before the log is copied; otherwise a
        // late replay could go unnoticed in logAfterCommand.
        QCoreApplication::processEvents();
        logAfterCommand = dialog.log;
        // The window takes input again once the command is over.
        QTest::mouseClick(window->ControlWidget(res::kStartButton), Qt::LeftButton);
        // Set before close(), so that the cancel it causes ends the modal run; RunModal then
        // returns kIdCancel.
        dialog.endOnCancel = true;
        window->close();
    });
    EXPECT_EQ(windowSystem.RunModal(dialog), kIdCancel);
    // A single OnOK shows that both batches and the assistive press were dropped.
    EXPECT_EQ(logAfterCommand, (std::vector<std::string>{"OnOK"}));
    // The one click in the log is the mouseClick made after the command.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"OnOK", "Click 1009", "OnCancel"}));
    EXPECT_EQ(progressDuringCommand, 6);
}

TEST(QtWindowSystem, TheFileDialogStartsInTheFolderAndReturnsTheChosenPathsBytes) {
    TempDir dir;
    const std::string chosen = dir.MakeFile("選択.txt");
    dir.MakeFile("README");
    QtWindowSystem windowSystem;
    QString title;
    QString directory;
    bool matchesNamesWithoutDot = false;
    // The blocking call is OpenFileDialog below. The act notes the dialog's state before it
    // selects a file, since selecting could change the folder shown.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        // "*.*" chooses every file, as on Windows, also one without an extension.
        const auto* files = dialog->findChild<QFileSystemModel*>();
        // Qt's own wildcard "*.*" needs a dot and would not match README, so this holds only if
        // the request's pattern was widened on its way to the dialog. A dialog without a file
        // system model leaves the flag false.
        matchesNamesWithoutDot =
            files != nullptr && QDir::match(files->nameFilters(), QStringLiteral("README"));
        dialog->selectFile(QString::fromStdString(chosen));
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs
        // the file dialog's own version through the cast.
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
    });
    const FileOpenRequest request{"変更元のフォルダの指定", "すべてのファイル(*.*)", "*.*",
                                  dir.Path()};
    // The path comes back as a std::string equal byte for byte to the one made above, Japanese
    // name included.
    EXPECT_EQ(windowSystem.OpenFileDialog(request), chosen);
    EXPECT_EQ(title, QStringLiteral("変更元のフォルダの指定"));
    EXPECT_EQ(directory.toStdString(), dir.Path());
    EXPECT_TRUE(matchesNamesWithoutDot);
}

// The same request is made before and after a viewer is set. Just one arrives, so the earlier one
// is dropped and not kept for a later viewer.
TEST(QtWindowSystem, HelpWithoutAViewerShowsNothingAndAViewerGetsTheRequest) {
    QtWindowSystem windowSystem;
    windowSystem.OpenHelp("/opt/morvane/MORVANE.HLP", 1);
    std::vector<std::pair<std::string, int>> requests;
    windowSystem.SetHelpViewer(
        [&](const std::string& file, int context) { requests.emplace_back(file, context); });
    windowSystem.OpenHelp("/opt/morvane/MORVANE.HLP", 1);
    EXPECT_EQ(requests,
              (std::vector<std::pair<std::string, int>>{{"/opt/morvane/MORVANE.HLP", 1}}));
}

}  // namespace
}  // namespace morvane::test
