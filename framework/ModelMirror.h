// What a window binding does with a dialog's model on every system: it mirrors the model
// and passes the user's acts on to the dialog. The binding itself only makes the
// window, shows one control's state and schedules a sync.
//
// Model changes are coalesced: each change marks its control and one sync is scheduled,
// so a handler that changes a list 100,000 times costs one refresh. SyncNow applies the
// pending changes at once (before a message box opens, while a long command repaints).
// An act that arrives while one of the window's acts is still running (a message sent
// while a box waits or a run repaints) is input during a command and is dropped, as is
// one that arrives after the dialog has ended.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Dialog.h"
#include "InputDuringCommand.h"

namespace morvane {

inline constexpr unsigned kAllChanges = ~0u;

inline bool HasChange(unsigned what, Change change) {
    return (what & static_cast<unsigned>(change)) != 0;
}

class ModelMirror : public IModelObserver {
  public:
    ModelMirror(Dialog& dialog, InputDuringCommand& input);
    ~ModelMirror() override;
    ModelMirror(const ModelMirror&) = delete;
    ModelMirror& operator=(const ModelMirror&) = delete;

    Dialog& BoundDialog() const { return m_dialog; }
    // Runs act as one of the user's acts once the window first shows.
    void WhenShown(std::function<void()> act);
    void SyncNow();
    // A context-menu entry or shortcut of the dialog's own, chosen by the user.
    void RunCommand(int command);
    void ControlChanged(int id, Change what) final;

  protected:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    // The template row of a control, kNoRow for an id the template does not hold.
    std::size_t RowOfId(int id) const;
    // Runs one of the user's acts on the dialog, then shows its effects and ends the
    // window when the act ended the dialog.
    template <typename Act>
    void Forward(Act act);
    bool Acting() const { return m_actDepth > 0; }
    bool Syncing() const { return m_syncing; }

    void StartMirroring();
    void StopMirroring();
    // Every control as the model has it, as the window first shows.
    void ApplyAll();
    void OnShown();
    // Changes made by the binding itself are not the user's.
    class SyncScope {
      public:
        explicit SyncScope(ModelMirror& mirror) : m_mirror(mirror), m_was(mirror.m_syncing) {
            mirror.m_syncing = true;
        }
        ~SyncScope() { m_mirror.m_syncing = m_was; }
        SyncScope(const SyncScope&) = delete;
        SyncScope& operator=(const SyncScope&) = delete;

      private:
        ModelMirror& m_mirror;
        bool m_was;
    };
    // The window gives itself the model's size; the user's size goes to the model.
    void ShowModelSize();
    void UserResized(DialogUnitsSize size);

    // What the binding does itself.
    virtual bool HasWindow() const = 0;
    // Asks for SyncNow to run soon from the window's loop; false when it cannot.
    virtual bool ScheduleSync() = 0;
    virtual void ApplyControl(std::size_t row, unsigned what) = 0;
    virtual void ResizeToUnits(DialogUnitsSize size) = 0;
    virtual void EndWindow(int endCode) = 0;
    // Before an act: what the window knows and the model does not yet (the focus).
    virtual void BeforeAct() {}
    virtual void AfterSync() {}

    Dialog& m_dialog;
    DialogModel& m_model;

  private:
    void AfterAct();

    InputDuringCommand& m_input;
    std::vector<unsigned> m_pending;  // Change bits not yet shown, a row each
    std::vector<std::size_t> m_dirty;
    std::unordered_map<int, std::size_t> m_rowOfId;
    std::vector<std::function<void()>> m_whenShown;
    bool m_syncScheduled = false;
    bool m_syncing = false;  // what the sync itself raises in the window is not the user's
    bool m_sizing = false;   // the binding itself gives the window the model's size
    int m_actDepth = 0;
    bool m_ended = false;
};

template <typename Act>
void ModelMirror::Forward(Act act) {
    if (m_actDepth > 0 || m_ended) {
        return;
    }
    BeforeAct();
    ++m_actDepth;
    m_input.BeginCommand();
    act();
    m_input.EndCommand();
    --m_actDepth;
    AfterAct();
}

}  // namespace morvane
