/*
 * Hands help requests to the viewer callback, if one is set, and deferred acts to the running
 * dialogs.
 */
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

}  // namespace morvane
