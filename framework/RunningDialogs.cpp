/*
 * Keeps the running bindings as a stack. A Running object moves its dialog's waiting acts to the
 * binding and pushes it, and pops on destruction.
 */
#include "RunningDialogs.h"

namespace morvane {
namespace {

constexpr std::chrono::milliseconds kRepaintInterval{33};

}  // namespace

RunningDialogs::Running::Running(RunningDialogs& list, ModelMirror& binding) : m_list(list) {
    for (auto& act : list.TakeWhenShown(binding.BoundDialog())) {
        binding.WhenShown(std::move(act));
    }
    list.m_bindings.push_back(&binding);
}

RunningDialogs::Running::~Running() {
    // Removes whichever binding is last, so Running objects must be destroyed in reverse order of
    // creation.
    m_list.m_bindings.pop_back();
}

void RunningDialogs::SyncAll() {
    for (ModelMirror* binding : m_bindings) {
        binding->SyncNow();
    }
}

void RunningDialogs::WhenShown(Dialog& dialog, std::function<void()> act) {
    m_whenShown.emplace_back(&dialog, std::move(act));
}

std::vector<std::function<void()>> RunningDialogs::TakeWhenShown(const Dialog& dialog) {
    std::vector<std::function<void()>> acts;
    for (auto it = m_whenShown.begin(); it != m_whenShown.end();) {
        if (it->first == &dialog) {
            acts.push_back(std::move(it->second));
            it = m_whenShown.erase(it);
        } else {
            ++it;
        }
    }
    return acts;
}

bool RunningDialogs::RepaintDue() {
    const auto now = std::chrono::steady_clock::now();
    // The first call passes; after it, a call 32 ms later is refused without moving the mark, and
    // one at 33 ms passes.
    if (m_repainted && now - m_lastRepaint < kRepaintInterval) {
        return false;
    }
    m_repainted = true;
    m_lastRepaint = now;
    return true;
}

}  // namespace morvane
