#include "dialogs/CVersionDlg.h"

#include "res/MakerInfo.h"
#include "res/ResourceIds.h"
#include "res/Templates.h"

namespace morvane {

using namespace res;

CVersionDlg::CVersionDlg(IWindowSystem& windowSystem)
    : Dialog(VersionDialogTemplate(), windowSystem) {}

bool CVersionDlg::OnInitDialog() {
    Model().SetText(kVersionWebAddress, kMakerWebAddress);
    Model().SetText(kVersionMailAddress, kMakerMailAddress);
    return true;
}

}  // namespace morvane
