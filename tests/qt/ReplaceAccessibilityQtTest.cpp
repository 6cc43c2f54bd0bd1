// The find-and-replace dialog as a screen reader and a keyboard-only user meet it: its
// controls named after their labels with their roles and states, the table a table of
// cells under column headers, the summary and the message under the fields read out when
// they change, acts through the accessibility interface that reach the model as typing
// and clicking do, and the whole dialog walked with Ctrl+H, Tab and Escape.
#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "CRenameDlg.h"
#include "CReplaceDlg.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "ResourceIds.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;

// What reaches assistive technology: offscreen Qt has no bridge, so the test stands in
// for one and keeps the name and value changes it is told of.
struct Announced {
    QObject* object;
    QAccessible::Event type;
};
std::vector<Announced>& AnnouncedEvents() {
    static std::vector<Announced> events;
    return events;
}
void Record(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::ValueChanged) {
        AnnouncedEvents().push_back({event->object(), event->type()});
    }
}

// The dialog over a real folder holding IMG_1.txt, IMG_2.txt and memo.txt, listed in
// that order as the main window lists them.
class ReplaceAccessible : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"IMG_1.txt", "IMG_2.txt", "memo.txt"}) {
            work.MakeFile(name);
        }
        Result<std::unique_ptr<IFolder>> opened = fileSystem.OpenFolder(work.Path());
        ASSERT_TRUE(opened);
        folder = *std::move(opened);
        ASSERT_NE(folder, nullptr);
        dlg = std::make_unique<CReplaceDlg>(
            windowSystem, std::vector<std::string>{"IMG_1.txt", "IMG_2.txt", "memo.txt"},
            std::vector<bool>{true, true, true}, *folder, fileSystem.Paths());
        dlg->Initialize();
        window = std::make_unique<QtDialogBinding>(*dlg);
        window->show();
        Plan();
    }

    // The window goes idle until the plan is whole, and shows it.
    void Plan() {
        windowSystem.ElapseTimers(*dlg);
        ASSERT_FALSE(dlg->Planning());
        window->SyncNow();
    }

    const DialogModel& Model() const { return dlg->Model(); }
    QAccessibleInterface* Accessible(int id) const {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(window->ControlWidget(id));
        EXPECT_NE(iface, nullptr) << id;
        return iface;
    }
    QString Name(int id) const { return Accessible(id)->text(QAccessible::Name); }
    bool Unavailable(int id) const { return Accessible(id)->state().disabled; }

    // Press, as a screen reader asks for it; Qt shows the button down for a moment, then
    // clicks it.
    void Press(int id) {
        QAccessibleActionInterface* actions = Accessible(id)->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        auto* button = qobject_cast<QAbstractButton*>(window->ControlWidget(id));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isDown(); }));
        QApplication::processEvents();
    }
    void SetValue(int id, const QString& text) {
        Accessible(id)->setText(QAccessible::Value, text);
        Plan();
    }

    TempDir work;
    TestFileSystem fileSystem;
    std::unique_ptr<IFolder> folder;
    ScriptedWindowSystem windowSystem;
    std::unique_ptr<CReplaceDlg> dlg;
    std::unique_ptr<QtDialogBinding> window;
};

TEST_F(ReplaceAccessible, ControlsAreNamedAfterTheirLabelsWithTheirRolesAndStates) {
    struct Row {
        int id;
        const char* name;
        QAccessible::Role role;
    };
    const Row rows[] = {
        {kReplaceFindEdit, "検索する文字列", QAccessible::EditableText},
        {kReplaceWithEdit, "置換後の文字列", QAccessible::EditableText},
        {kReplaceRegex, "正規表現", QAccessible::CheckBox},
        {kReplaceIgnoreCase, "大文字と小文字を区別しない", QAccessible::CheckBox},
        {kReplaceExtension, "拡張子も対象にする", QAccessible::CheckBox},
        {kReplaceCompose, "濁点・半濁点を結合する", QAccessible::CheckBox},
        {kReplaceAsciiHalfWidth, "全角英数字を半角にする", QAccessible::CheckBox},
        {kReplaceKanaFullWidth, "半角カナを全角にする", QAccessible::CheckBox},
        {kReplaceSpaceHalfWidth, "全角スペースを半角にする", QAccessible::CheckBox},
        {kReplaceList, "置換後の名前の一覧", QAccessible::Table},
        {kReplaceRun, "実行", QAccessible::Button},
        {kIdCancel, "閉じる", QAccessible::Button},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* iface = Accessible(row.id);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(iface->role(), row.role);
        if (row.role == QAccessible::CheckBox) {
            EXPECT_TRUE(iface->state().checkable);
            EXPECT_FALSE(iface->state().checked);
        }
    }
    // The statics that label the edits say the same, and are their labels.
    for (const auto& [edit, labelRow] : {std::pair{kReplaceFindEdit, 0}, {kReplaceWithEdit, 2}}) {
        SCOPED_TRACE(edit);
        auto* label = qobject_cast<QLabel*>(window->RowWidget(labelRow));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Name(edit));
        bool found = false;
        for (const auto& [other, relation] : Accessible(edit)->relations(QAccessible::Label)) {
            found = found || other->object() == label;
        }
        EXPECT_TRUE(found);
    }

    // "実行" is unavailable while the plan renames nothing, shows a collision or an invalid
    // pattern; a check box reads checked when the model checks it.
    struct Step {
        const char* what;
        const char* find;
        const char* with;
        int click;  // a check box clicked after the text, 0 for none
        bool runAvailable;
    };
    const Step steps[] = {
        {"nothing searched yet", "", "", 0, false},
        {"a search that renames two files", "IMG_", "", 0, true},
        {"both become one name", "IMG_\\d", "P", kReplaceRegex, false},
        {"a pattern that does not compile", "IMG_(", "P", 0, false},
        {"the pattern mended", "IMG_(\\d)", "P$1", 0, true},
        {"a name that is taken", "IMG_1", "memo", 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dlg->TypeText(kReplaceFindEdit, step.find);
        dlg->TypeText(kReplaceWithEdit, step.with);
        if (step.click != 0) {
            dlg->ClickButton(step.click);
        }
        Plan();
        EXPECT_EQ(Unavailable(kReplaceRun), !step.runAvailable);
        EXPECT_EQ(Unavailable(kReplaceRun), !Model().IsEnabled(kReplaceRun));
        EXPECT_EQ(bool(Accessible(kReplaceRegex)->state().checked),
                  Model().Check(kReplaceRegex) == 1);
    }
    EXPECT_TRUE(Accessible(kReplaceRegex)->state().checked);
}

// Rows of cells under the column headers, as the preview's table is: the current name,
// the new name and what the run does with the entry.
TEST_F(ReplaceAccessible, TheTableIsReadAsRowsOfCellsUnderTheirHeaders) {
    dlg->TypeText(kReplaceFindEdit, "IMG_");
    dlg->TypeText(kReplaceWithEdit, "写真");
    Plan();
    QAccessibleInterface* table = Accessible(kReplaceList);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->rowCount(), 3);
    ASSERT_EQ(cells->columnCount(), 3);
    const QString headers[] = {QStringLiteral("現在の名前"), QStringLiteral("変更後の名前"),
                               QStringLiteral("結果")};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(cells->columnDescription(column), headers[column]);
        QAccessibleTableCellInterface* cell = cells->cellAt(0, column)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        const auto header = cell->columnHeaderCells();
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header[0]->text(QAccessible::Name), headers[column]);
    }
    const QString expected[3][3] = {
        {"IMG_1.txt", "写真1.txt", "変更"},
        {"IMG_2.txt", "写真2.txt", "変更"},
        {"memo.txt", "memo.txt", "変更なし"},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(row * 10 + column);
            EXPECT_EQ(cells->cellAt(row, column)->text(QAccessible::Name), expected[row][column]);
        }
    }
}

// The summary and the message under the fields are statics whose text is their name: a
// screen reader is told when they change, and reads the new text.
TEST_F(ReplaceAccessible, TheSummaryAndThePatternMessageAreAnnouncedWhenTheyChange) {
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(bridge, nullptr);
    bridge->setActive(true);
    QAccessible::installUpdateHandler(Record);
    AnnouncedEvents().clear();
    const auto announced = [&](int id) {
        QWidget* widget = window->ControlWidget(id);
        return std::any_of(AnnouncedEvents().begin(), AnnouncedEvents().end(),
                           [&](const Announced& event) { return event.object == widget; });
    };

    const QString before = Name(kReplaceSummary);
    dlg->TypeText(kReplaceFindEdit, "IMG_");
    Plan();
    const QString summary = Name(kReplaceSummary);
    EXPECT_NE(summary, before);
    EXPECT_EQ(summary.toStdString(), Model().Text(kReplaceSummary));
    EXPECT_TRUE(announced(kReplaceSummary));
    EXPECT_EQ(Name(kReplacePatternError), QString());

    AnnouncedEvents().clear();
    dlg->ClickButton(kReplaceRegex);
    dlg->TypeText(kReplaceFindEdit, "IMG_(");
    Plan();
    const QString message = Name(kReplacePatternError);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(message.toStdString(), Model().Text(kReplacePatternError));
    EXPECT_TRUE(announced(kReplacePatternError));

    AnnouncedEvents().clear();
    dlg->TypeText(kReplaceFindEdit, "IMG_");
    Plan();
    EXPECT_EQ(Name(kReplacePatternError), QString());
    EXPECT_TRUE(announced(kReplacePatternError));

    QAccessible::installUpdateHandler(nullptr);
    bridge->setActive(false);
}

// Setting an edit's text, pressing a check box and pressing "実行" through the
// accessibility interface do what typing and clicking do.
TEST_F(ReplaceAccessible, ActsReachTheModelAsTypingAndClickingDo) {
    SetValue(kReplaceFindEdit, QStringLiteral("IMG_"));
    EXPECT_EQ(Model().Text(kReplaceFindEdit), "IMG_");
    QAccessibleEditableTextInterface* typing =
        Accessible(kReplaceWithEdit)->editableTextInterface();
    ASSERT_NE(typing, nullptr);
    typing->insertText(0, QStringLiteral("P"));
    Plan();
    EXPECT_EQ(Model().Text(kReplaceWithEdit), "P");
    EXPECT_EQ(Accessible(kReplaceList)->tableInterface()->cellAt(0, 1)->text(QAccessible::Name),
              QStringLiteral("P1.txt"));

    Press(kReplaceExtension);
    EXPECT_EQ(Model().Check(kReplaceExtension), 1);
    EXPECT_TRUE(Accessible(kReplaceExtension)->state().checked);
    Press(kReplaceExtension);
    EXPECT_EQ(Model().Check(kReplaceExtension), 0);
    EXPECT_FALSE(Accessible(kReplaceExtension)->state().checked);
    Plan();

    ASSERT_FALSE(Unavailable(kReplaceRun));
    Press(kReplaceRun);
    EXPECT_FALSE(dlg->IsOpen());
    EXPECT_EQ(dlg->EndCode(), CReplaceDlg::kRun);
}

// Enter in a field, on a check box or in the table leaves the dialog open with what the
// user typed: the dialog has no OK button, and closing it would drop the search unseen.
// Enter on "実行" runs.
TEST_F(ReplaceAccessible, EnterKeepsTheDialogOpen) {
    dlg->TypeText(kReplaceFindEdit, "IMG_");
    Plan();
    for (const int id : {kReplaceFindEdit, kReplaceWithEdit, kReplaceRegex, kReplaceList}) {
        SCOPED_TRACE(id);
        QWidget* widget = window->ControlWidget(id);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(dlg->IsOpen());
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(Model().Text(kReplaceFindEdit), "IMG_");
    EXPECT_EQ(work.Names(), (std::vector<std::string>{"IMG_1.txt", "IMG_2.txt", "memo.txt"}));
    // Enter on a button clicks it.
    QWidget* run = window->ControlWidget(kReplaceRun);
    run->setFocus();
    QTest::keyClick(run, Qt::Key_Return);
    EXPECT_FALSE(dlg->IsOpen());
    EXPECT_EQ(dlg->EndCode(), CReplaceDlg::kRun);
}

// The keyboard alone, from the main window: Ctrl+H on the list opens the dialog in
// "検索する文字列", Tab walks every control in the order they stand, and Escape closes
// it with the focus back on the list.
TEST(ReplaceKeyboard, CtrlHTabAndEscapeWalkTheDialog) {
    TempDir work;
    TempDir state;
    work.MakeFile("IMG_1.txt");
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
    ASSERT_EQ(dialog.Model().Count(kCandidateList), 2);
    QWidget* list = window.ControlWidget(kCandidateList);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();

    int firstFocus = 0;
    std::vector<int> walked;
    bool closedByEscape = false;
    QTimer::singleShot(0, [&] {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            QtDialogBinding* replace = windowSystem.ActiveBinding();
            if (replace == nullptr || replace == &window || !replace->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            // Offscreen Qt has no window manager to activate the new window.
            replace->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(replace));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 1000));
            firstFocus = replace->ControlIdOf(QApplication::focusWidget());
            // Typed so that "実行" is available and Tab stops on it.
            QTest::keyClicks(QApplication::focusWidget(), "IMG_");
            QWidget* run = replace->ControlWidget(kReplaceRun);
            EXPECT_TRUE(QTest::qWaitFor([&] { return run->isEnabled(); }, 5000));
            for (int i = 0; i < 20; ++i) {
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                QTest::keyClick(focused, Qt::Key_Tab);
                const int id = replace->ControlIdOf(QApplication::focusWidget());
                if (id == kReplaceFindEdit) {
                    break;
                }
                walked.push_back(id);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closedByEscape = !replace->isVisible();
        });
        poll->start();
    });
    QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(firstFocus, kReplaceFindEdit);
    EXPECT_EQ(walked, (std::vector<int>{kReplaceWithEdit, kReplaceRegex, kReplaceIgnoreCase,
                                        kReplaceExtension, kReplaceCompose, kReplaceAsciiHalfWidth,
                                        kReplaceKanaFullWidth, kReplaceSpaceHalfWidth, kReplaceList,
                                        kReplaceRun, kIdCancel}));
    EXPECT_TRUE(closedByEscape);
    // The window manager gives the main window back its activation; the focus is where
    // the user left it.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, 1000))
        << window.ControlIdOf(QApplication::focusWidget());
    EXPECT_EQ(dialog.Model().Focus(), kCandidateList);
    EXPECT_EQ(work.Names(), (std::vector<std::string>{"IMG_1.txt", "memo.txt"}));
}

}  // namespace
}  // namespace morvane::test
