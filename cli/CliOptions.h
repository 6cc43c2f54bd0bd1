// The command line of morvane-cli: a command, the folder, the rule's inputs as the
// window's fields would hold them, the order, and how the run goes (a dry run unless
// --apply) and prints (lines, JSON lines or NUL-separated fields).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ListOrder.h"
#include "RenameRules.h"
#include "ReplaceRule.h"

namespace morvane::cli {

enum class Command : std::uint8_t { Rule, Undo, Help, Version };

struct Options {
    Command command = Command::Help;
    RunKind rule = RunKind::Serial;
    std::string folder;
    // The window's fields, as typed; the serial fields start as the window's do.
    std::string extension;
    std::string newName;
    std::string digits = "1";
    std::string startNumber = "0";
    std::string newExtension;
    ReplaceOptions replace;  // find and replace
    bool findGiven = false;
    ListOrder order;
    bool viaTemporaryNames = false;
    bool apply = false;
    bool yes = false;
    bool json = false;
    bool nul = false;
};

// What the command line asks for, or why it cannot be done (one line, for stderr).
struct ParsedArguments {
    std::optional<Options> options;
    std::string error;
};

// japanese: the messages in Japanese.
ParsedArguments ParseArguments(const std::vector<std::string>& args, bool japanese);

}  // namespace morvane::cli
