// The window system for people: Qt message boxes and file dialog, dialogs run modally
// in Qt windows, and repaints in the middle of a long command.
#pragma once

#include <string>

#include "BindingWindowSystem.h"

namespace morvane {

class QtDialogBinding;

class QtWindowSystem : public BindingWindowSystem {
  public:
    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) override;
    // Initialises the dialog, shows it in a window of its own and waits until it ends.
    int RunModal(Dialog& dialog) override;
    // Repaints at most about 30 times a second; the user's input meanwhile is dropped.
    void RepaintNow() override;

    // The innermost dialog window being run, or nullptr.
    QtDialogBinding* ActiveBinding() const;
};

}  // namespace morvane
