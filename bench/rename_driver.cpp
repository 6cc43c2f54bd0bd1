// Runs one rename run headless through the main window, as a person would with the same
// inputs, so that the whole process can be timed beside other tools on the same folder.
// Every question is answered Yes. Where XDG_STATE_HOME is set, the run's journal is kept
// there. Prints the count of the completion message; any other
// last message goes to standard error and the exit status is 1.
//
//   rename_driver serial    FOLDER EXTENSION NEW_NAME DIGITS START
//   rename_driver through   FOLDER EXTENSION NEW_NAME DIGITS START
//                           the same through temporary names, from the preview's button
//   rename_driver extension FOLDER EXTENSION NEW_EXTENSION
//   rename_driver upper     FOLDER EXTENSION
//   rename_driver lower     FOLDER EXTENSION
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "BenchSystem.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "PosixFileSystem.h"
#include "ResourceIds.h"

namespace {

using namespace morvane;

int Usage() {
    std::fputs(
        "usage: rename_driver serial|through FOLDER EXTENSION NEW_NAME DIGITS START\n"
        "       rename_driver extension FOLDER EXTENSION NEW_EXTENSION\n"
        "       rename_driver upper|lower FOLDER EXTENSION\n",
        stderr);
    return 2;
}

// Types into an edit as the user would; the edit may refuse (a limit, digits only).
bool Type(CRenameDlg& window, int id, const std::string& text) {
    window.TypeText(id, text);
    if (window.Model().Text(id) != text) {
        std::fprintf(stderr, "the field %d does not take \"%s\"\n", id, text.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    const std::string_view mode = argv[1];
    const bool through = mode == "through";
    const bool serial = mode == "serial" || through;
    const int expectedArgs = serial ? 7 : mode == "extension" ? 5 : 4;
    if ((!serial && mode != "extension" && mode != "upper" && mode != "lower") ||
        argc != expectedArgs) {
        return Usage();
    }

    bench::BenchWindowSystem windowSystem;
    // The journal stays in the state folder the caller names, as the program's does, and
    // the caller clears it between runs; otherwise it goes to a folder of the benchmark's
    // own, removed afterwards.
    const std::unique_ptr<PosixSystem> ownedSystem = std::getenv("XDG_STATE_HOME") != nullptr
                                                         ? std::make_unique<PosixSystem>()
                                                         : std::make_unique<bench::BenchSystem>();
    PosixFileSystem fileSystem;
    CRenameDlg window(windowSystem, fileSystem, *ownedSystem);
    window.Initialize();
    // The extension first, so the folder is listed once, already filtered.
    if (!Type(window, res::kExtensionEdit, argv[3]) || !Type(window, res::kFolderEdit, argv[2])) {
        return 2;
    }
    if (serial) {
        if (!Type(window, res::kNewNameEdit, argv[4]) || !Type(window, res::kDigitsEdit, argv[5]) ||
            !Type(window, res::kStartNumberEdit, argv[6])) {
            return 2;
        }
    } else if (mode == "extension") {
        window.ClickButton(res::kExtensionMode);
        if (!Type(window, res::kNewExtensionEdit, argv[4])) {
            return 2;
        }
    } else {
        window.ClickButton(mode == "upper" ? res::kUpperMode : res::kLowerMode);
    }

    const int boxesBefore = windowSystem.boxes;
    if (through) {
        windowSystem.modalButton = res::kPreviewThroughTemporaryNames;
        window.RunCommand(res::kPreviewCommand);
    } else {
        window.PressEnter(res::kFolderEdit);
    }
    const std::string done = "個のファイル名変更が終了しました";
    const std::string& text = windowSystem.lastText;
    if (windowSystem.boxes == boxesBefore || windowSystem.lastCaption != "変換終了" ||
        !text.ends_with(done)) {
        std::fprintf(stderr, "[%s] %s\n", windowSystem.lastCaption.c_str(), text.c_str());
        return 1;
    }
    std::printf("%s\n", text.substr(0, text.size() - done.size()).c_str());
    return 0;
}
