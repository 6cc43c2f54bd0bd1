#include "app/CRenameApp.h"

#include "mainwnd/CRenameDlg.h"
#include "platform/PosixFileSystem.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtWindowSystem.h"

namespace morvane {

bool CRenameApp::InitInstance() {
    QtWindowSystem windowSystem;
    windowSystem.SetHelpViewer(ShowHelp);
    PosixFileSystem fileSystem;
    CRenameDlg dlg(windowSystem, fileSystem);
    windowSystem.RunModal(dlg);
    return false;
}

}  // namespace morvane
