/*
 * Answers boxes at once and runs a modal dialog in one pass: initialise it, run the acts stored
 * for it, then close it by button or Esc.
 */
#include "BenchWindowSystem.h"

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
        // An earlier act may have closed the dialog, and the remaining acts are then skipped.
        if (dialog.IsOpen()) {
            act();
        }
    }
    // 0 means no button was chosen; a disabled button also falls back to Esc.
    if (modalButton != 0 && dialog.Model().IsEnabled(modalButton)) {
        dialog.ClickButton(modalButton);
    } else {
        dialog.PressEscape();
    }
    return dialog.EndCode();
}

}  // namespace morvane::bench
