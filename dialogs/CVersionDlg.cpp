/*
 * Fills the version dialog's two address fields from the maker constants when it opens; the layout
 * comes from the template.
 */
#include "CVersionDlg.h"

#include "MakerInfo.h"
#include "ResourceIds.h"
#include "Templates.h"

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
