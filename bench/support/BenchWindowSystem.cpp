#include "BenchWindowSystem.h"

#include <algorithm>

namespace morvane::bench {

BoxAnswer BenchWindowSystem::MessageBox(const std::string& caption, const std::string& text,
                                        BoxKind kind) {
    ++boxes;
    lastCaption = caption;
    lastText = text;
    return kind == BoxKind::Question ? BoxAnswer::Yes : BoxAnswer::Ok;
}

void BenchWindowSystem::WhenShown(Dialog& dialog, std::function<void()> act) {
    m_shown.WhenShown(dialog, std::move(act));
}

int BenchWindowSystem::RunModal(Dialog& dialog) {
    dialog.Initialize();
    for (const auto& act : m_shown.TakeWhenShown(dialog)) {
        if (dialog.IsOpen()) {
            act();
        }
    }
    for (const auto& [id, text] : modalTyping) {
        dialog.TypeText(id, text);
    }
    ElapseTimers(dialog);
    if (modalButton != 0 && dialog.Model().IsEnabled(modalButton)) {
        dialog.ClickButton(modalButton);
    } else {
        dialog.PressEscape();
    }
    return dialog.EndCode();
}

void BenchWindowSystem::SetTimer(Dialog& dialog, int id, int) {
    KillTimer(dialog, id);
    m_timers.emplace_back(&dialog, id);
}

void BenchWindowSystem::KillTimer(Dialog& dialog, int id) {
    std::erase(m_timers, std::pair<const Dialog*, int>(&dialog, id));
}

int BenchWindowSystem::ElapseTimers(Dialog& dialog) {
    int ticks = 0;
    for (;;) {
        const auto timer = std::find_if(m_timers.begin(), m_timers.end(), [&](const auto& running) {
            return running.first == &dialog;
        });
        if (timer == m_timers.end()) {
            return ticks;
        }
        dialog.ElapseTimer(timer->second);
        ++ticks;
    }
}

}  // namespace morvane::bench
