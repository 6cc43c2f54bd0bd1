/*
 * Registers the start path's callback before entering the modal run, since RunModal returns only
 * once the window has closed.
 */
#include "CRenameApp.h"

#include "CRenameDlg.h"

namespace morvane {

void OpenStartPathWhenShown(IWindowSystem& windowSystem, CRenameDlg& dialog,
                            const std::string& startPath) {
    if (startPath.empty()) {
        return;
    }
    // The callback owns a copy of startPath but only refers to dialog, which must outlive it.
    windowSystem.WhenShown(dialog, [&dialog, startPath] {
        if (dialog.IsOpen()) {
            dialog.OpenStartPath(startPath);
        }
    });
}

void RunMainWindow(IWindowSystem& windowSystem, IFileSystem& fileSystem, ISystem& system,
                   const std::string& startPath) {
    CRenameDlg dlg(windowSystem, fileSystem, system);
    OpenStartPathWhenShown(windowSystem, dlg, startPath);
    windowSystem.RunModal(dlg);
}

}  // namespace morvane
