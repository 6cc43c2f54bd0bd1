// The program after its entry: the arguments read, the folder made full, the command run.
#include "CliOptions.h"
#include "Commands.h"

namespace morvane::cli {

void Complain(Console& console, const std::string& text) {
    console.Err("morvane-cli: " + text + "\n");
}

// The first variable that is set and not empty decides, even if a later one differs: LC_ALL=C with
// LANG=ja_JP.UTF-8 gives false.
bool LocaleIsJapanese(ISystem& system) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = system.EnvironmentVariable(name);
        if (value && !value->empty()) {
            return value->rfind("ja", 0) == 0;
        }
    }
    return false;
}

int RunCommandLine(const std::vector<std::string>& args, IFileSystem& fileSystem, ISystem& system,
                   Console& console, const FullPathFunction& fullPath) {
    const bool japanese = LocaleIsJapanese(system);
    const ParsedArguments parsed = ParseArguments(args, japanese);
    if (!parsed.options) {
        Complain(console, parsed.error);
        return kExitBadInput;
    }
    // Refers into parsed, which lives until this function returns and so outlasts the command that
    // is handed the reference.
    const Options& options = *parsed.options;
    switch (options.command) {
        case Command::Help:
            console.Out(HelpText(japanese));
            return kExitDone;
        case Command::Version:
            console.Out(VersionText(japanese));
            return kExitDone;
        case Command::Undo:
            return RunUndo(options, fileSystem, system, console);
        case Command::Rule:
            // An empty folder argument counts as given in the parser and arrives here as "". It is
            // passed on empty, so RunRule does not get a path that fullPath made out of nothing.
            return RunRule(options, fileSystem, system, console,
                           options.folder.empty() ? std::string()
                                                  : fileSystem.Paths().StripTrailingSeparators(
                                                        fullPath(options.folder)));
    }
    // The cases above cover every Command; only a value outside the enumeration would get here.
    return kExitBadInput;
}

}  // namespace morvane::cli
