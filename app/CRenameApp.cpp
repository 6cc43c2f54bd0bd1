#include "CRenameApp.h"

#include "CRenameDlg.h"
#include "PosixFileSystem.h"
#include "QtHelpViewer.h"
#include "QtWindowSystem.h"
#include "StartPath.h"

namespace morvane {

bool CRenameApp::InitInstance(const std::string& startPath) {
    PosixFileSystem fileSystem;
    QtWindowSystem windowSystem;
    windowSystem.SetHelpViewer([&fileSystem](const std::string& helpFile, int context) {
        ShowHelp(fileSystem, helpFile, context);
    });
    CRenameDlg dlg(windowSystem, fileSystem);
    StartPathOpen open(dlg, startPath);
    windowSystem.RunModal(dlg);
    return false;
}

}  // namespace morvane
