// The program's entry: no command line, one application object, one modal window.
#include <QApplication>

#include "app/CRenameApp.h"
#include "platform/qt/DialogFont.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/Translations.h"

namespace {

morvane::CRenameApp theApp;

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The main window's modal loop is the program's only loop; a message box closing
    // before the window shows must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(morvane::ProgramIcon());
    morvane::InstallFontSubstitutes();
    const auto translations = morvane::InstallQtTranslations();
    theApp.InitInstance();
    return 0;
}
