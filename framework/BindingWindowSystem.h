// What the window systems of both bindings share: the dialogs they run, the help viewer
// they hand help requests to, and the acts waiting for a dialog's window to show.
#pragma once

#include <functional>
#include <string>

#include "RunningDialogs.h"
#include "WindowSystem.h"

namespace morvane {

class BindingWindowSystem : public IWindowSystem {
  public:
    using HelpViewer = std::function<void(const std::string& helpFile, int context)>;

    // Hands the request to the help viewer; until one is set, help shows nothing.
    void OpenHelp(const std::string& helpFile, int context) override;
    void WhenShown(Dialog& dialog, std::function<void()> act) override;

    void SetHelpViewer(HelpViewer viewer) { m_helpViewer = std::move(viewer); }
    // Shows every running dialog's pending changes.
    void SyncAll() { m_running.SyncAll(); }

  protected:
    RunningDialogs& Dialogs() { return m_running; }
    const RunningDialogs& Dialogs() const { return m_running; }

  private:
    RunningDialogs m_running;
    HelpViewer m_helpViewer;
};

}  // namespace morvane
