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
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwnd/CRenameDlg.h"
#include "platform/qt/QtDialogBinding.h"
#include "platform/qt/UpDownWidget.h"
#include "qt/RecordingDialog.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;
using Entries = std::vector<std::string>;

QAccessibleInterface* Accessible(const QtDialogBinding& window, int id) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.ControlWidget(id));
    EXPECT_NE(iface, nullptr) << id;
    return iface;
}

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
    const Row rows[] = {
        {kNewNameEdit, "変更後のファイル名", QAccessible::EditableText},
        {kExtensionEdit, "変更するファイルの拡張子", QAccessible::EditableText},
        {kDigitsEdit, "連番のケタ数", QAccessible::EditableText},
        {kStartNumberEdit, "連番の開始番号", QAccessible::EditableText},
        {kNewExtensionEdit, "拡張子変換後の拡張子名", QAccessible::EditableText},
        {kFolderEdit, "名前を変更するファイルのフォルダ", QAccessible::EditableText},
        {kCandidateList, "変換候補のファイル", QAccessible::List},
        {kProgress, "お知らせ", QAccessible::ProgressBar},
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
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(iface->role(), row.role);
    }
    // The up-down's arrows say what they do, and Press on them steps the digits field.
    auto* upDown = qobject_cast<UpDownWidget*>(window.ControlWidget(kDigitsUpDown));
    ASSERT_NE(upDown, nullptr);
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(upDown->UpButton());
    EXPECT_EQ(up->text(QAccessible::Name), QStringLiteral("増やす"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(upDown->DownButton())->text(QAccessible::Name),
              QStringLiteral("減らす"));
    up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt shows a tool button pressed for a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Model().Text(kDigitsEdit) == "2"; }));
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
            found = found || other->object() == window.ControlWidget(label);
        }
        EXPECT_TRUE(found);
    }
    // The modes are one group of radio buttons with the model's check.
    for (const int id : {kSerialMode, kExtensionMode, kUpperMode, kLowerMode}) {
        const QAccessible::State state = Accessible(window, id)->state();
        EXPECT_TRUE(state.checkable) << id;
        EXPECT_EQ(bool(state.checked), id == kSerialMode) << id;
    }
}

// The main window on a real folder: work holds a.txt, b.log and the folder sub with
// c.txt.
class AccessibleActs : public ::testing::Test {
  protected:
    void SetUp() override {
        fileSystem.programPath = program / "morvane";
        work.MakeFile("a.txt");
        work.MakeFile("b.log");
        work.MakeFile("sub/c.txt");
        dlg = std::make_unique<CRenameDlg>(windowSystem, fileSystem);
        dlg->Initialize();
        window = std::make_unique<QtDialogBinding>(*dlg);
        window->show();
    }

    const DialogModel& Model() const { return dlg->Model(); }
    QAccessibleInterface* Accessible(int id) const { return test::Accessible(*window, id); }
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
    static void Act(QAccessibleInterface* iface, const QString& action) {
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(action))
            << action.toStdString();
        iface->actionInterface()->doAction(action);
    }

    // The widgets show what the model holds: each edit's text, each button's check,
    // the list's entries.
    void ExpectWidgetsShowTheModel() const {
        for (const int id : {kFolderEdit, kExtensionEdit, kNewNameEdit, kNewExtensionEdit}) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(window->ControlWidget(id))->text().toStdString(),
                      Model().Text(id))
                << id;
        }
        for (const int id :
             {kSerialMode, kExtensionMode, kUpperMode, kLowerMode, kRememberFolder}) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(window->ControlWidget(id))->isChecked(),
                      Model().Check(id) == 1)
                << id;
            EXPECT_EQ(bool(Accessible(id)->state().checked), Model().Check(id) == 1) << id;
        }
        const auto* list = qobject_cast<QListView*>(window->ControlWidget(kCandidateList));
        ASSERT_EQ(list->model()->rowCount(), Model().Count(kCandidateList));
        EXPECT_EQ(Accessible(kCandidateList)->childCount(), Model().Count(kCandidateList));
    }

    TempDir work;
    TempDir program;
    TestFileSystem fileSystem;
    ScriptedWindowSystem windowSystem;
    std::unique_ptr<CRenameDlg> dlg;
    std::unique_ptr<QtDialogBinding> window;
};

TEST_F(AccessibleActs, ReachTheModelAsTypingAndClickingDo) {
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    struct Step {
        const char* act;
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
             EXPECT_EQ(Model().Text(kCountLabel), "3 個");
         }},
        {"Toggle on the extension mode", [&] { Act(Accessible(kExtensionMode), toggle); },
         [&] {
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
             EXPECT_EQ(Model().CurSel(kCandidateList), 2);
             EXPECT_TRUE(Entry("a.txt")->state().selected);
         }},
        {"Activate on a folder entry opens it",
         [&] { Act(Entry("<<ﾌｫﾙﾀﾞ>> sub"), QStringLiteral("Activate")); },
         [&] {
             EXPECT_EQ(Model().Text(kFolderEdit), work / "sub");
             EXPECT_EQ(Model().Entries(kCandidateList), (Entries{"< ← 戻る >", "c.txt"}));
         }},
        {"set the extension field's text",
         [&] { Accessible(kExtensionEdit)->setText(QAccessible::Value, QStringLiteral("log")); },
         [&] {
             EXPECT_EQ(Model().Text(kExtensionEdit), "log");
             EXPECT_EQ(Model().Entries(kCandidateList), Entries{});
         }},
        {"Activate on the back entry goes up",
         [&] {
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
        step.run();
        QApplication::processEvents();
        step.expect();
        ExpectWidgetsShowTheModel();
    }
    EXPECT_TRUE(windowSystem.Boxes().empty());
}

// The count and the status line are read out by their names, which follow the model.
// (The binding also raises NameChanged for them; offscreen Qt has no accessibility
// bridge to deliver it, so only the names are checked here.)
TEST_F(AccessibleActs, TheCountAndTheStatusLineReadAsTheyChange) {
    const auto name = [&](int id) { return Accessible(id)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(name(kCountLabel), "0 個");
    EXPECT_EQ(name(kStatusLine), "各項目をすべて設定してください");
    Accessible(kFolderEdit)->setText(QAccessible::Value, QString::fromStdString(work.Path()));
    EXPECT_EQ(name(kCountLabel), "3 個");
    EXPECT_EQ(name(kCountCaption), "ｵﾌﾞｼﾞｪｸﾄ数");
    Accessible(kExtensionEdit)->setText(QAccessible::Value, QStringLiteral("txt"));
    EXPECT_EQ(name(kCountLabel), "1 個");
    EXPECT_EQ(name(kCountCaption), "ﾌｧｲﾙ数");
    dlg->Model().SetText(kStatusLine, "変換中");
    window->SyncNow();
    EXPECT_EQ(name(kStatusLine), "変換中");
}

}  // namespace
}  // namespace morvane::test
