/*
 * Turns arguments into a CommandLine value and answers those that open no window. ParseCommandLine
 * judges the text alone; ReadCommandLine calls it, then resolves a Start path against the current
 * folder and checks it on disk. Refusals travel back as values, so nothing is printed until
 * AnswerCommandLine maps the action to output and an exit status.
 */
#include "CommandLine.h"

#include <iostream>

#include "VersionInfo.h"

namespace morvane {

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kSeeUsage = "（使い方は morvane --help）";

// A control byte in an argument would split the error into several lines or move the
// terminal's cursor; every other byte is shown as given.
std::string Printable(std::string_view text) {
    std::string shown;
    for (char byte : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // pass the < 0x20 test and show as '?'.
        const auto code = static_cast<unsigned char>(byte);
        shown += code < 0x20 || code == 0x7f ? '?' : byte;
    }
    return shown;
}

CommandLine Refuse(std::string message) {
    return {CommandLine::Action::Refuse, {}, "morvane: " + std::move(message)};
}

bool IsOption(std::string_view arg) {
    // A lone "-" is no option and is taken as a path.
    return arg.size() > 1 && arg.front() == '-';
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == kEndOfOptions) {
            // Only the first "--" is consumed: in `-- --` the second becomes the path.
            options = false;
        } else if (options && (arg == kHelpOption || arg == kShortHelpOption)) {
            // Returning at once lets this win over later checks: `a b --help` shows the usage, not
            // the error for two paths.
            return {CommandLine::Action::ShowUsage, {}, {}};
        } else if (options && arg == kVersionOption) {
            return {CommandLine::Action::ShowVersion, {}, {}};
        } else if (options && IsOption(arg)) {
            return Refuse("不明なオプションです: " + Printable(arg) + std::string(kSeeUsage));
        } else if (arg.empty()) {
            // An empty path in the result means none was given, so an empty argument has to be
            // refused here.
            return Refuse("パスが空です" + std::string(kSeeUsage));
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() > 1) {
        return Refuse("開けるパスは一つだけです" + std::string(kSeeUsage));
    }
    return {CommandLine::Action::Start, paths.empty() ? std::string() : paths.front(), {}};
}

CommandLine ReadCommandLine(const std::vector<std::string>& args, std::string_view currentFolder,
                            IFileSystem& fileSystem) {
    CommandLine commandLine = ParseCommandLine(args);
    if (commandLine.action != CommandLine::Action::Start || commandLine.path.empty()) {
        return commandLine;
    }
    // A reference, so the errors below quote the path as typed; assigning commandLine.path at the
    // end changes it too.
    const std::string& given = commandLine.path;
    const bool relative = given.front() != '/';
    // Without a current folder a relative path names nothing.
    if (relative && currentFolder.empty()) {
        return Refuse("パスが見つかりません: " + Printable(given));
    }
    const std::string path =
        WithoutDotComponents(relative ? JoinPath(currentFolder, given) : given);
    if (!fileSystem.CanAccess(path, AccessMode::Exists)) {
        return Refuse("パスが見つかりません: " + Printable(given));
    }
    commandLine.path = path;
    return commandLine;
}

std::string UsageText() {
    return "使い方: morvane [パス]\n"
           "フォルダ内の多数のファイル名を一括で変更します。\n"
           "\n"
           "  パス        起動時に開くフォルダ（ファイルなら、そのフォルダとその拡張子）\n"
           "  -h, --help  この使い方を表示して終了します\n"
           "  --version   バージョンを表示して終了します\n";
}

std::string VersionText() {
    std::string version(res::kVersionRecord.fileVersion);
    for (std::size_t comma; (comma = version.find(", ")) != std::string::npos;) {
        version.replace(comma, 2, ".");
    }
    return "morvane " + version + "\n";
}

int AnswerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandLine::Action::Start:
            return 0;
        case CommandLine::Action::ShowUsage:
            // Flushing before the test makes a failed write, such as to a full disk, show in the
            // stream's state and give status 1.
            std::cout << UsageText() << std::flush;
            return std::cout ? 0 : 1;
        case CommandLine::Action::ShowVersion:
            std::cout << VersionText() << std::flush;
            return std::cout ? 0 : 1;
        case CommandLine::Action::Refuse:
            std::cerr << commandLine.message << '\n';
            return kExitBadCommandLine;
    }
    return kExitBadCommandLine;
}

}  // namespace morvane
