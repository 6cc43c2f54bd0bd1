/*
 * Turns the argument list into an Options, or into one line of error text in the chosen language.
 * The first argument fixes the command and, for a renaming, its rule; the rest are then taken from
 * left to right, each one filling part of the same m_options or storing m_error and ending the
 * parse. An option is judged against the command and rule already chosen, which is why the command
 * word has to come first. Checks that need the whole line, such as a folder being there, wait
 * until the loop is over.
 */
#include "CliOptions.h"

#include <string_view>
#include <utility>

namespace morvane::cli {

namespace {

struct RuleName {
    std::string_view name;
    RunKind kind;
};
constexpr RuleName kRuleNames[] = {
    {"serial", RunKind::Serial},   {"extension", RunKind::ExtensionChange},
    {"upper", RunKind::UpperCase}, {"lower", RunKind::LowerCase},
    {"replace", RunKind::Replace},
};

struct OrderName {
    std::string_view name;
    OrderKind kind;
};
constexpr OrderName kOrderNames[] = {
    {"name", OrderKind::Name},   {"natural", OrderKind::Natural}, {"modified", OrderKind::Modified},
    {"taken", OrderKind::Taken}, {"size", OrderKind::Size},
};

// The field an option names in a table of options and their fields; nullptr for none.
template <typename Field, std::size_t count>
Field* FieldNamed(const std::pair<std::string_view, Field*> (&fields)[count],
                  std::string_view option) {
    for (const auto& [name, field] : fields) {
        if (name == option) {
            return field;
        }
    }
    return nullptr;
}

// The options that take a value, and which field of the rule's each fills.
std::string* ValueOf(Options& options, std::string_view option) {
    // Built anew on each call because the pointers lead into the options passed in; a static table
    // would keep pointing into those of the first call.
    const std::pair<std::string_view, std::string*> values[] = {
        {"--ext", &options.extension},
        {"--name", &options.newName},
        {"--digits", &options.digits},
        {"--start", &options.startNumber},
        {"--to", &options.newExtension},
        {"--find", &options.replace.findText},
        {"--replace", &options.replace.replacement},
    };
    return FieldNamed(values, option);
}

// The switches of find and replace, each one of its options.
bool* SwitchOf(Options& options, std::string_view option) {
    ReplaceOptions& replace = options.replace;
    const std::pair<std::string_view, bool*> switches[] = {
        {"--regex", &replace.regex},
        {"--ignore-case", &replace.ignoreCase},
        {"--include-extension", &replace.includeExtension},
        {"--nfc", &replace.fixes.composeVoicedMarks},
        {"--ascii-halfwidth", &replace.fixes.asciiHalfWidth},
        {"--kana-fullwidth", &replace.fixes.kanaFullWidth},
        {"--space-halfwidth", &replace.fixes.spaceHalfWidth},
    };
    return FieldNamed(switches, option);
}

// Whether rule takes the option at all: a serial run has no new extension, the others no
// name, width or start.
bool RuleTakes(RunKind rule, std::string_view option) {
    // Every rule takes --ext, so it is settled before the rules part ways.
    if (option == "--ext") {
        return true;
    }
    switch (rule) {
        case RunKind::Serial:
            return option == "--name" || option == "--digits" || option == "--start";
        case RunKind::ExtensionChange:
            return option == "--to";
        case RunKind::UpperCase:
        case RunKind::LowerCase:
            return false;
        // Switches such as --regex are missing here on purpose: TakeArgument finds them through
        // SwitchOf before a value option is looked for.
        case RunKind::Replace:
            return option == "--find" || option == "--replace";
    }
    return false;
}

// Reads one command line, once: the flags and m_options gather state that is never reset. It holds
// args by reference, so the list must outlive the parser.
class Parser {
  public:
    Parser(const std::vector<std::string>& args, bool japanese)
        : m_args(args), m_japanese(japanese) {}

    ParsedArguments Parse() {
        if (m_args.empty()) {
            return Fail("a command is missing (try --help)",
                        "コマンドがありません（--help を参照）");
        }
        const std::string& first = m_args[0];
        if (first == "--help" || first == "-h" || first == "help") {
            m_options.command = Command::Help;
            return Done();
        }
        if (first == "--version") {
            m_options.command = Command::Version;
            return Done();
        }
        // Undo leaves m_options.rule at its default, Serial, so the rule means something only
        // after the command has been compared with Command::Rule.
        if (first == "undo") {
            m_options.command = Command::Undo;
        } else if (!ChooseRule(first)) {
            return Fail("unknown command: " + first, "不明なコマンドです: " + first);
        }
        // The index goes by reference, so an option with a value can step over it. In "serial
        // --digits 3 pics" the call at 1 moves i to 2 for the "3", and the loop goes on at 3 with
        // the folder.
        for (std::size_t i = 1; i < m_args.size(); ++i) {
            if (!TakeArgument(i)) {
                return {std::nullopt, m_error};
            }
        }
        // A --help after the rule has changed the command by now, so "serial --help" passes
        // without a folder.
        if (m_options.command == Command::Rule && !m_folderGiven) {
            return Fail("the folder is missing", "フォルダがありません");
        }
        if (m_options.command == Command::Rule && m_options.rule == RunKind::Replace) {
            // Asks whether --find was there, not whether its text is empty: --find "" gets past
            // this check.
            if (!m_options.findGiven && !m_options.replace.fixes.Any()) {
                return Fail("replace needs --find or a character fix",
                            "replace には --find か文字の修正が必要です");
            }
            // Without --ext every name of the folder is a candidate.
            if (!m_extensionGiven) {
                // Likewise, an explicit --ext "" stays empty and does not become "*".
                m_options.extension = "*";
            }
        }
        return Done();
    }

  private:
    bool ChooseRule(const std::string& name) {
        for (const RuleName& rule : kRuleNames) {
            if (rule.name == name) {
                m_options.command = Command::Rule;
                m_options.rule = rule.kind;
                return true;
            }
        }
        return false;
    }

    bool TakeArgument(std::size_t& i) {
        const std::string& arg = m_args[i];
        if (arg == "--help" || arg == "-h") {
            m_options.command = Command::Help;
            return true;
        }
        if (arg == "--apply" || arg == "--yes" || arg == "--json" || arg == "-0" ||
            arg == "--reverse" || arg == "--via-temporary-names") {
            return TakeFlag(arg);
        }
        if (arg == "--order") {
            return TakeOrder(i);
        }
        if (bool* flag = SwitchOf(m_options, arg)) {
            // The switch is known but belongs to another command, so the message says "takes no",
            // not "unknown option".
            if (m_options.command != Command::Rule || m_options.rule != RunKind::Replace) {
                return Refuse(m_args[0] + " takes no " + arg,
                              m_args[0] + " に " + arg + " は使えません");
            }
            *flag = true;
            return true;
        }
        // A lone "-" is taken as the folder. A longer word with a leading dash is read as an
        // option, so a folder called "-old" has to be typed as "./-old".
        if (arg.size() > 1 && arg[0] == '-') {
            return TakeValue(i);
        }
        // Undo takes no folder, and a rule takes exactly one.
        if (m_options.command == Command::Undo || m_folderGiven) {
            return Refuse("unexpected argument: " + arg, "余分な引数です: " + arg);
        }
        m_options.folder = arg;
        m_folderGiven = true;
        return true;
    }

    bool TakeFlag(const std::string& arg) {
        const bool forUndo = arg == "--apply" || arg == "--json";
        if (m_options.command == Command::Undo && !forUndo) {
            return Refuse("undo takes no " + arg, "undo に " + arg + " は使えません");
        }
        // The last branch catches whatever is left, so a flag added to the list in TakeArgument
        // needs a branch here too; otherwise it would switch on viaTemporaryNames.
        bool& flag = arg == "--apply"     ? m_options.apply
                     : arg == "--yes"     ? m_options.yes
                     : arg == "--json"    ? m_options.json
                     : arg == "-0"        ? m_options.nul
                     : arg == "--reverse" ? m_options.order.reversed
                                          : m_options.viaTemporaryNames;
        flag = true;
        return true;
    }

    bool TakeOrder(std::size_t& i) {
        if (m_options.command == Command::Undo) {
            return Refuse("undo takes no --order", "undo に --order は使えません");
        }
        if (i + 1 >= m_args.size()) {
            return Refuse("--order needs a value", "--order に値がありません");
        }
        // Moves the caller's index onto the value, which must match a name of the table exactly,
        // case included.
        const std::string& value = m_args[++i];
        for (const OrderName& order : kOrderNames) {
            if (order.name == value) {
                m_options.order.kind = order.kind;
                return true;
            }
        }
        return Refuse(
            "--order: unknown order: " + value + " (name, natural, modified, taken, size)",
            "--order: 不明な順序です: " + value + "（name, natural, modified, taken, size）");
    }

    // The checks run from the option to its value: unknown, not for this rule, value missing.
    // "upper --to" is therefore told that upper takes no --to, not that a value is missing.
    bool TakeValue(std::size_t& i) {
        const std::string& option = m_args[i];
        std::string* field = ValueOf(m_options, option);
        if (field == nullptr) {
            return Refuse("unknown option: " + option, "不明なオプションです: " + option);
        }
        // The command is compared first because undo still carries the default Serial rule, under
        // which "undo --name x" would be accepted.
        if (m_options.command != Command::Rule || !RuleTakes(m_options.rule, option)) {
            return Refuse(m_args[0] + " takes no " + option,
                          m_args[0] + " に " + option + " は使えません");
        }
        // The next argument is the value whatever it looks like: "--find --apply" searches for the
        // text "--apply" and does not set apply. When an option is repeated, the last value stays.
        if (i + 1 >= m_args.size()) {
            return Refuse(option + " needs a value", option + " に値がありません");
        }
        *field = m_args[++i];
        m_extensionGiven = m_extensionGiven || option == "--ext";
        m_options.findGiven = m_options.findGiven || option == "--find";
        return true;
    }

    // Returns false in every case, so a caller can store the message and stop the parse in one
    // return statement.
    bool Refuse(const std::string& english, const std::string& japanese) {
        m_error = m_japanese ? japanese : english;
        return false;
    }
    ParsedArguments Fail(const std::string& english, const std::string& japanese) {
        Refuse(english, japanese);
        return {std::nullopt, m_error};
    }
    ParsedArguments Done() { return {m_options, {}}; }

    const std::vector<std::string>& m_args;
    bool m_japanese;
    Options m_options;
    bool m_folderGiven = false;
    bool m_extensionGiven = false;
    std::string m_error;
};

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args, bool japanese) {
    return Parser(args, japanese).Parse();
}

}  // namespace morvane::cli
