// The dialog's own commands in its Windows dialog: the context menus of its controls
// (the right mouse button, the Menu key and Shift+F10), its shortcut keys and its tool
// tips. The dialog says what they hold; the window only shows them and passes the
// user's choice back.
#pragma once

#include <string>

#include "Dialog.h"
#include "WideApi.h"

namespace morvane::win32 {

// The menu of control as the dialog has it now, opened where the WM_CONTEXTMENU
// message says (from the keyboard: at the selected entry or the control's corner).
// Returns the chosen command, or 0.
int ChooseFromContextMenu(Dialog& dialog, HWND owner, HWND control, LPARAM where);

// A key message as the dialog's keys are written ("Ctrl+Shift+Z", "Alt+Down"), with the
// modifiers held when it was sent; empty for a message that is no key a command can have.
std::string KeysOfMessage(const MSG& message);

// Shows text as the control's tool tip; text must live as long as the window.
void AddToolTip(HWND dialog, HWND control, const std::wstring& text);

}  // namespace morvane::win32
