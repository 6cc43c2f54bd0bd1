// Not built yet: the rename runs.
#include "mainwnd/CRenameDlg.h"

namespace morvane {

void CRenameDlg::OnStart() {}
void CRenameDlg::RunSerial() {}
void CRenameDlg::RunExtensionChange() {}
void CRenameDlg::RunCaseConversion() {}

}  // namespace morvane
