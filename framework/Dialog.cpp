/*
 * Turns the user's acts into changes of the control model and calls of the dialog's handlers. Acts
 * on a control go to m_model, whose events come back through the sink set in the constructor and
 * on to RouteEvent; commands and timers go to RouteEvent directly. Once EndDialog has cleared
 * m_open, further acts do nothing, so a handler may end the dialog at any point.
 */
#include "Dialog.h"

namespace morvane {

std::string WriteKeys(bool ctrl, bool shift, bool alt, std::string_view key) {
    if (key.empty()) {
        return {};
    }
    return std::string(ctrl ? "Ctrl+" : "") + (shift ? "Shift+" : "") + (alt ? "Alt+" : "") +
           std::string(key);
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, IWindowSystem& windowSystem)
    : m_model(dialogTemplate), m_windowSystem(windowSystem) {
    // The sink keeps this, which stays valid because the dialog owns the model and cannot be
    // copied. It checks m_open too, so model changes made after EndDialog reach no handler.
    m_model.SetEventSink([this](Event event, int id) {
        if (!m_open || RouteEvent(event, id) || event != Event::Click) {
            return;
        }
        // The dialog's own OK and Cancel buttons end in OnOK and OnCancel unless the
        // event table routes them elsewhere.
        if (id == kIdOk) {
            OnOK();
        } else if (id == kIdCancel) {
            OnCancel();
        }
    });
}

// The first control that takes the keyboard has the focus when the window opens.
void Dialog::Initialize() {
    // Must come before OnInitDialog: events raised there are then routed, and an EndDialog called
    // there is not undone.
    m_open = true;
    m_endCode = 0;
    OnInitDialog();
    if (m_model.Focus() != -1) {
        return;
    }
    for (const ControlTemplate& control : m_model.Template().controls) {
        if (control.id != -1 && TakesFocus(control) && m_model.IsEnabled(control.id)) {
            m_model.SetFocus(control.id);
            return;
        }
    }
}

void Dialog::MoveFocus(int id) {
    if (m_open && id != -1 && m_model.Has(id)) {
        m_model.SetFocus(id);
    }
}

void Dialog::EndDialog(int code) {
    // Closes no window itself; it only records what EndCode and IsOpen report.
    m_endCode = code;
    m_open = false;
}

void Dialog::PressEnter(int focusId) {
    if (!m_open) {
        return;
    }
    MoveFocus(focusId);
    // Has comes first because KindOf throws for an unknown id. A disabled button with the focus
    // swallows Enter: ClickButton does nothing and OnOK is not run.
    if (focusId != -1 && m_model.Has(focusId)) {
        ControlKind kind = m_model.KindOf(focusId);
        if (kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton) {
            ClickButton(focusId);
            return;
        }
    }
    OnOK();
}

void Dialog::RunCommand(int command) {
    if (m_open) {
        RouteEvent(Event::Command, command);
    }
}

void Dialog::ElapseTimer(int id) {
    if (m_open) {
        RouteEvent(Event::Timer, id);
    }
}

int Dialog::KeyCommand(int focusId, std::string_view keys) const {
    // The control's own keys are searched first, so they win over the window's for the same
    // combination.
    if (focusId != kWindowSource && m_model.Has(focusId) && m_model.IsEnabled(focusId)) {
        for (const ShortcutKey& shortcut : ControlKeys(focusId)) {
            if (shortcut.keys == keys) {
                return shortcut.command;
            }
        }
    }
    for (const ShortcutKey& shortcut : ShortcutKeys()) {
        if (shortcut.keys == keys) {
            return shortcut.command;
        }
    }
    // Zero stands for no command, so no shortcut can use 0 as its command.
    return 0;
}

std::string_view Dialog::KeysOfCommand(int command) const {
    for (const ShortcutKey& shortcut : ShortcutKeys()) {
        if (shortcut.command == command) {
            return shortcut.keys;
        }
    }
    return {};
}

bool Dialog::PressKeys(int focusId, std::string_view keys) {
    if (!m_open) {
        return false;
    }
    MoveFocus(focusId);
    const int command = KeyCommand(focusId, keys);
    if (command == 0) {
        return false;
    }
    RunCommand(command);
    return true;
}

void Dialog::PressEscape() {
    if (m_open) {
        OnCancel();
    }
}

void Dialog::CloseBox() {
    PressEscape();
}

void Dialog::ClickButton(int id) {
    if (!m_open || !m_model.IsEnabled(id)) {
        return;
    }
    // The focus moves before the click is raised, so a handler already finds it on the button.
    if (m_model.TakesFocus(id)) {
        m_model.SetFocus(id);
    }
    m_model.Click(id);
}

void Dialog::DoubleClickEntry(int listId, int index) {
    if (m_open) {
        m_model.DoubleClickEntry(listId, index);
    }
}

void Dialog::TypeText(int editId, std::string_view text) {
    if (m_open) {
        m_model.UserEdit(editId, text);
    }
}

void Dialog::DropFiles(std::vector<std::string> paths) {
    if (!m_open || (m_model.Template().styles & kAcceptFiles) == 0 || paths.empty()) {
        return;
    }
    // Held only while the handler runs; one that needs the paths later must copy them.
    m_dropped = std::move(paths);
    m_model.RaiseWindowEvent(Event::FilesDropped);
    m_dropped.clear();
}

void Dialog::ResizeWindow(DialogUnitsSize size) {
    if (m_open && (m_model.Template().styles & kResizable) != 0) {
        m_model.SetWindowSize(size);
    }
}

void Dialog::PressHelp() {
    if (m_open) {
        m_model.RaiseWindowEvent(Event::Help);
    }
}

}  // namespace morvane
