// The application: builds the main window and runs it; the process ends when it closes.
#pragma once

#include <string>

namespace morvane {

class CRenameApp {
  public:
    // Runs the main window modally; a non-empty startPath is opened once the window
    // shows (a folder itself, a file its folder with its extension). Returns false:
    // there is nothing to run afterwards.
    bool InitInstance(const std::string& startPath = {});
};

}  // namespace morvane
