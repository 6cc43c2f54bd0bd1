// The path given on the command line, handed to the main window as a drop once its
// window shows: the start-up (the remembered folder included) has run by then, and the
// path replaces what it listed, exactly as a path dropped by the user would.
#pragma once

#include <QObject>
#include <string>

#include "platform/Dialog.h"

namespace morvane {

class StartPathDrop : public QObject {
  public:
    // Does nothing when path is empty. Watches until dialog's window first shows.
    StartPathDrop(Dialog& dialog, std::string path);
    ~StartPathDrop() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Dialog& m_dialog;
    std::string m_path;
};

}  // namespace morvane
