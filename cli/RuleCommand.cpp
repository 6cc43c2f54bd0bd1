// A rule from the command line: the window's checks on the options as on its fields, the
// folder listed as the window lists it, the one plan, and --apply through the same run
// and journal as the window's.
#include <algorithm>
#include <iterator>
#include <optional>

#include "CandidateEntries.h"
#include "CliTalk.h"
#include "CodePageLength.h"
#include "Commands.h"
#include "InputRows.h"
#include "JournalFolder.h"
#include "NameText.h"
#include "PlanOutput.h"
#include "RunCarrier.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "RunTexts.h"

namespace morvane::cli {

namespace {

// The window's field limits, counted as its fields count; the extension field never
// holds more than five.
struct FieldLimit {
    const char* option;
    // A pointer to member, so that one loop can read a different field of Options for each row.
    std::string Options::*field;
    std::size_t limit;
};
constexpr FieldLimit kFieldLimits[] = {
    {"DIR", &Options::folder, 500},    {"--ext", &Options::extension, 5},
    {"--name", &Options::newName, 25}, {"--start", &Options::startNumber, 5},
    {"--digits", &Options::digits, 1}, {"--to", &Options::newExtension, 5},
};

// Returns the message for the first row of the table that is over its limit, so table order
// decides which one is reported. The limit itself is allowed: an extension of length 5 passes, 6
// is refused. The rows are checked whatever the rule, even for options it does not use.
std::optional<std::string> OverLimit(const Options& options) {
    for (const FieldLimit& limit : kFieldLimits) {
        if (CodePageLength(options.*limit.field) > limit.limit) {
            return std::string(limit.option) + ": " + std::to_string(limit.limit) +
                   " 文字以内で入力してください";
        }
    }
    return std::nullopt;
}

// The checks made before the folder is listed, on the options as the window makes them
// on its fields.
bool FieldHolds(InputRow row, const Options& options) {
    // A case returns true when the requirement holds, the opposite sense of the row's name. A row
    // that belongs to the list checks passes here, so putting one in fieldChecks would silently
    // turn it off.
    switch (row) {
        case InputRow::FolderEmpty:
            return !options.folder.empty();
        case InputRow::ExtensionEmpty:
            return !options.extension.empty();
        case InputRow::NewNameEmpty:
            return !options.newName.empty();
        case InputRow::StartNumberEmpty:
            return !options.startNumber.empty();
        case InputRow::StartNumberNotDigits:
            return StartNumberIsDigits(options.startNumber);
        case InputRow::DigitsEmpty:
            return !options.digits.empty();
        case InputRow::DigitsOutOfRange:
            return WidthOfDigits(options.digits).has_value();
        case InputRow::NewExtensionEmpty:
            return !options.newExtension.empty();
        case InputRow::PatternInvalid:
        case InputRow::ListEmpty:
        case InputRow::StartNumberTooLarge:
        case InputRow::NumbersRunOut:
            return true;  // checked on the list
    }
    return true;
}

bool ListHolds(InputRow row, std::int32_t entries, std::int32_t number, const RunInputs& inputs) {
    const std::int32_t digits = inputs.digits;
    switch (row) {
        case InputRow::PatternInvalid:
            // replace is null for every rule but Replace; such a rule has no pattern that could be
            // wrong.
            return inputs.replace == nullptr || !inputs.replace->Error();
        case InputRow::ListEmpty:
            return entries != 0;
        case InputRow::StartNumberTooLarge:
            return NumberFitsWidth(number, digits);
        case InputRow::NumbersRunOut:
            return NumbersLast(entries, number, digits);
        case InputRow::FolderEmpty:
        case InputRow::ExtensionEmpty:
        case InputRow::NewNameEmpty:
        case InputRow::StartNumberEmpty:
        case InputRow::StartNumberNotDigits:
        case InputRow::DigitsEmpty:
        case InputRow::DigitsOutOfRange:
        case InputRow::NewExtensionEmpty:
            return true;  // checked on the options
    }
    return true;
}

// The entries Enumerate(mask) would have listed, taken out of every entry of the folder:
// the files are moved, so that their names are not held twice, and everything left with
// the folder's other entries; an entry that may be a folder is copied, as the list shows
// it by another text and the plan must still find its name among the rest.
std::vector<FoundEntry> TakeMatching(std::vector<FoundEntry>& everything, const std::string& mask) {
    std::vector<FoundEntry> matching;
    // Room for all: what is never written costs no memory, and the list is not copied as
    // it grows.
    matching.reserve(everything.size());
    auto kept = everything.begin();
    for (FoundEntry& entry : everything) {
        const bool matches = MatchWildcard(mask, entry.name);
        if (matches && entry.type == FoundEntry::Type::Other) {
            matching.push_back(std::move(entry));
            continue;
        }
        if (matches) {
            matching.push_back(entry);
        }
        if (&*kept != &entry) {
            *kept = std::move(entry);
        }
        ++kept;
    }
    everything.erase(kept, everything.end());
    return matching;
}

// What a run built, left to the system when the process ends: taking apart tens of
// thousands of names one at a time would only keep the user waiting after the last
// rename. Only the latest is kept, so that a caller running many rules in one process
// holds no more than one run's worth; what is kept stays reachable, and is no leak.
struct RunLeftovers {
    std::vector<FoundEntry> others;
    CandidateEntries listed;
    RunPlan plan;
};

void KeepUntilExit(RunLeftovers leftovers) {
    static auto* const kept = new std::optional<RunLeftovers>();
    kept->emplace(std::move(leftovers));
}

// The box's text on one line.
std::string OneLine(const char* text) {
    std::string line = text;
    std::erase(line, '\n');
    return line;
}

RunInputs InputsOf(const RenameRule& rule, const Options& options, ISystem& system,
                   const ReplaceRule* replace) {
    RunInputs inputs;
    if (rule.numbersEntries) {
        inputs.baseName = options.newName;
    }
    inputs.extension = options.extension;
    inputs.newExtension = options.newExtension;
    inputs.digits = WidthOfDigits(options.digits).value_or(1);
    inputs.characters = &system.NameCharacters();
    inputs.wildcardFromFields = FieldsHoldWildcard(rule, inputs);
    inputs.replace = replace;
    return inputs;
}

int ReportOutcome(const RunOutcome& outcome, const RenameRule& rule, std::size_t entries,
                  const Options& options, Console& console) {
    // As the window counts: a rule of files alone counts the files it renamed, the others
    // the entries of the list less those the user declined.
    const std::int32_t done = rule.filesOnly
                                  ? outcome.plan.renamed
                                  : static_cast<std::int32_t>(entries) - outcome.declined;
    if (options.json) {
        // done is null for a stopped run, since the list's size less the declined would count
        // entries that were not reached. With 10 entries and 2 declined, a completed run of a rule
        // not limited to files reports 8.
        console.Out(std::string("{\"type\":\"result\",\"completed\":") +
                    (outcome.completed ? "true" : "false") +
                    ",\"done\":" + (outcome.completed ? std::to_string(done) : "null") +
                    ",\"declined\":" + std::to_string(outcome.declined) + "}\n");
    } else if (outcome.completed) {
        console.Out(std::to_string(done) + run_text::kDoneCount + "\n");
    }
    return outcome.completed ? kExitDone : kExitStopped;
}

}  // namespace

int RunRule(const Options& options, IFileSystem& fileSystem, ISystem& system, Console& console,
            const std::string& folder) {
    const RenameRule& rule = RuleOf(options.rule);
    if (const std::optional<std::string> over = OverLimit(options)) {
        Complain(console, *over);
        return kExitBadInput;
    }
    for (InputRow row : rule.fieldChecks) {
        if (!FieldHolds(row, options)) {
            Complain(console, OneLine(TextOf(row).box));
            return kExitBadInput;
        }
    }
    std::optional<ReplaceRule> replace;
    if (rule.kind == RunKind::Replace) {
        replace.emplace(options.replace);
    }
    const RunInputs inputs = InputsOf(rule, options, system, replace ? &*replace : nullptr);
    const std::int32_t number = rule.numbersEntries ? ValueOfStartNumber(options.startNumber) : 0;
    Result<std::unique_ptr<IFolder>> opened = fileSystem.OpenFolder(folder);
    if (!opened) {
        Complain(console, "フォルダが開けません: " + EscapedName(folder) + "（" +
                              system.ErrorText(opened.Error()) + "）");
        return kExitBadInput;
    }
    // One listing gives the list and the plan's names: the plan is made moments later, in
    // the same folder held open.
    std::vector<FoundEntry> others = (*opened)->Enumerate("*").ValueOr({});
    CandidateEntries listed =
        ArrangeCandidates(TakeMatching(others, "*." + options.extension), **opened, options.order);
    const auto entries = static_cast<std::int32_t>(listed.texts.size());
    for (InputRow row : rule.listChecks) {
        if (!ListHolds(row, entries, number, inputs)) {
            Complain(console, OneLine(TextOf(row).box));
            return kExitBadInput;
        }
    }
    const PlanSource source{rule, inputs, number, listed.texts, listed.isFile, &others};
    const Passage passage = options.viaTemporaryNames ? Passage::TemporaryNames : Passage::Direct;
    if (!options.apply) {
        IFolder& held = **opened;
        RunPlan plan = passage == Passage::Direct
                           ? PlanRun(source, held, fileSystem.Paths())
                           : RunPlanner(source, held, fileSystem.Paths(), passage).TakePlan();
        PrintPlan(plan, options, console);
        const int status = plan.stopIndex == -1 ? kExitDone : kExitStopped;
        KeepUntilExit({std::move(others), std::move(listed), std::move(plan)});
        return status;
    }
    JournalFolder journals(fileSystem, system);
    RunJournal journal(system, journals);
    CliTalk talk(console, fileSystem, system, options, folder);
    RunCarrier carrier(fileSystem, system, journal, talk);
    RunOutcome outcome = carrier.Carry(source, std::move(opened), options.extension, passage);
    talk.EndRunProgress();
    const int status = ReportOutcome(outcome, rule, listed.texts.size(), options, console);
    KeepUntilExit({std::move(others), std::move(listed), std::move(outcome.plan)});
    return status;
}

}  // namespace morvane::cli
