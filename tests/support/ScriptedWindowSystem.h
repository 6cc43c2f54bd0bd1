// A window system for tests: every message box is recorded and answered from a queue
// of expected boxes; a box nobody expected fails the test. File-open answers, help
// requests and modal dialogs are scripted the same way.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dialog.h"
#include "RunningDialogs.h"
#include "WindowSystem.h"

namespace morvane::test {

struct ShownBox {
    std::string caption;
    std::string text;
    BoxKind kind;
    std::string statusLine;  // the main window's status line while the box was open
};

class ScriptedWindowSystem : public IWindowSystem {
  public:
    ~ScriptedWindowSystem() override;

    // The next box must have this caption and text; it is answered with answer (Ok for
    // information and warning boxes).
    void ExpectBox(std::string caption, std::string text, BoxKind kind,
                   BoxAnswer answer = BoxAnswer::Ok);
    // Any number of boxes with this caption and kind are answered with answer.
    void AnswerAll(std::string caption, BoxKind kind, BoxAnswer answer);
    // The next file-open dialog returns this path (nothing: the user cancels).
    void ExpectFileOpen(std::optional<std::string> path);
    // Secondary dialogs run modally through this function (the test acts on the dialog
    // and ends it); by default a dialog is only initialised and cancelled.
    void OnRunModal(std::function<int(Dialog&)> run);
    // Reads the status line when a box opens (set by tests of the main window).
    void WatchStatusLine(const DialogModel* model, int statusId);

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    const std::vector<FileOpenRequest>& FileOpenRequests() const { return m_fileOpens; }
    const std::vector<std::pair<std::string, int>>& HelpRequests() const { return m_help; }
    int RepaintCount() const { return m_repaints; }
    int ModalRuns() const { return m_modalRuns; }
    bool AllExpectedShown() const { return m_expected.empty() && m_fileOpenAnswers.empty(); }

    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) override;
    void OpenHelp(const std::string& helpFile, int context) override;
    int RunModal(Dialog& dialog) override;
    // A dialog's window "shows" once it is initialised: the acts waiting for it run then.
    void WhenShown(Dialog& dialog, std::function<void()> act) override;
    // A run repaints once per entry: the hook lets a test act between two entries, as
    // another program might (it is given the number of repaints so far).
    void OnRepaint(std::function<void(int)> hook) { m_onRepaint = std::move(hook); }
    void RepaintNow() override {
        ++m_repaints;
        if (m_onRepaint) {
            m_onRepaint(m_repaints);
        }
    }

  private:
    RunningDialogs m_shown;  // no dialog runs in a window; only the acts wait here
    struct Expected {
        std::string caption;
        std::string text;
        BoxKind kind;
        BoxAnswer answer;
    };
    struct Standing {
        std::string caption;
        BoxKind kind;
        BoxAnswer answer;
    };
    std::deque<Expected> m_expected;
    std::vector<Standing> m_standing;
    std::deque<std::optional<std::string>> m_fileOpenAnswers;
    std::vector<ShownBox> m_boxes;
    std::vector<FileOpenRequest> m_fileOpens;
    std::vector<std::pair<std::string, int>> m_help;
    std::function<int(Dialog&)> m_runModal;
    std::function<void(int)> m_onRepaint;
    const DialogModel* m_watched = nullptr;
    int m_statusId = 0;
    int m_repaints = 0;
    int m_modalRuns = 0;
};

}  // namespace morvane::test
