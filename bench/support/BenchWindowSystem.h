// A window system for benchmarks and the headless driver: every question is answered
// Yes, every other box OK; the boxes are counted, the last one kept.
#pragma once

#include <functional>
#include <string>

#include "Dialog.h"
#include "RunningDialogs.h"
#include "WindowSystem.h"

namespace morvane::bench {

class BenchWindowSystem : public IWindowSystem {
  public:
    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest&) override {
        return std::nullopt;
    }
    void OpenHelp(const std::string&, int) override {}
    int RunModal(Dialog& dialog) override;
    void RepaintNow() override { ++repaints; }
    // The dialog's window "shows" once it is initialised.
    void WhenShown(Dialog& dialog, std::function<void()> act) override;

    // When set, a modal dialog is closed with this button instead of Esc.
    int modalButton = 0;
    int boxes = 0;
    int repaints = 0;
    std::string lastCaption;
    std::string lastText;

  private:
    RunningDialogs m_shown;  // no dialog runs in a window; only the acts wait here
};

}  // namespace morvane::bench
