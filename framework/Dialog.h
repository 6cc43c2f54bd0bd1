// A dialog: its control model, its event table and its life cycle (open until a
// handler ends it). Subclasses supply the handlers; bindings feed it the user's acts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DialogModel.h"
#include "WindowSystem.h"

namespace morvane {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// An entry of a control's context menu, as it stands when the menu opens: a command, a
// choice that shows whether it holds (a radio choice among the radio entries next to it,
// or a check item of its own), a line between groups, or a submenu of further entries.
struct MenuEntry {
    enum class Kind : std::uint8_t { Command, Radio, Check, Separator, Submenu };
    int command;
    std::string text;
    bool enabled;
    Kind kind = Kind::Command;
    bool checked = false;              // a radio or check entry's mark
    std::vector<MenuEntry> entries{};  // a submenu's own
};

// Keys that run a command, written as "Ctrl+Shift+P": the modifiers in the order Ctrl,
// Shift, Alt, then the key: a capital letter, a digit, F1 to F12, or one of Enter,
// Backspace, Up, Down, Left and Right.
struct ShortcutKey {
    int command;
    std::string_view keys;
};

// Keys written as a ShortcutKey writes them, from the modifiers held and the key's name;
// empty for a key without a name.
std::string WriteKeys(bool ctrl, bool shift, bool alt, std::string_view key);

class Dialog {
  public:
    Dialog(const DialogTemplate& dialogTemplate, IWindowSystem& windowSystem);
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    DialogModel& Model() { return m_model; }
    const DialogModel& Model() const { return m_model; }
    IWindowSystem& WindowSystem() { return m_windowSystem; }

    // Called once by whoever shows the dialog, before the user can act.
    void Initialize();
    bool IsOpen() const { return m_open; }
    int EndCode() const { return m_endCode; }

    // The user's acts, as a binding reports them.
    // The focus moves to a control (Tab, a click, the window's own moves): the model
    // keeps it, so that it can come back after the controls were disabled. An id no
    // control has (the window itself) moves nothing.
    void MoveFocus(int id);
    // Enter on the focused control: a push button with the focus is pressed, else OnOK.
    void PressEnter(int focusId);
    void PressEscape();        // OnCancel
    void CloseBox();           // OnCancel
    void ClickButton(int id);  // also takes the focus, as a click with the mouse does
    void DoubleClickEntry(int listId, int index);
    void TypeText(int editId, std::string_view text);  // the edit's whole new text
    void DropFiles(std::vector<std::string> paths);    // for a window that accepts drops
    void PressHelp();                                  // the help key (F1)
    // The user resizes the window; only a resizable one takes the size.
    void ResizeWindow(DialogUnitsSize size);
    // A context-menu entry chosen or its shortcut keys pressed: raises Command.
    void RunCommand(int command);
    // A timer the dialog started through the window system elapsed: raises Timer.
    void ElapseTimer(int id);
    // Keys pressed with the focus on a control (kWindowSource for none), written as a
    // ShortcutKey writes them: the command of the control's own keys, else of the
    // window's; true when one ran. A disabled control takes no keys of its own.
    bool PressKeys(int focusId, std::string_view keys);
    int KeyCommand(int focusId, std::string_view keys) const;
    // The window's keys that run command, empty for none: what a menu shows beside it.
    std::string_view KeysOfCommand(int command) const;

    // What the dialog offers beyond its template; bindings show it and pass the choice
    // back through RunCommand.
    virtual bool HasContextMenu(int /*id*/) const { return false; }
    virtual std::vector<MenuEntry> ContextMenu(int /*id*/) { return {}; }
    // Keys that run a command from anywhere in the window.
    virtual std::span<const ShortcutKey> ShortcutKeys() const { return {}; }
    // Keys that run a command while one control has the focus.
    virtual std::span<const ShortcutKey> ControlKeys(int /*id*/) const { return {}; }
    virtual std::string_view ToolTip(int /*id*/) const { return {}; }

    // The dropped items' paths as bytes, while a drop is handled.
    const std::vector<std::string>& DroppedFiles() const { return m_dropped; }

  protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    // Routes an event to its handler; returns false when the table has no entry.
    virtual bool RouteEvent(Event event, int id) = 0;
    void EndDialog(int code);

    // An event table entry: (event, source) to a member handler.
    template <typename D>
    struct EventEntry {
        Event event;
        int source;
        void (D::*handler)();
    };
    template <typename D>
    static bool Route(std::span<const EventEntry<D>> table, D* self, Event event, int id) {
        for (const auto& entry : table) {
            if (entry.event == event && entry.source == id) {
                (self->*entry.handler)();
                return true;
            }
        }
        return false;
    }

  private:
    DialogModel m_model;
    IWindowSystem& m_windowSystem;
    std::vector<std::string> m_dropped;
    bool m_open = true;
    int m_endCode = 0;
};

}  // namespace morvane
