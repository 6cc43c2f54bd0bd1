#include "app/CRenameApp.h"

#include "app/StartPath.h"
#include "mainwnd/CRenameDlg.h"
#include "platform/PosixFileSystem.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtWindowSystem.h"

namespace morvane {

bool CRenameApp::InitInstance(const std::string& startPath) {
    QtWindowSystem windowSystem;
    windowSystem.SetHelpViewer(ShowHelp);
    PosixFileSystem fileSystem;
    CRenameDlg dlg(windowSystem, fileSystem);
    StartPathOpen open(dlg, startPath);
    windowSystem.RunModal(dlg);
    return false;
}

}  // namespace morvane
