// Not built yet: the secondary dialogs' commands.
#include "mainwnd/CRenameDlg.h"

namespace morvane {

void CRenameDlg::OnProperties() {}
void CRenameDlg::OnVersion() {}
void CRenameDlg::OnHelp() {}

}  // namespace morvane
