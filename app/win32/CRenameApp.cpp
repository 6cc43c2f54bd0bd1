#include "CRenameApp.h"

#include "CRenameDlg.h"
#include "Win32FileSystem.h"
#include "Win32HelpViewer.h"
#include "Win32WindowSystem.h"

namespace morvane {

bool CRenameApp::InitInstance(const std::string& startPath) {
    Win32FileSystem fileSystem;
    Win32WindowSystem windowSystem;
    windowSystem.SetHelpViewer([&fileSystem](const std::string& helpFile, int context) {
        ShowHelp(fileSystem, helpFile, context);
    });
    CRenameDlg dlg(windowSystem, fileSystem);
    // The start-up (the remembered folder included) has run by then, and the path
    // replaces what it listed: a folder opens itself, a file its folder and extension.
    if (!startPath.empty()) {
        windowSystem.WhenShown(dlg, [&dlg, &startPath] { dlg.OpenStartPath(startPath); });
    }
    windowSystem.RunModal(dlg);
    return false;
}

}  // namespace morvane
