#include "BindingWindowSystem.h"

#include <utility>

namespace morvane {

void BindingWindowSystem::OpenHelp(const std::string& helpFile, int context) {
    if (m_helpViewer) {
        m_helpViewer(helpFile, context);
    }
}

void BindingWindowSystem::WhenShown(Dialog& dialog, std::function<void()> act) {
    m_running.WhenShown(dialog, std::move(act));
}

void BindingWindowSystem::SetTimer(Dialog& dialog, int id, int milliseconds) {
    for (ModelMirror* binding : m_running.All()) {
        if (&binding->BoundDialog() == &dialog) {
            binding->StartTimer(id, milliseconds);
        }
    }
}

void BindingWindowSystem::KillTimer(Dialog& dialog, int id) {
    for (ModelMirror* binding : m_running.All()) {
        if (&binding->BoundDialog() == &dialog) {
            binding->StopTimer(id);
        }
    }
}

}  // namespace morvane
