/*
 * Ties a dialog's context menus, tool tips and shortcut keys to the widgets of its Qt window.
 * InstallCommands needs those widgets to exist already, since it looks them up by control id, and
 * what it connects then waits for the user. A context menu is built afresh from the dialog at each
 * request, while tool tips and window shortcuts are read once. A menu choice and a window shortcut
 * both end in the binding's RunCommand. KeysOfEvent works the other way: it writes a key press in
 * the notation the binding hands to the dialog.
 */
#include "QtCommands.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "DisplayText.h"
#include "QtDialogBinding.h"

namespace morvane {
namespace {

// PortableText reads names such as "Ctrl" the same way in every locale, where native text would
// follow the translation.
QKeySequence KeysOf(std::string_view keys) {
    return QKeySequence(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())),
                        QKeySequence::PortableText);
}

// The entries into menu, submenus included. Radio entries next to each other are one
// exclusive group, so the menu and screen readers show them as one choice.
void AddMenuEntries(const Dialog& dialog, QMenu& menu, const std::vector<MenuEntry>& entries) {
    // Null means that no run of radio entries is open. Radio, Radio, Separator, Radio gives two
    // groups, and a submenu starts its own because the variable is local to each call.
    QActionGroup* group = nullptr;
    for (const MenuEntry& entry : entries) {
        if (entry.kind != MenuEntry::Kind::Radio) {
            group = nullptr;
        }
        switch (entry.kind) {
            case MenuEntry::Kind::Separator:
                menu.addSeparator();
                // Continues the loop over the entries, not the switch, so the action code below is
                // skipped.
                continue;
            case MenuEntry::Kind::Submenu: {
                QMenu* submenu = menu.addMenu(ToDisplay(entry.text));
                submenu->setEnabled(entry.enabled);
                AddMenuEntries(dialog, *submenu, entry.entries);
                continue;
            }
            case MenuEntry::Kind::Command:
            case MenuEntry::Kind::Radio:
            case MenuEntry::Kind::Check:
                break;
        }
        QAction* action = menu.addAction(ToDisplay(entry.text));
        action->setEnabled(entry.enabled);
        // The command travels in the action's data, where ShowContextMenu reads it back after the
        // choice.
        action->setData(entry.command);
        if (entry.kind != MenuEntry::Kind::Command) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
        }
        if (entry.kind == MenuEntry::Kind::Radio) {
            if (group == nullptr) {
                group = new QActionGroup(&menu);
            }
            group->addAction(action);
        }
        action->setShortcut(KeysOf(dialog.KeysOfCommand(entry.command)));
    }
}

// The menu as the dialog has it now, with each entry's shortcut keys beside it.
void ShowContextMenu(QtDialogBinding& binding, int id, const QPoint& where) {
    Dialog& dialog = binding.BoundDialog();
    QMenu menu(&binding);
    AddMenuEntries(dialog, menu, dialog.ContextMenu(id));
    // The dialog may have no entries to offer at this moment, and then nothing opens.
    if (menu.isEmpty()) {
        return;
    }
    // Blocks until the menu closes; null means it was dismissed. The action belongs to the menu,
    // so its command is read while the menu still exists.
    const QAction* chosen = menu.exec(where);
    if (chosen != nullptr) {
        binding.RunCommand(chosen->data().toInt());
    }
}

// From the keyboard the menu opens at the current row, or at the control's corner.
QPoint KeyboardMenuPoint(QWidget* widget) {
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        // Without a current row the rectangle is invalid and the corner point below is used: for a
        // 200 by 80 widget, (50, 20).
        const QRect row = view->visualRect(view->currentIndex());
        if (row.isValid()) {
            return view->viewport()->mapToGlobal(row.center());
        }
    }
    return widget->mapToGlobal(QPoint(widget->width() / 4, widget->height() / 4));
}

void InstallContextMenu(QtDialogBinding& binding, int id, QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in its viewport's coordinates.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* origin = area != nullptr ? area->viewport() : widget;
    QObject::connect(widget, &QWidget::customContextMenuRequested, &binding,
                     [&binding, id, origin](const QPoint& point) {
                         ShowContextMenu(binding, id, origin->mapToGlobal(point));
                     });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(keys, widget);
        // Limits the keys to focus inside this widget, so several controls can each hold Shift+F10
        // without making it ambiguous.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &binding, [&binding, id, widget] {
            ShowContextMenu(binding, id, KeyboardMenuPoint(widget));
        });
    }
}

std::string KeyName(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "Enter";
        case Qt::Key_Backspace:
            return "Backspace";
        case Qt::Key_Up:
            return "Up";
        case Qt::Key_Down:
            return "Down";
        case Qt::Key_Left:
            return "Left";
        case Qt::Key_Right:
            return "Right";
        default:
            break;
    }
    // Qt's letter codes are contiguous and the same with or without Shift: Key_C is Key_A + 2,
    // which gives "C".
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return std::string(1, static_cast<char>('A' + (key - Qt::Key_A)));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return std::string(1, static_cast<char>('0' + (key - Qt::Key_0)));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // F5 lies 4 after F1, and adding 1 gives "F5".
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    return {};
}

}  // namespace

std::string KeysOfEvent(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Keypad and Meta flags are not passed on, so Ctrl with the keypad's Enter is written like
    // Ctrl with Return.
    return WriteKeys(modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                     modifiers.testFlag(Qt::AltModifier), KeyName(event.key()));
}

void InstallCommands(QtDialogBinding& binding) {
    Dialog& dialog = binding.BoundDialog();
    for (const ControlTemplate& control : dialog.Model().Template().controls) {
        // Controls with id -1 cannot be addressed, so they get neither menu nor tip.
        QWidget* widget = control.id == -1 ? nullptr : binding.ControlWidget(control.id);
        if (widget == nullptr) {
            continue;
        }
        if (dialog.HasContextMenu(control.id)) {
            InstallContextMenu(binding, control.id, widget);
        }
        const std::string_view tip = dialog.ToolTip(control.id);
        if (!tip.empty()) {
            widget->setToolTip(ToDisplay(tip));
        }
    }
    for (const ShortcutKey& shortcut : dialog.ShortcutKeys()) {
        auto* keys = new QShortcut(KeysOf(shortcut.keys), &binding);
        // Fires wherever the focus is in the window, unless the binding's event filter claims the
        // keys first; they then arrive as a key press and go through PressKeys instead.
        keys->setContext(Qt::WindowShortcut);
        // Copied because the lambda runs long after the loop's reference has gone.
        const int command = shortcut.command;
        QObject::connect(keys, &QShortcut::activated, &binding,
                         [&binding, command] { binding.RunCommand(command); });
    }
}

}  // namespace morvane
