// A dialog on the main window's template whose handlers only record what reached them,
// so the binding can be tested apart from the main window's logic. It has the main
// window's keys: the window's shortcuts and the list's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dialog.h"
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::test {

// Stands in for a dialog's logic: the overrides append lines of text to a public log in the order
// they are reached, so a test can compare the log with what it did to the widgets. The two end
// flags, off at first, decide whether OnOK and OnCancel also close the dialog, so by default it
// stays open and goes on recording. OnInitDialog gives the model its starting values, while the
// key tables are constant data.
class RecordingDialog : public Dialog {
  public:
    explicit RecordingDialog(IWindowSystem& windowSystem)
        : Dialog(res::MainDialogTemplate(), windowSystem) {}

    // "OnOK", "OnCancel", "Click 1001", "DoubleClick 1002 1", "Help", "Command 32771"
    std::vector<std::string> log;
    bool endOnOk = false;
    bool endOnCancel = false;
    std::function<void()> onOk;  // runs inside OnOK, as a command would

    std::span<const ShortcutKey> ShortcutKeys() const override {
        // Static, because the returned span only points at the array, which must outlive the call.
        static constexpr ShortcutKey kKeys[] = {
            {res::kPreviewCommand, "Ctrl+Shift+P"},
            {res::kUndoCommand, "Ctrl+Shift+Z"},
        };
        return kKeys;
    }
    // Only the candidate list has keys of its own; another id gets an empty span. Two keys may
    // share a command: Ctrl+Enter and Alt+Down both open the entry.
    std::span<const ShortcutKey> ControlKeys(int id) const override {
        static constexpr ShortcutKey kListKeys[] = {
            {res::kOpenEntryCommand, "Ctrl+Enter"},
            {res::kOpenEntryCommand, "Alt+Down"},
            {res::kBackCommand, "Backspace"},
            {res::kBackCommand, "Alt+Up"},
        };
        return id == res::kCandidateList ? std::span<const ShortcutKey>(kListKeys)
                                         : std::span<const ShortcutKey>();
    }

  protected:
    bool OnInitDialog() override {
        Model().SetUpDownRange(res::kDigitsUpDown, 1, 5);
        Model().SetUpDownPos(res::kDigitsUpDown, 1);
        Model().SetCheck(res::kSerialMode, 1);
        return true;
    }
    void OnOK() override {
        log.emplace_back("OnOK");
        // An empty std::function throws when called, so it is tested first. The end flag is read
        // after the callback, which may therefore still set it.
        if (onOk) {
            onOk();
        }
        if (endOnOk) {
            EndDialog(kIdOk);
        }
    }
    void OnCancel() override {
        log.emplace_back("OnCancel");
        if (endOnCancel) {
            EndDialog(kIdCancel);
        }
    }
    bool RouteEvent(Event event, int id) override {
        switch (event) {
            case Event::Click:
                log.push_back("Click " + std::to_string(id));
                return true;
            case Event::DoubleClick:
                // The selection is read as the event arrives: "DoubleClick 1002 1" means row 1 was
                // selected at that moment.
                log.push_back("DoubleClick " + std::to_string(id) + " " +
                              std::to_string(Model().CurSel(id)));
                return true;
            case Event::FilesDropped:
                // Only the first dropped path is logged, and front() needs the list to hold at
                // least one.
                log.push_back("Drop " + DroppedFiles().front());
                return true;
            case Event::Help:
                log.emplace_back("Help");
                return true;
            case Event::Command:
                log.push_back("Command " + std::to_string(id));
                return true;
            case Event::Timer:
                log.push_back("Timer " + std::to_string(id));
                return true;
            // These leave no line in the log and are reported as not handled, so typing or
            // repainting does not disturb the lines a test compares.
            case Event::TextChanged:
            case Event::Paint:
            case Event::QueryDragIcon:
                return false;
        }
        return false;
    }
};

}  // namespace morvane::test
