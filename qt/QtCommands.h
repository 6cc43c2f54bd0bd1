// The dialog's own commands in its Qt window: the context menus of its controls (the
// mouse's right button, the Menu key and Shift+F10), its shortcut keys and its tool
// tips. The dialog says what they hold; the window only shows them and passes the
// user's choice back.
#pragma once

#include <string>

class QKeyEvent;

namespace morvane {

class QtDialogBinding;

void InstallCommands(QtDialogBinding& binding);

// A key as the dialog's keys are written ("Ctrl+Shift+Z", "Alt+Down"); empty for a key
// no command can have.
std::string KeysOfEvent(const QKeyEvent& event);

}  // namespace morvane
