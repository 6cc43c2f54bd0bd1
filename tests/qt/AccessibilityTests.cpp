// The window through the accessibility interface, as a screen reader sees and drives it:
// names taken from the labels, radio buttons for the modes, and acts that reach the
// dialog model by the user's own path, with the widgets showing what the model holds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "CFilePropertyDlg.h"
#include "CPreviewDlg.h"
#include "CRenameDlg.h"
#include "CVersionDlg.h"
#include "MessageBoxWindow.h"
#include "QtDialogBinding.h"
#include "QtHelpViewer.h"
#include "QtWindowSystem.h"
#include "UpDownWidget.h"
#include "qt/RecordingDialog.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;
using Entries = std::vector<std::string>;

// Qt keeps the interface it hands out, so callers never delete it. A control with no interface is
// recorded as a failure but still returned as null. EXPECT_NE does not end the calling test, so
// callers that go on to use the pointer guard it themselves with ASSERT_NE.
QAccessibleInterface* Accessible(const QtDialogBinding& window, int id) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.ControlWidget(id));
    EXPECT_NE(iface, nullptr) << id;
    return iface;
}

// Four checks run on one freshly initialised dialog: name and role of each control, the up-down's
// arrows, the relations from fields to their labels, and the check states of the modes.
TEST(Accessibility, ControlsAreNamedAfterTheirLabelsAndHaveTheirRoles) {
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    struct Row {
        int id;
        const char* name;
        QAccessible::Role role;
    };
    // The digits field and its up-down carry the same name and are told apart by role: the field
    // is the spin box, the up-down a plain client area.
    const Row rows[] = {
        {kNewNameEdit, "変更後のファイル名", QAccessible::EditableText},
        {kExtensionEdit, "変更するファイルの拡張子", QAccessible::EditableText},
        {kDigitsEdit, "連番のケタ数", QAccessible::SpinBox},
        {kStartNumberEdit, "連番の開始番号", QAccessible::EditableText},
        {kNewExtensionEdit, "拡張子変換後の拡張子名", QAccessible::EditableText},
        {kFolderEdit, "名前を変更するファイルのフォルダ", QAccessible::EditableText},
        {kCandidateList, "変換候補のファイル", QAccessible::List},
        {kProgress, "進行状況", QAccessible::ProgressBar},
        {kDigitsUpDown, "連番のケタ数", QAccessible::Client},
        {kSerialMode, "連番名変換", QAccessible::RadioButton},
        {kExtensionMode, "拡張子変換", QAccessible::RadioButton},
        {kUpperMode, "大文字変換", QAccessible::RadioButton},
        {kLowerMode, "小文字変換", QAccessible::RadioButton},
        {kRememberFolder, "入力したファイルのフォルダを次回も使う", QAccessible::CheckBox},
        {kStartButton, "名前変更開始", QAccessible::Button},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QAccessibleInterface* iface = Accessible(window, row.id);
        // A fatal check, since the next lines call through the pointer.
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(iface->role(), row.role);
    }
    // The up-down's arrows say what they do, and Press on them steps the digits field.
    auto* upDown = qobject_cast<UpDownWidget*>(window.ControlWidget(kDigitsUpDown));
    // The cast gives null if the control is some other widget class, and the arrows below are
    // reached through it.
    ASSERT_NE(upDown, nullptr);
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(upDown->UpButton());
    EXPECT_EQ(up->text(QAccessible::Name), QStringLiteral("増やす"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(upDown->DownButton())->text(QAccessible::Name),
              QStringLiteral("減らす"));
    // The field starts at 1, so one press upwards has to give 2.
    up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt shows a tool button pressed for a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Model().Text(kDigitsEdit) == "2"; }));
    // The wait above ends on the model's text, and the widget is read with no further wait, so it
    // must already show the same number by then.
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.ControlWidget(kDigitsEdit))->text(), "2");

    // Statics that label a control say so.
    const std::pair<int, int> labelled[] = {
        {kNewNameEdit, kNewNameLabel},
        {kExtensionEdit, kExtensionLabel},
        {kDigitsEdit, kDigitsLabel},
        {kStartNumberEdit, kStartNumberLabel},
        {kNewExtensionEdit, kNewExtensionLabel},
    };
    for (const auto& [control, label] : labelled) {
        SCOPED_TRACE(control);
        bool found = false;
        for (const auto& [other, relation] :
             Accessible(window, control)->relations(QAccessible::Label)) {
            // The match is on the widget itself, not on its words, so another label with the same
            // text would not pass.
            found = found || other->object() == window.ControlWidget(label);
        }
        EXPECT_TRUE(found);
    }
    // The modes are one group of radio buttons with the model's check.
    for (const int id : {kSerialMode, kExtensionMode, kUpperMode, kLowerMode}) {
        const QAccessible::State state = Accessible(window, id)->state();
        EXPECT_TRUE(state.checkable) << id;
        // Only the serial mode is checked after Initialize. The flags of State are single bits, so
        // the cast gives a bool to compare with the one on the right.
        EXPECT_EQ(bool(state.checked), id == kSerialMode) << id;
    }
}

// The main window on a real folder: work holds a.txt, b.log and the folder sub with
// c.txt.
class AccessibleActs : public ::testing::Test {
  protected:
    // The folder is filled and the program path set before the dialog is made, and the dialog is
    // initialised before the binding wraps it. The program has a temporary folder of its own, so
    // nothing there can turn up in the entries and counts expected for work.
    void SetUp() override {
        system.programPath = program / "morvane";
        work.MakeFile("a.txt");
        work.MakeFile("b.log");
        work.MakeFile("sub/c.txt");
        dlg = std::make_unique<CRenameDlg>(windowSystem, fileSystem, system);
        dlg->Initialize();
        window = std::make_unique<QtDialogBinding>(*dlg);
        window->show();
    }

    const DialogModel& Model() const { return dlg->Model(); }
    // The qualifier is needed: inside the class the member's name hides the free function, and an
    // unqualified call with two arguments would not compile.
    QAccessibleInterface* Accessible(int id) const { return test::Accessible(*window, id); }
    // The list is searched anew at each call, because its entries change with the folder and the
    // extension. The steps therefore call this when they run instead of keeping an entry from an
    // earlier step. The first entry with the exact text wins; with none, a failure is recorded and
    // null returned, which Act turns into a fatal failure.
    QAccessibleInterface* Entry(const std::string& text) const {
        QAccessibleInterface* list = Accessible(kCandidateList);
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name).toStdString() == text) {
                return list->child(i);
            }
        }
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }
    // This returns nothing because ASSERT macros can only be used in a void function. They leave
    // Act alone, not the step or the test that called it.
    static void Act(QAccessibleInterface* iface, const QString& action) {
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        // doAction reports no result, so an action the control does not offer could go by
        // unnoticed. Its name is looked up first.
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(action))
            << action.toStdString();
        iface->actionInterface()->doAction(action);
    }

    // Acts are queued, as Qt's own widgets queue theirs: a press shows the button down for
    // a moment, then clicks it.
    void SettleActs() const {
        // The button that was pressed is not known here, so the wait covers every button of the
        // window. It fails the test if one is still down when the time is up.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto buttons = window->findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(),
                                [](const QAbstractButton* b) { return b->isDown(); });
        }));
        // Steps on text fields and list entries hold no button down, so the wait above can end at
        // once. This call then runs what is still queued before the step's results are read.
        QApplication::processEvents();
    }

    // The widgets show what the model holds: each edit's text, each button's check,
    // the list's entries.
    void ExpectWidgetsShowTheModel() const {
        for (const int id : {kFolderEdit, kExtensionEdit, kNewNameEdit, kNewExtensionEdit}) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(window->ControlWidget(id))->text().toStdString(),
                      Model().Text(id))
                << id;
        }
        // A check in the model is a number, where 1 is checked. It is compared both with the
        // widget and with the state reported to a screen reader, since the two are read by
        // separate ways.
        for (const int id :
             {kSerialMode, kExtensionMode, kUpperMode, kLowerMode, kRememberFolder}) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(window->ControlWidget(id))->isChecked(),
                      Model().Check(id) == 1)
                << id;
            EXPECT_EQ(bool(Accessible(id)->state().checked), Model().Check(id) == 1) << id;
        }
        const auto* list = qobject_cast<QListView*>(window->ControlWidget(kCandidateList));
        // Only the numbers of entries are compared here; the steps compare the texts themselves
        // through the model.
        ASSERT_EQ(list->model()->rowCount(), Model().Count(kCandidateList));
        EXPECT_EQ(Accessible(kCandidateList)->childCount(), Model().Count(kCandidateList));
    }

    // The order of these members matters, because they are destroyed from the last to the first:
    // the window goes before the dialog it is bound to, and the dialog before the systems it was
    // built with. The temporary folders go last.
    TempDir work;
    TempDir program;
    TestFileSystem fileSystem;
    TestSystem system;
    ScriptedWindowSystem windowSystem;
    std::unique_ptr<CRenameDlg> dlg;
    std::unique_ptr<QtDialogBinding> window;
};

// The steps form one session: each starts from the folder, mode and filter the one before it left,
// so moving or removing a step changes what the later ones must expect.
TEST_F(AccessibleActs, ReachTheModelAsTypingAndClickingDo) {
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    struct Step {
        const char* act;
        // Acting and checking are separate functions so that the loop can let the queued work
        // finish between them.
        std::function<void()> run;
        std::function<void()> expect;
    };
    const Step steps[] = {
        {"set the folder field's text",
         [&] {
             Accessible(kFolderEdit)
                 ->setText(QAccessible::Value, QString::fromStdString(work.Path()));
         },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), work.Path());
             EXPECT_EQ(Model().Entries(kCandidateList),
                       (Entries{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub", "a.txt", "b.log"}));
             // The list has four entries, yet the count is 3: sub, a.txt and b.log count, the back
             // entry does not.
             EXPECT_EQ(Model().Text(kCountLabel), "3 個");
         }},
        {"Toggle on the extension mode", [&] { Act(Accessible(kExtensionMode), toggle); },
         [&] {
             // Checking one mode clears the other, and the fields follow: the new extension can be
             // typed, the new name cannot. The later step that tries to set a disabled field
             // relies on the new name staying disabled here.
             EXPECT_EQ(Model().Check(kExtensionMode), 1);
             EXPECT_EQ(Model().Check(kSerialMode), 0);
             EXPECT_TRUE(Model().IsEnabled(kNewExtensionEdit));
             EXPECT_FALSE(Model().IsEnabled(kNewNameEdit));
         }},
        {"Toggle again leaves an automatic radio button checked",
         [&] { Act(Accessible(kExtensionMode), toggle); },
         [&] { EXPECT_EQ(Model().Check(kExtensionMode), 1); }},
        {"set a disabled field's text is refused",
         [&] { Accessible(kNewNameEdit)->setText(QAccessible::Value, QStringLiteral("写真")); },
         [&] { EXPECT_EQ(Model().Text(kNewNameEdit), ""); }},
        {"Press on the serial mode", [&] { Act(Accessible(kSerialMode), press); },
         [&] {
             EXPECT_EQ(Model().Check(kSerialMode), 1);
             EXPECT_EQ(Model().Check(kExtensionMode), 0);
             EXPECT_FALSE(Model().IsEnabled(kNewExtensionEdit));
             EXPECT_TRUE(Model().IsEnabled(kNewNameEdit));
         }},
        {"Toggle on the check box", [&] { Act(Accessible(kRememberFolder), toggle); },
         [&] { EXPECT_EQ(Model().Check(kRememberFolder), 1); }},
        {"Press on the check box", [&] { Act(Accessible(kRememberFolder), press); },
         [&] { EXPECT_EQ(Model().Check(kRememberFolder), 0); }},
        {"Toggle on an entry selects it", [&] { Act(Entry("a.txt"), toggle); },
         [&] {
             // Indexes start at 0 with the back entry, then comes sub at 1, so a.txt is at 2.
             EXPECT_EQ(Model().CurSel(kCandidateList), 2);
             EXPECT_TRUE(Entry("a.txt")->state().selected);
         }},
        {"Activate on a folder entry opens it",
         [&] { Act(Entry("<<ﾌｫﾙﾀﾞ>> sub"), QStringLiteral("Activate")); },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), work / "sub");
             // The entries are now those of sub, with the way back still first.
             EXPECT_EQ(Model().Entries(kCandidateList), (Entries{"< ← 戻る >", "c.txt"}));
         }},
        {"set the extension field's text",
         [&] { Accessible(kExtensionEdit)->setText(QAccessible::Value, QStringLiteral("log")); },
         [&] {
             EXPECT_EQ(Model().Text(kExtensionEdit), "log");
             // sub holds only c.txt, so the filter log leaves no file. The back entry is gone from
             // the list as well.
             EXPECT_EQ(Model().Entries(kCandidateList), Entries{});
         }},
        {"Activate on the back entry goes up",
         [&] {
             // With the filter set the list has no back entry to activate, so the filter is
             // cleared first. Nothing is settled between the two lines: the list has to be
             // refilled by the time setText returns, or Entry would find nothing.
             Accessible(kExtensionEdit)->setText(QAccessible::Value, QString());
             Act(Entry("< ← 戻る >"), QStringLiteral("Activate"));
         },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), work.Path());
             EXPECT_EQ(Model().Text(kExtensionEdit), "");
         }},
        {"Activate on a file entry takes its extension",
         [&] { Act(Entry("b.log"), QStringLiteral("Activate")); },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), work.Path());
             EXPECT_EQ(Model().Text(kExtensionEdit), "log");
             // The extension taken from b.log filters the list at once: a.txt, sub and the back
             // entry drop out.
             EXPECT_EQ(Model().Entries(kCandidateList), (Entries{"b.log"}));
         }},
        {"Press on the drives button", [&] { Act(Accessible(kDrivesButton), press); },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), "");
             EXPECT_EQ(Model().Text(kCountLabel), "0 個");
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.act);
        // The order is fixed: act, let queued work finish, check the step's own result, then check
        // that the widgets agree with the model. The last check follows every step, so a widget
        // left behind is reported under the step that caused it.
        step.run();
        SettleActs();
        step.expect();
        ExpectWidgetsShowTheModel();
    }
    // None of the steps, the refused one included, may have opened a message box.
    EXPECT_TRUE(windowSystem.Boxes().empty());
}

// The count and the status line are read out by their names, which follow the model.
// (The binding also raises NameChanged for them; offscreen Qt has no accessibility
// bridge to deliver it, so only the names are checked here.)
TEST_F(AccessibleActs, TheCountAndTheStatusLineReadAsTheyChange) {
    // The interface is asked again at each call, so every comparison sees the name as it is at
    // that moment.
    const auto name = [&](int id) { return Accessible(id)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(name(kCountLabel), "0 個");
    EXPECT_EQ(name(kStatusLine), "各項目をすべて設定してください");
    Accessible(kFolderEdit)->setText(QAccessible::Value, QString::fromStdString(work.Path()));
    // No events are processed after setText, so the name must have changed by the time the call
    // returns. The three are sub, a.txt and b.log.
    EXPECT_EQ(name(kCountLabel), "3 個");
    EXPECT_EQ(name(kCountCaption), "ｵﾌﾞｼﾞｪｸﾄ数");
    Accessible(kExtensionEdit)->setText(QAccessible::Value, QStringLiteral("txt"));
    // With the filter txt only a.txt is left, and the caption changes from counting objects to
    // counting files.
    EXPECT_EQ(name(kCountLabel), "1 個");
    EXPECT_EQ(name(kCountCaption), "ﾌｧｲﾙ数");
    dlg->Model().SetText(kStatusLine, "変換中");
    // The text was put straight into the model, not through a widget, so the binding is told to
    // bring the widgets up to date before the name is read.
    window->SyncNow();
    EXPECT_EQ(name(kStatusLine), "変換中");
}

// The digits field with its up-down is one spin button: its value is the field's number
// within the up-down's range, and setting or stepping it reaches the model as typing and
// the arrows do.
TEST(Accessibility, TheDigitsFieldIsASpinButtonFromOneToFive) {
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    QAccessibleInterface* spin = Accessible(window, kDigitsEdit);
    ASSERT_NE(spin, nullptr);
    QAccessibleValueInterface* value = spin->valueInterface();
    // Null would mean the field offers no value to read or set, and every check below goes through
    // this pointer.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 5);
    EXPECT_EQ(value->currentValue().toInt(), 1);
    EXPECT_EQ(spin->text(QAccessible::Value), QStringLiteral("1"));
    // Being a spin button does not take away the text side: the same control still has to give its
    // characters like an edit field.
    ASSERT_NE(spin->textInterface(), nullptr);
    EXPECT_EQ(spin->textInterface()->text(0, spin->textInterface()->characterCount()), "1");

    struct Step {
        const char* act;
        std::function<void()> run;
        std::string shown;
    };
    // Each step goes on from the number the last one left: 1 is set to 3, then 9 is held at the
    // upper end 5, decreasing gives 4, increasing gives 5 again, and typing gives 2.
    const Step steps[] = {
        {"set the value", [&] { value->setCurrentValue(3); }, "3"},
        {"set a value past the range", [&] { value->setCurrentValue(9); }, "5"},
        {"decrease",
         [&] { spin->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction()); },
         "4"},
        {"increase",
         [&] { spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); },
         "5"},
        {"set the text", [&] { spin->setText(QAccessible::Value, QStringLiteral("2")); }, "2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.act);
        step.run();
        // The widgets are synchronised before the comparison, so the model, the line edit and the
        // spin value can all be held to the same number.
        window.SyncNow();
        EXPECT_EQ(dialog.Model().Text(kDigitsEdit), step.shown);
        EXPECT_EQ(qobject_cast<QLineEdit*>(window.ControlWidget(kDigitsEdit))->text().toStdString(),
                  step.shown);
        EXPECT_EQ(value->currentValue().toInt(), std::stoi(step.shown));
    }
    // A disabled field takes nothing.
    dialog.Model().Enable(kDigitsEdit, false);
    // The field is disabled in the model only, so the widget has to learn of it before the value
    // is tried. The 2 expected afterwards is what the last step left.
    window.SyncNow();
    value->setCurrentValue(4);
    EXPECT_EQ(dialog.Model().Text(kDigitsEdit), "2");
}

// The other dialogs and the help: each part a screen reader reaches has a name, and a
// static that shows a value (a date) reads as that value, its label telling what it is.
TEST(Accessibility, TheOtherWindowsNameWhatTheyShow) {
    TempDir dir;
    const std::string path = dir.MakeFile("報告書.txt", "x");
    TestFileSystem fileSystem;
    ScriptedWindowSystem windowSystem;

    CFilePropertyDlg properties(windowSystem, fileSystem);
    // The path is given before Initialize, as nothing after it supplies a file and the dates are
    // expected straight away.
    properties.m_szFilePath = path;
    properties.Initialize();
    QtDialogBinding propertiesWindow(properties);
    for (const auto& [id, label] :
         {std::pair{kPropCreated, "作成日時"}, std::pair{kPropModified, "更新日時"}}) {
        SCOPED_TRACE(label);
        QAccessibleInterface* date = Accessible(propertiesWindow, id);
        ASSERT_NE(date, nullptr);
        const QString shown = QString::fromStdString(properties.Model().Text(id));
        // This makes sure a date was really filled in. An empty text would also equal an empty
        // name and pass the next comparison.
        EXPECT_TRUE(shown.contains(QStringLiteral("年"))) << shown.toStdString();
        EXPECT_EQ(date->text(QAccessible::Name), shown);
        EXPECT_EQ(date->text(QAccessible::Description), QString::fromUtf8(label));
        bool labelled = false;
        for (const auto& [other, relation] : date->relations(QAccessible::Label)) {
            // Here the label is recognised by its words, because the rows carry the label's text
            // and not its control id.
            labelled = labelled || other->text(QAccessible::Name) == QString::fromUtf8(label);
        }
        EXPECT_TRUE(labelled);
    }

    CVersionDlg version(windowSystem);
    version.Initialize();
    QtDialogBinding versionWindow(version);
    const std::pair<int, const char*> addresses[] = {
        {kVersionWebAddress, "Morvane"},
        {kVersionMailAddress, "御意見、御感想、バグ情報のメール宛先"},
    };
    for (const auto& [id, name] : addresses) {
        SCOPED_TRACE(name);
        QAccessibleInterface* address = Accessible(versionWindow, id);
        ASSERT_NE(address, nullptr);
        // An address is split in two: the name says what it is for, and the value is the address
        // the dialog holds.
        EXPECT_EQ(address->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(address->text(QAccessible::Value).toStdString(), version.Model().Text(id));
    }

    // The plan is put together by hand, so its count of renamed files is set to match the single
    // entry.
    RunPlan plan;
    plan.entries.push_back({"a.txt", "n1.txt", PlanAction::Rename});
    plan.renamed = 1;
    CPreviewDlg preview(windowSystem, plan);
    preview.Initialize();
    QtDialogBinding previewWindow(preview);
    QAccessibleInterface* table = Accessible(previewWindow, kPreviewList);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("変更後の名前の一覧"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 1);
    EXPECT_EQ(cells->columnCount(), 3);
    // Rows and columns start at 0, so this is the second column of the only row, which holds the
    // new name. The current name is in column 0.
    EXPECT_EQ(cells->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("n1.txt"));
    EXPECT_EQ(cells->columnDescription(0), QStringLiteral("現在の名前"));

    PosixFileSystem helpFileSystem;
    QtHelpViewer help(helpFileSystem);
    // No help topic is opened first, so both parts must have their names from the moment the
    // viewer is made.
    const std::pair<QWidget*, const char*> parts[] = {
        {help.Contents(), "目次"},
        {help.TopicText(), "本文"},
    };
    for (const auto& [widget, name] : parts) {
        SCOPED_TRACE(name);
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->text(QAccessible::Name), QString::fromUtf8(name));
    }
}

// Press on the start button answers at once, although the click it makes opens a box: a
// screen reader waiting for the answer would otherwise wait until the box is closed.
TEST(Accessibility, PressAnswersBeforeTheBoxItOpens) {
    TempDir program;
    TestFileSystem fileSystem;
    TestSystem system;
    system.programPath = program / "morvane";
    // This test uses the Qt window system in place of the scripted one, so that the press leads to
    // an actual box on the event loop.
    QtWindowSystem windowSystem;
    CRenameDlg dlg(windowSystem, fileSystem, system);
    dlg.Initialize();
    QtDialogBinding window(dlg);
    window.show();
    bool boxShown = false;
    // This is set up before the press, so that the box is noticed and dismissed when it appears;
    // nothing else in the test would close it.
    WhenShown<MessageBoxWindow>([&](MessageBoxWindow* box) {
        boxShown = true;
        box->reject();
    });
    Accessible(window, kStartButton)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The act has not run yet: the box is to come, the status line is as it was.
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(dlg.Model().Text(kStatusLine), "各項目をすべて設定してください");
    // The wait runs the event loop, which lets the queued click happen and its box appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxShown; }));
    // The flag is set before the box is rejected, so seeing it does not mean the click is over.
    // This second wait goes on until the start button can be used again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Model().IsEnabled(kStartButton); }));
}

}  // namespace
}  // namespace morvane::test
