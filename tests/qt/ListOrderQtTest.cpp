// The list's order chosen in the Qt window as a keyboard user chooses it: the Menu key
// opens the list's context menu, the arrow keys open the submenu "並べ順", Enter takes a
// choice; the list on screen then stands in that order. The choices are checkable menu
// items in one exclusive group, and so reach a screen reader as such.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "CRenameDlg.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "ResourceIds.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;

// Holds plain copies of what a menu item reported while the menu was open, because the checks run
// only after it has closed.
struct ShownItem {
    QString text;
    bool checkable = false;
    bool checked = false;
    bool exclusive = false;
    bool accessibleChecked = false;
    QAccessible::Role role = QAccessible::NoRole;
};

// Qt reports the popup opened last, so this yields the context menu first and the submenu once
// that is open. Null means that no menu is visible yet.
QMenu* OpenPopup() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

// Finds an item by its exact text; null when the menu has none.
QAction* ActionOf(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// The three names tell the two orders apart: by name they stand a1, a10, a9, by natural order a1,
// a9, a10. A choice that was ignored would therefore show in the rows.
TEST(ListOrderQt, TheMenuKeyOpensTheOrderSubmenuAndAChoiceReordersTheList) {
    TempDir work;
    TempDir program;
    TempDir state;
    for (const char* name : {"a10.txt", "a9.txt", "a1.txt"}) {
        work.MakeFile(name);
    }
    TestFileSystem fileSystem;
    TestSystem system;
    system.programPath = program / "morvane";
    system.stateFolder = state / "morvane";
    system.drives = std::vector<std::string>{"/"};
    QtWindowSystem windowSystem;
    CRenameDlg dialog(windowSystem, fileSystem, system);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dialog.TypeText(kFolderEdit, work.Path());
    dialog.TypeText(kExtensionEdit, "txt");
    window.SyncNow();
    auto* list = qobject_cast<QAbstractItemView*>(window.ControlWidget(kCandidateList));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // Switches Qt's accessibility support on without waiting for a screen reader, before the menu
    // opens.
    QAccessible::setActive(true);

    QStringList topLevel;
    std::vector<ShownItem> shown;
    bool submenuOpened = false;
    // The code after the Menu key reads the results at once, so the menu has to be worked from a
    // timer that fires while it is open. The timer lives on the heap because its own callback
    // disposes of it.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // 0 while waiting for the context menu, 1 once the Right key has been sent and the submenu is
    // awaited.
    int step = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        QMenu* menu = OpenPopup();
        if (menu == nullptr) {
            return;
        }
        if (step == 0) {
            // The context menu: the submenu is chosen with the arrow keys.
            for (QAction* action : menu->actions()) {
                topLevel.push_back(action->text());
            }
            QAction* order = ActionOf(*menu, QStringLiteral("並べ順"));
            // Without the submenu there is nothing to choose. Escape closes the menu so that the
            // test goes on and fails at the submenuOpened check instead of waiting with a menu
            // open.
            if (order == nullptr || order->menu() == nullptr) {
                poll->stop();
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            // The Right key opens the submenu of the highlighted item, so the item has to be made
            // active first.
            menu->setActiveAction(order);
            QTest::keyClick(menu, Qt::Key_Right);
            step = 1;
            return;
        }
        // The context menu may still be the popup on top at the next tick. The title tells the two
        // apart, and the timer simply tries again.
        if (menu->title() != QStringLiteral("並べ順")) {
            return;
        }
        submenuOpened = true;
        // Stopped before Enter is sent, so that a further tick cannot collect the items a second
        // time.
        poll->stop();
        poll->deleteLater();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
        const QList<QAction*> actions = menu->actions();
        // The index also counts separators, since it is used to fetch the accessible child of the
        // same position. Separators are skipped inside the loop for that reason, not filtered out
        // beforehand.
        for (int i = 0; i < actions.size(); ++i) {
            QAction* action = actions[i];
            if (action->isSeparator()) {
                continue;
            }
            // Only the first four fields are filled here. Without an accessible child the role
            // stays NoRole, and the role check below fails.
            ShownItem item{
                action->text(), action->isCheckable(), action->isChecked(),
                action->actionGroup() != nullptr && action->actionGroup()->isExclusive()};
            if (accessible != nullptr && accessible->child(i) != nullptr) {
                item.role = accessible->child(i)->role();
                item.accessibleChecked = accessible->child(i)->state().checked;
            }
            shown.push_back(item);
        }
        menu->setActiveAction(ActionOf(*menu, QStringLiteral("自然順")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Has to run before the key press, which may not return until the menu is closed.
    poll->start();
    QTest::keyClick(list, Qt::Key_Menu);

    // Separators would appear here as empty strings, because this list is collected without
    // skipping them.
    EXPECT_EQ(topLevel, (QStringList{QStringLiteral("変更後の名前の確認"),
                                     QStringLiteral("直前の名前変更を元に戻す"),
                                     QStringLiteral("並べ順"), QStringLiteral("名前の置換")}));
    ASSERT_TRUE(submenuOpened) << "the submenu did not open from the keyboard";
    // Five orders and the reverse switch make six. The checks below index up to 5, so a shorter
    // list must end the test here.
    ASSERT_EQ(shown.size(), 6u);
    const QStringList orders = {QStringLiteral("名前順"), QStringLiteral("自然順"),
                                QStringLiteral("更新日時順"), QStringLiteral("撮影日時順"),
                                QStringLiteral("サイズ順")};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(orders[i].toStdString());
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].text, orders[i]);
        EXPECT_TRUE(shown[static_cast<std::size_t>(i)].checkable);
        EXPECT_TRUE(shown[static_cast<std::size_t>(i)].exclusive);
        // With fresh program and state folders nothing has been chosen yet, so the first order is
        // the checked one, and the accessible state must say the same.
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].checked, i == 0);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].accessibleChecked, i == 0);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].role, QAccessible::MenuItem);
    }
    EXPECT_EQ(shown[5].text, QStringLiteral("逆順"));
    EXPECT_TRUE(shown[5].checkable);
    EXPECT_FALSE(shown[5].checked);
    // The reverse switch combines with whichever order is chosen, so it stands outside the
    // exclusive group.
    EXPECT_FALSE(shown[5].exclusive);

    // The choice reached the dialog, and the list on screen shows its order.
    window.SyncNow();
    QStringList rows;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        rows.push_back(list->model()->index(r, 0).data().toString());
    }
    EXPECT_EQ(rows, (QStringList{"a1.txt", "a9.txt", "a10.txt"}));
    // The choice is also written to a settings file in the program folder, compared here to the
    // last character.
    EXPECT_EQ(program.Read("MorvaneOrder.ini"), "[List]\nOrder=Natural\nReversed=0\n");
}

}  // namespace
}  // namespace morvane::test
