// The program's entry on Windows: the command line first, answered in a box, since a
// windowed program has no console; then the Windows window system over the Windows file
// system and system, one modal window.
#include <string>

#include "CRenameApp.h"
#include "CommandLine.h"
#include "ProcessArguments.h"
#include "WideApi.h"

#include "Win32FileSystem.h"
#include "Win32HelpViewer.h"
#include "Win32System.h"
#include "Win32WindowSystem.h"

namespace {

using morvane::CommandLine;
using morvane::win32::Wide;

// The full path of the given one, without the separators that may end it (a drive's
// root keeps its own).
std::string FullPath(const std::string& given) {
    std::string full = morvane::win32::FullPathName(given);
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) {
        full.pop_back();
    }
    return full;
}

CommandLine ReadProcessCommandLine() {
    CommandLine commandLine = morvane::ParseCommandLine(morvane::win32::ProcessArguments());
    if (commandLine.action != CommandLine::Action::Start || commandLine.path.empty()) {
        return commandLine;
    }
    const std::string path = FullPath(commandLine.path);
    morvane::Win32FileSystem fileSystem;
    if (path.empty() || !fileSystem.CanAccess(path, morvane::AccessMode::Exists)) {
        return {
            CommandLine::Action::Refuse, {}, "morvane: パスが見つかりません: " + commandLine.path};
    }
    commandLine.path = path;
    return commandLine;
}

int Answer(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandLine::Action::Start:
            return 0;
        case CommandLine::Action::ShowUsage:
            MessageBoxW(nullptr, Wide(morvane::UsageText()).c_str(), L"Morvane", MB_OK);
            return 0;
        case CommandLine::Action::ShowVersion:
            MessageBoxW(nullptr, Wide(morvane::VersionText()).c_str(), L"Morvane", MB_OK);
            return 0;
        case CommandLine::Action::Refuse:
            MessageBoxW(nullptr, Wide(commandLine.message).c_str(), L"Morvane", MB_ICONWARNING);
            return morvane::kExitBadCommandLine;
    }
    return morvane::kExitBadCommandLine;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const CommandLine commandLine = ReadProcessCommandLine();
    if (commandLine.action != CommandLine::Action::Start) {
        return Answer(commandLine);
    }
    morvane::Win32FileSystem fileSystem;
    morvane::Win32System system;
    morvane::Win32WindowSystem windowSystem;
    windowSystem.SetHelpViewer([&fileSystem](const std::string& helpFile, int context) {
        morvane::ShowHelp(fileSystem, helpFile, context);
    });
    morvane::RunMainWindow(windowSystem, fileSystem, system, commandLine.path);
    return 0;
}
