// The application: the main window on a system's window system, file system and system,
// run until it closes. Each program's main builds the three for its system.
#pragma once

#include <string>

#include "FileSystem.h"
#include "System.h"
#include "WindowSystem.h"

namespace morvane {

class CRenameDlg;

// The path given on the command line, opened once the main window shows: the start-up
// (the remembered folder included) has run by then, and the path replaces what it
// listed. A folder opens itself; a file opens its folder with its extension. An empty
// path opens nothing.
void OpenStartPathWhenShown(IWindowSystem& windowSystem, CRenameDlg& dialog,
                            const std::string& startPath);

// Runs the main window modally, with startPath opened as it shows.
void RunMainWindow(IWindowSystem& windowSystem, IFileSystem& fileSystem, ISystem& system,
                   const std::string& startPath);

}  // namespace morvane
