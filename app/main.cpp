// The program's entry: the command line first, so that --help, --version and a wrong
// command line answer without a display; then the Qt window system over the POSIX file
// system and system, one modal window.
#include <QApplication>

#include "CRenameApp.h"
#include "CommandLine.h"
#include "DialogFont.h"
#include "PosixFileSystem.h"
#include "PosixSystem.h"
#include "ProgramIcon.h"
#include "QtHelpViewer.h"
#include "QtWindowSystem.h"
#include "Translations.h"

int main(int argc, char** argv) {
    const morvane::CommandLine commandLine = morvane::ReadProcessCommandLine(argc, argv);
    if (commandLine.action != morvane::CommandLine::Action::Start) {
        return morvane::AnswerCommandLine(commandLine);
    }
    // Qt reads none of the arguments: a path after "--" may look like one of its options.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    // The main window's modal loop is the program's only loop; a message box closing
    // before the window shows must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Ties the windows to the installed desktop entry and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
    QApplication::setWindowIcon(morvane::ProgramIcon());
    morvane::InstallFontSubstitutes();
    const auto translations = morvane::InstallQtTranslations();
    morvane::PosixFileSystem fileSystem;
    morvane::PosixSystem system;
    morvane::QtWindowSystem windowSystem;
    windowSystem.SetHelpViewer([&fileSystem](const std::string& helpFile, int context) {
        morvane::ShowHelp(fileSystem, helpFile, context);
    });
    morvane::RunMainWindow(windowSystem, fileSystem, system, commandLine.path);
    return 0;
}
