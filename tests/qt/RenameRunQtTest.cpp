// A serial run started from the keyboard in the real window: Enter in the new-name edit
// renames the files, the completion message counts them, and the list shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <memory>

#include "QtDialogBinding.h"
#include "support/MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using Names = std::vector<std::string>;

// Drives the main window through its Qt widgets and checks the outcome on disk, in the expected
// message box and in the list widget. SetUp starts the dialog, then binds and shows it; TypeInto
// sends key events to the edits, and the binding carries the text to the model.
class RenameRunQt : public MainWindowTest {
  protected:
    void SetUp() override {
        Start();
        m_window = std::make_unique<QtDialogBinding>(Window());
        m_window->SyncNow();
        m_window->show();
    }

    // Typed as an input method delivers it: one key event per character.
    void TypeInto(int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(m_window->ControlWidget(id));
        // A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_NE(edit, nullptr) << "control " << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // QLineEdit inserts the event's text, so 写 arrives although no key code stands for it.
            // The loop goes by UTF-16 unit, so a character beyond the basic plane would come as
            // two events.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // As a member of the derived class it is destroyed before the base fixture's members.
    std::unique_ptr<QtDialogBinding> m_window;
};

TEST_F(RenameRunQt, EnterInTheNewNameEditRunsASerialRun) {
    m_work.MakeFile("b.jpg", "b");
    m_work.MakeFile("a.JPG", "a");
    m_work.MakeFile("keep.png");
    TypeInto(kFolderEdit, QString::fromStdString(m_work.Path()));
    TypeInto(kExtensionEdit, QStringLiteral("jpg"));
    TypeInto(kNewNameEdit, QStringLiteral("写真"));
    TypeInto(kDigitsEdit, QStringLiteral("3"));
    TypeInto(kStartNumberEdit, QStringLiteral("8"));
    ASSERT_EQ(Text(kNewNameEdit), "写真");
    // "jpg" also matches a.JPG, and keep.png is left out.
    ASSERT_EQ(List(), (Names{"a.JPG", "b.jpg"}));

    // Expected before Enter is pressed, because keyClick returns only after the key has been
    // handled, and the box comes up during that.
    m_ws.ExpectBox("変換終了", "2個のファイル名変更が終了しました", BoxKind::Information);
    QWidget* newName = m_window->ControlWidget(kNewNameEdit);
    newName->setFocus();
    QTest::keyClick(newName, Qt::Key_Return);

    EXPECT_TRUE(m_ws.AllExpectedShown());
    // Three digits from 8: a.JPG, first in the list, becomes 写真008.jpg and b.jpg becomes
    // 写真009.jpg.
    EXPECT_EQ(m_work.Names(), (Names{"keep.png", "写真008.jpg", "写真009.jpg"}));
    // The content shows which file got which number: "a" was written to a.JPG.
    EXPECT_EQ(m_work.Read("写真008.jpg"), "a");
    m_window->SyncNow();
    auto* list = qobject_cast<QListView*>(m_window->ControlWidget(kCandidateList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("写真008.jpg"));
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("写真009.jpg"));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->ControlWidget(kStartButton)->isEnabled());
}

}  // namespace
}  // namespace morvane::test
