// The version dialog: the product name, its version, the icon and the maker's site and
// mail address in two read-only fields. OK, Enter, Esc and the close box close it.
#pragma once

#include "Dialog.h"

namespace morvane {

class CVersionDlg : public Dialog {
  public:
    explicit CVersionDlg(IWindowSystem& windowSystem);

  protected:
    bool OnInitDialog() override;
    bool RouteEvent(Event, int) override { return false; }
};

}  // namespace morvane
