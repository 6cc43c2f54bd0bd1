// Not built yet: navigation.
#include "mainwnd/CRenameDlg.h"

namespace morvane {

void CRenameDlg::AdoptPath() {}
void CRenameDlg::OnOpenEntry() {}
void CRenameDlg::OnDropFiles() {}
void CRenameDlg::OnBrowse() {}
void CRenameDlg::OnRefreshList() {}
void CRenameDlg::OnShowDrives() {}

}  // namespace morvane
