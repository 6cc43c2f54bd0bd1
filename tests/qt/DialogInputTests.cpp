// The user's acts in the window reach the dialog, and the dialog's answers show: keys,
// clicks, double-clicks, typing, the up-down, drops and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "QtDialogBinding.h"
#include "UpDownWidget.h"
#include "qt/RecordingDialog.h"
#include "support/ScriptedWindowSystem.h"

namespace morvane::test {
namespace {

using Log = std::vector<std::string>;

// The dialog writes each call it gets into a log as text, and the tests compare that log whole, so
// an extra call fails as surely as a missing one. The window is synced before it is shown, so acts
// meet widgets that already hold the model's state.
class DialogInput : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.Initialize();
        window = std::make_unique<QtDialogBinding>(dialog);
        window->SyncNow();
        window->show();
    }

    // A control of another widget class is reported with its id and comes back as null, since a
    // function returning a value cannot use ASSERT.
    template <typename W>
    W* Widget(int id) const {
        W* widget = qobject_cast<W*>(window->ControlWidget(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    QListView* List() const { return Widget<QListView>(res::kCandidateList); }
    // Goes through the model, as the dialog would, and syncs at once so that the rows exist before
    // a test clicks on them.
    void FillList(std::vector<std::string> entries) {
        dialog.Model().ReplaceEntries(res::kCandidateList, std::move(entries));
        window->SyncNow();
    }
    // Typed the way an input method delivers text: one key event per character.
    static void TypeCharacters(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            // The character travels as the event's text, with no key code that would stand for it.
            // sendEvent returns only after the event is handled, so it can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

    // The dialog is given the window system and the window is given the dialog, so they are
    // declared in that order and destroyed in the reverse one.
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog{windowSystem};
    std::unique_ptr<QtDialogBinding> window;
};

TEST_F(DialogInput, EnterPressesAFocusedPushButtonAndIsOnOkElsewhere) {
    struct Case {
        int focus;
        Qt::Key key;
        Log expected;
    };
    // The numbers in the log are control ids. Only a focused push button takes Enter for itself;
    // the check box, though a button too, leaves it to OnOK. Escape cancels wherever the focus is,
    // even on a push button.
    const Case cases[] = {
        {res::kFolderEdit, Qt::Key_Return, {"OnOK"}},
        {res::kStartNumberEdit, Qt::Key_Enter, {"OnOK"}},  // multi-line style, still OnOK
        {res::kCandidateList, Qt::Key_Return, {"OnOK"}},
        {res::kRememberFolder, Qt::Key_Return, {"OnOK"}},
        {res::kBrowseButton, Qt::Key_Return, {"Click 1001"}},
        {res::kDrivesButton, Qt::Key_Enter, {"Click 1029"}},
        {res::kFolderEdit, Qt::Key_Escape, {"OnCancel"}},
        {res::kBrowseButton, Qt::Key_Escape, {"OnCancel"}},
    };
    FillList({"a.txt", "b.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus " << c.focus << " key " << c.key);
        // The log keeps growing, so it is emptied to leave only this case's calls for the
        // comparison.
        dialog.log.clear();
        QWidget* widget = window->ControlWidget(c.focus);
        widget->setFocus();
        QTest::keyClick(widget, c.key);
        EXPECT_EQ(dialog.log, c.expected);
        EXPECT_TRUE(window->isVisible()) << "the dialog did not end, so the window stays";
    }
}

TEST_F(DialogInput, TheWindowClosesWhenTheDialogEnds) {
    struct Case {
        bool endOnOk;
        bool endOnCancel;
        std::function<void(QtDialogBinding&)> act;
        int result;  // 0: still open
    };
    // Covers ending by Enter, by Escape and by the close box, and last a close that the dialog
    // does not answer by ending, where the window has to stay open.
    const Case cases[] = {
        {true, false,
         [](QtDialogBinding& w) {
             QTest::keyClick(w.ControlWidget(res::kFolderEdit), Qt::Key_Return);
         },
         kIdOk},
        {false, true,
         [](QtDialogBinding& w) {
             QTest::keyClick(w.ControlWidget(res::kFolderEdit), Qt::Key_Escape);
         },
         kIdCancel},
        {false, true, [](QtDialogBinding& w) { w.close(); }, kIdCancel},
        {false, false, [](QtDialogBinding& w) { w.close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Each case has a dialog of its own, as one that has ended would be no starting point for
        // the next.
        ScriptedWindowSystem ws;
        RecordingDialog ending(ws);
        ending.endOnOk = c.endOnOk;
        ending.endOnCancel = c.endOnCancel;
        ending.Initialize();
        QtDialogBinding w(ending);
        w.show();
        c.act(w);
        EXPECT_EQ(ending.IsOpen(), c.result == 0);
        EXPECT_EQ(w.isVisible(), c.result == 0);
        if (c.result != 0) {
            EXPECT_EQ(w.result(), c.result);
        }
    }
}

TEST_F(DialogInput, TheCloseBoxAsksTheDialog) {
    // close() returns false because the window turns the request down after passing it on as
    // OnCancel. Whether to end is the dialog's decision, and this one does not.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialog.log, Log{"OnCancel"});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DialogInput, DoubleClickOpensAnEntryButEnterInTheListDoesNot) {
    FillList({"a.txt", "b.txt", "c.txt"});
    QListView* list = List();
    ASSERT_EQ(list->model()->rowCount(), 3);
    // visualRect gives the row's place in the viewport's coordinates, so the clicks go to the
    // viewport. Keys go to the list itself.
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog.Model().CurSel(res::kCandidateList), 1) << "a click selects in the model";
    EXPECT_TRUE(dialog.log.empty());

    // The second row is selected at this point, and still Enter yields OnOK alone with no
    // DoubleClick entry.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.log, Log{"OnOK"});

    dialog.log.clear();
    const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
    // A double-click as the window system delivers it: a click, then the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    // The entry names the list's id and the row counted from 0, so the third row is 2. It must
    // appear once, and the single click before it must leave no entry.
    EXPECT_EQ(dialog.log, Log{"DoubleClick 1002 2"});
}

TEST_F(DialogInput, PushLikeRadiosShowTheModelsCheck) {
    const int modes[] = {res::kSerialMode, res::kExtensionMode, res::kUpperMode, res::kLowerMode};
    // Compares all four modes in both model and widget, so a mode that stays checked beside the
    // new one is caught too.
    const auto expectShown = [&](int checked) {
        for (const int id : modes) {
            SCOPED_TRACE(id);
            EXPECT_EQ(dialog.Model().Check(id), id == checked ? 1 : 0);
            EXPECT_EQ(Widget<QPushButton>(id)->isChecked(), id == checked);
        }
    };
    expectShown(res::kSerialMode);

    QTest::mouseClick(Widget<QPushButton>(res::kExtensionMode), Qt::LeftButton);
    EXPECT_EQ(dialog.log, Log{"Click 1030"});
    expectShown(res::kExtensionMode);

    // A second click leaves an automatic radio checked, though Qt's button would toggle.
    QTest::mouseClick(Widget<QPushButton>(res::kExtensionMode), Qt::LeftButton);
    expectShown(res::kExtensionMode);

    // Both checks are changed by hand so that exactly one mode is checked in the model, as
    // expectShown demands.
    dialog.Model().SetCheck(res::kExtensionMode, 0);
    dialog.Model().SetCheck(res::kLowerMode, 1);
    // No SyncNow here: the window has to notice the model's change by itself once events are
    // processed.
    QCoreApplication::processEvents();
    expectShown(res::kLowerMode);

    dialog.Model().Enable(res::kUpperMode, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Widget<QPushButton>(res::kUpperMode)->isEnabled());
    QTest::mouseClick(Widget<QPushButton>(res::kUpperMode), Qt::LeftButton);
    expectShown(res::kLowerMode);
}

TEST_F(DialogInput, TypingGoesThroughTheModelWhichMayRefuseIt) {
    struct Case {
        int id;
        QString typed;
        std::string expected;  // the model's text afterwards, which the edit shows
    };
    dialog.Model().SetLimit(res::kNewExtensionEdit, 3);
    dialog.Model().SetLimit(res::kNewNameEdit, 5);
    // The text is typed after what the field already holds, so 2 after 1 gives 12. With the limit
    // of 5, the first two characters of 写真機 use 4 and the third would make 6, so it is refused.
    // The half-width name stops after five characters, its voicing mark counting as one. 写x uses
    // exactly 3 and fits.
    const Case cases[] = {
        {res::kFolderEdit, QStringLiteral("/tmp"), "/tmp"},
        {res::kNewNameEdit, QStringLiteral("写真"), "写真"},
        {res::kDigitsEdit, QStringLiteral("2"), "12"},
        {res::kDigitsEdit, QStringLiteral("x"), "1"},  // digits only
        {res::kStartNumberEdit, QStringLiteral("7a"), "7"},
        {res::kNewExtensionEdit, QStringLiteral("jpeg"), "jpe"},  // input limit
        // Limits count as the legacy code page: a kana two, a half-width kana one.
        {res::kNewNameEdit, QStringLiteral("写真機"), "写真"},
        {res::kNewNameEdit, QStringLiteral("ｶﾒﾗﾃﾞｽ"), "ｶﾒﾗﾃﾞ"},
        {res::kNewExtensionEdit, QStringLiteral("写x"), "写x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto* edit = Widget<QLineEdit>(c.id);
        const std::string before = dialog.Model().Text(c.id);
        edit->setFocus();
        edit->end(false);
        TypeCharacters(edit, c.typed);
        EXPECT_EQ(dialog.Model().Text(c.id), c.expected);
        EXPECT_EQ(edit->text().toStdString(), c.expected);
        // Puts the old text back, as several cases use the same field and each counts on its
        // starting text.
        dialog.Model().SetText(c.id, before);
        window->SyncNow();
    }
}

TEST_F(DialogInput, TypingKeepsTheBytesOfANameThatIsNotUtf8) {
    const std::string folder = "/tmp/\xff\xfe-x";
    dialog.Model().SetText(res::kFolderEdit, folder);
    window->SyncNow();
    auto* edit = Widget<QLineEdit>(res::kFolderEdit);
    // The two bytes 0xFF and 0xFE are not valid UTF-8, so the edit shows a replacement character
    // for each.
    EXPECT_EQ(edit->text(), QStringLiteral("/tmp/\uFFFD\uFFFD-x"));

    edit->setFocus();
    edit->end(false);
    TypeCharacters(edit, QStringLiteral("y"));
    // The model still has the raw bytes with y added. Had the edit's text been copied back, they
    // would have become the encoded replacement characters and the path would name another file.
    EXPECT_EQ(dialog.Model().Text(res::kFolderEdit), folder + "y");

    edit->home(false);
    // Deletes at the front, which moves the raw bytes by one place; they must still be the same,
    // as substr(1) shows.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(dialog.Model().Text(res::kFolderEdit), folder.substr(1) + "y");
}

TEST_F(DialogInput, UpDownArrowsAndArrowKeysStepTheBuddy) {
    auto* upDown = Widget<UpDownWidget>(res::kDigitsUpDown);
    auto* digits = Widget<QLineEdit>(res::kDigitsEdit);
    ASSERT_EQ(digits->text(), QStringLiteral("1"));

    // The value goes from 1 to 2 by the button, to 4 by two Up keys in the field, and back to 3 by
    // the other button.
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Model().Text(res::kDigitsEdit), "2");
    EXPECT_EQ(digits->text(), QStringLiteral("2"));

    digits->setFocus();
    QTest::keyClick(digits, Qt::Key_Up);
    QTest::keyClick(digits, Qt::Key_Up);
    EXPECT_EQ(digits->text(), QStringLiteral("4"));
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Model().Text(res::kDigitsEdit), "3");

    // Arrow keys in another edit do not step it.
    auto* start = Widget<QLineEdit>(res::kStartNumberEdit);
    QTest::keyClick(start, Qt::Key_Up);
    EXPECT_EQ(dialog.Model().Text(res::kDigitsEdit), "3");
}

TEST_F(DialogInput, ADroppedFileArrivesAsItsRawBytes) {
    QMimeData data;
    // The escapes %FF%FE stand for bytes that are no UTF-8 and %20 for a space. Two files are
    // dropped, but the log must show only the first.
    data.setUrls({QUrl::fromEncoded("file:///tmp/drop/%FF%FEname%20a.txt"),
                  QUrl::fromEncoded("file:///tmp/drop/second.txt")});
    const QPoint at = window->ControlWidget(res::kFolderEdit)->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent to the window and not to the edit under the position, since the window
    // takes drops for the whole dialog.
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(dialog.log, Log{"Drop /tmp/drop/\xff\xfename a.txt"});
}

}  // namespace
}  // namespace morvane::test
