// Not built yet: the settings file and the exit procedure.
#include "mainwnd/CRenameDlg.h"

namespace morvane {

void CRenameDlg::SettingsPath() {}
void CRenameDlg::ReadSettings() {}
void CRenameDlg::OnCancel() { EndDialog(kIdCancel); }

}  // namespace morvane
