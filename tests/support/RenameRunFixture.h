// A main window set up for rename runs: helpers to fill the fields as the user does, the
// boxes a run shows, and a recorder of what the window did to its controls meanwhile.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"

namespace morvane::test {

// The cause a failed rename names in its box, as the system gives it: an errno on Linux,
// a Windows error code on Windows, or the same errno on both where the program refused
// the rename itself.
struct Cause {
    std::errc onLinux;
    int onWindows = 0;  // 0: the errno on Windows too
    std::error_code Here() const;
};
inline const Cause kNameTaken{std::errc::file_exists, 183};                // ERROR_ALREADY_EXISTS
inline const Cause kFileMissing{std::errc::no_such_file_or_directory, 2};  // ERROR_FILE_NOT_FOUND
inline const Cause kNameRefused{std::errc::invalid_argument};

// Watches the main window's model: every position the progress bar moved to and every
// control disabled, in order.
class ControlRecorder : public IModelObserver {
  public:
    explicit ControlRecorder(const DialogModel& model);
    void ControlChanged(int id, Change what) override;
    void Clear();

    std::vector<int> progress;
    std::vector<int> disabled;

  private:
    const DialogModel& m_model;
    int m_position;
};

class RenameRunTest : public MainWindowTest {
  protected:
    // Starts the window and records its controls from then on.
    void StartRecording();
    // The user types the folder of m_work (or a sub-folder) and the extension.
    void OpenFolder(const std::string& extension, const std::string& subFolder = "");
    void FillSerial(const std::string& newName, const std::string& digits,
                    const std::string& start);

    void ExpectDone(int count);
    void ExpectReadOnlyQuestion(const std::string& path, BoxAnswer answer);
    // The failed-rename box with the cause line, and what follows it (the line naming
    // where the file is, when it is not under its old name).
    void ExpectRenameFailed(const Cause& cause, const std::string& more = "");
    std::string RenameFailedText(const Cause& cause);

    // What every run leaves behind: the status line and the full set enabled, the
    // serial-only controls enabled after a serial run and disabled after the others,
    // the progress bar at 0.
    void ExpectReset(bool serialOnlyEnabled);

    std::unique_ptr<ControlRecorder> m_recorder;
};

// The full set of the main window, in the order the run lock disables it.
const std::vector<int>& FullSetInLockOrder();
// The serial-only controls, in the order the other runs disable them.
const std::vector<int>& SerialOnlyInOrder();

}  // namespace morvane::test
