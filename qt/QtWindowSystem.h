// The window system for people: Qt message boxes and file dialog, dialogs run modally
// in Qt windows, and repaints in the middle of a long command.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <string>
#include <vector>

#include "WindowSystem.h"

namespace morvane {

class QtDialogBinding;

class QtWindowSystem : public IWindowSystem {
  public:
    using HelpViewer = std::function<void(const std::string& helpFile, int context)>;

    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) override;
    // Hands the request to the help viewer; until one is set, help shows nothing.
    void OpenHelp(const std::string& helpFile, int context) override;
    // Initialises the dialog, shows it in a window of its own and waits until it ends.
    int RunModal(Dialog& dialog) override;
    // Repaints at most about 30 times a second; the user's input meanwhile is dropped.
    void RepaintNow() override;
    // Timers of a dialog whose window is not shown do not run.
    void SetTimer(Dialog& dialog, int id, int milliseconds) override;
    void KillTimer(Dialog& dialog, int id) override;

    void SetHelpViewer(HelpViewer viewer) { m_helpViewer = std::move(viewer); }
    // The innermost dialog window being run, or nullptr.
    QtDialogBinding* ActiveBinding() const;
    // Shows every running dialog's pending changes.
    void SyncAll();

  private:
    QtDialogBinding* BindingOf(const Dialog& dialog) const;

    std::vector<QtDialogBinding*> m_bindings;  // outermost first
    QElapsedTimer m_sinceRepaint;
    HelpViewer m_helpViewer;
};

}  // namespace morvane
