// The path given on the command line, handed to the main window once its window shows:
// the start-up (the remembered folder included) has run by then, and the path replaces
// what it listed. A folder opens itself; a file opens its folder with its extension.
#pragma once

#include <QObject>
#include <string>

namespace morvane {

class CRenameDlg;

class StartPathOpen : public QObject {
  public:
    // Does nothing when path is empty. Watches until dialog's window first shows.
    StartPathOpen(CRenameDlg& dialog, std::string path);
    ~StartPathOpen() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CRenameDlg& m_dialog;
    std::string m_path;
};

}  // namespace morvane
