// The dialog's own commands in its Qt window: the context menus of its controls (the
// mouse's right button, the Menu key and Shift+F10), its shortcut keys and its tool
// tips. The dialog says what they hold; the window only shows them and passes the
// user's choice back.
#pragma once

namespace morvane {

class QtDialogBinding;

void InstallCommands(QtDialogBinding& binding);

}  // namespace morvane
