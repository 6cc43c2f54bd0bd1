/*
 * Carries changes both ways between a dialog's model and its window. ControlChanged gathers change
 * bits per template row, and SyncNow hands them to ApplyControl. User acts go through Forward,
 * whose last step, AfterAct, syncs and then ends the window if the dialog has closed.
 */
#include "ModelMirror.h"

#include <utility>

namespace morvane {

ModelMirror::ModelMirror(Dialog& dialog, InputDuringCommand& input)
    : m_dialog(dialog), m_model(dialog.Model()), m_input(input) {
    const auto controls = m_model.Template().controls;
    m_pending.assign(controls.size(), 0);
    for (std::size_t row = 0; row < controls.size(); ++row) {
        if (controls[row].id != -1) {
            m_rowOfId.emplace(controls[row].id, row);
        }
    }
}

ModelMirror::~ModelMirror() {
    StopMirroring();
}

std::size_t ModelMirror::RowOfId(int id) const {
    const auto it = m_rowOfId.find(id);
    return it == m_rowOfId.end() ? kNoRow : it->second;
}

void ModelMirror::StartMirroring() {
    m_model.AddObserver(this);
}

void ModelMirror::StopMirroring() {
    m_model.RemoveObserver(this);
}

void ModelMirror::WhenShown(std::function<void()> act) {
    m_whenShown.push_back(std::move(act));
}

void ModelMirror::OnShown() {
    std::vector<std::function<void()>> acts;
    // Emptied before the loop, so an act that queues another does not disturb the iteration.
    acts.swap(m_whenShown);
    for (const auto& act : acts) {
        Forward([&] { act(); });
    }
}

void ModelMirror::RunCommand(int command) {
    Forward([&] { m_dialog.RunCommand(command); });
}

void ModelMirror::AfterAct() {
    SyncNow();
    if (!m_dialog.IsOpen() && !m_ended && HasWindow()) {
        // Set before EndWindow, so acts arriving while the window closes are refused by Forward
        // and it is ended once.
        m_ended = true;
        EndWindow(m_dialog.EndCode());
    }
}

void ModelMirror::ControlChanged(int id, Change what) {
    if (id == kWindowSource) {
        if (what == Change::Size && !m_sizing && HasWindow()) {
            ShowModelSize();
        }
        return;
    }
    const std::size_t row = RowOfId(id);
    if (row == kNoRow) {
        return;
    }
    // A row is listed only when its first bit arrives: Text then Enabled leaves one entry with
    // bits 1 | 2 = 3.
    if (m_pending[row] == 0) {
        m_dirty.push_back(row);
    }
    m_pending[row] |= static_cast<unsigned>(what);
    if (!m_syncScheduled && HasWindow()) {
        m_syncScheduled = ScheduleSync();
    }
}

void ModelMirror::SyncNow() {
    m_syncScheduled = false;
    // The pending bits stay in place on this return, for a later sync to apply.
    if (m_syncing || !HasWindow()) {
        return;
    }
    const SyncScope sync(*this);
    std::vector<std::size_t> dirty;
    dirty.swap(m_dirty);
    for (const std::size_t row : dirty) {
        // Cleared before ApplyControl, so a change to this row made meanwhile lists it again for
        // another sync.
        const unsigned what = std::exchange(m_pending[row], 0u);
        ApplyControl(row, what);
    }
    AfterSync();
}

void ModelMirror::ApplyAll() {
    const SyncScope sync(*this);
    for (std::size_t row = 0; row < m_pending.size(); ++row) {
        ApplyControl(row, kAllChanges);
    }
}

void ModelMirror::ShowModelSize() {
    m_sizing = true;
    ResizeToUnits(m_model.WindowSize());
    m_sizing = false;
}

void ModelMirror::UserResized(DialogUnitsSize size) {
    if (!m_sizing) {
        m_sizing = true;
        m_dialog.ResizeWindow(size);
        m_sizing = false;
    }
}

}  // namespace morvane
