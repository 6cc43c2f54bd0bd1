// The application: builds the main window and runs it; the process ends when it closes.
#pragma once

namespace morvane {

class CRenameApp {
  public:
    // Runs the main window modally. Returns false: there is nothing to run afterwards.
    bool InitInstance();
};

}  // namespace morvane
