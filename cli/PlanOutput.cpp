/*
 * Prints a run plan to the console as text lines, NUL-ended fields or JSON objects. PrintPlan
 * picks the form from the options and hands the plan to one of three printers, which go through
 * the entries in plan order. The text and JSON forms escape names and also carry PlanSummary,
 * while the NUL form writes the names' own bytes and no summary. A stopIndex of -1 means that no
 * entry stops the run, so it must be tested before it is used as an index.
 */
#include "PlanOutput.h"

#include "CPreviewDlg.h"
#include "NameText.h"
#include "Utf16Text.h"

namespace morvane::cli {

namespace {

void PrintLines(const RunPlan& plan, Console& console) {
    std::string line;
    for (const PlannedEntry& entry : plan.entries) {
        // Escaping turns a tab or line feed inside a name into visible text, so neither can be
        // mistaken for the separators added here.
        line.assign(EscapedName(entry.oldName)).append(1, '\t');
        line.append(EscapedName(entry.newName)).append(1, '\t');
        line.append(CPreviewDlg::ActionCell(entry)).append(1, '\n');
        console.Out(line);
    }
    console.Out(PlanSummary(plan) + "\n");
}

void PrintNulSeparated(const RunPlan& plan, Console& console) {
    std::string fields;
    for (const PlannedEntry& entry : plan.entries) {
        // The count-and-character append is needed: the literal "\0" passed as a C string would
        // append nothing. No summary follows the entries, so a reader can take the fields in
        // threes to the end.
        fields.assign(entry.oldName).append(1, '\0');
        fields.append(entry.newName).append(1, '\0');
        fields.append(ActionKey(entry.action)).append(1, '\0');
        console.Out(fields);
    }
}

void PrintJson(const RunPlan& plan, Console& console) {
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const PlannedEntry& entry = plan.entries[i];
        // The index counts from 0, as does the one in the closing object's "stop", so a reader can
        // match the two.
        console.Out("{\"type\":\"step\",\"index\":" + std::to_string(i) + "," +
                    JsonName("old", entry.oldName) + "," + JsonName("new", entry.newName) +
                    ",\"action\":\"" + ActionKey(entry.action) +
                    "\",\"asks\":" + (entry.asks ? "true" : "false") +
                    ",\"number\":" + std::to_string(entry.number) +
                    ",\"words\":" + JsonString(CPreviewDlg::ActionCell(entry)) + "}\n");
    }
    std::string summary = "{\"type\":\"plan\",\"entries\":" + std::to_string(plan.entries.size()) +
                          ",\"renamed\":" + std::to_string(plan.renamed) + ",\"stop\":";
    if (plan.stopIndex == -1) {
        summary += "null";
    } else {
        const PlannedEntry& stop = plan.entries[static_cast<std::size_t>(plan.stopIndex)];
        summary += "{\"index\":" + std::to_string(plan.stopIndex) + "," +
                   JsonName("old", stop.oldName) + "," + JsonName("new", stop.newName) +
                   ",\"action\":\"" + ActionKey(stop.action) + "\"}";
    }
    summary +=
        ",\"stops_at_own_name\":" + std::string(plan.stopsAtOwnName ? "true" : "false") +
        ",\"temporary_names_go_through\":" + (plan.temporaryNamesGoThrough ? "true" : "false") +
        ",\"summary\":" + JsonString(PlanSummary(plan)) + "}\n";
    console.Out(summary);
}

}  // namespace

void PrintPlan(const RunPlan& plan, const Options& options, Console& console) {
    // JSON wins when both options are set.
    if (options.json) {
        PrintJson(plan, console);
    } else if (options.nul) {
        PrintNulSeparated(plan, console);
    } else {
        PrintLines(plan, console);
    }
}

// The summary names only the entry the run stops at, so that entry alone is made
// printable.
std::string PlanSummary(const RunPlan& plan) {
    if (plan.stopIndex == -1) {
        return CPreviewDlg::SummaryOf(plan);
    }
    RunPlan shown;
    shown.renamed = plan.renamed;
    shown.stopIndex = plan.stopIndex;
    shown.stopsAtOwnName = plan.stopsAtOwnName;
    shown.temporaryNamesGoThrough = plan.temporaryNamesGoThrough;
    shown.entries.resize(static_cast<std::size_t>(plan.stopIndex) + 1);
    PlannedEntry& stop = shown.entries.back();
    stop = plan.entries[static_cast<std::size_t>(plan.stopIndex)];
    stop.oldName = EscapedName(stop.oldName);
    stop.newName = EscapedName(stop.newName);
    return CPreviewDlg::SummaryOf(shown);
}

const char* ActionKey(PlanAction action) {
    switch (action) {
        case PlanAction::Rename:
            return "rename";
        case PlanAction::Unchanged:
            return "unchanged";
        case PlanAction::PassOver:
            return "pass-over";
        case PlanAction::Ask:
            return "ask";
        case PlanAction::Exists:
            return "exists";
        case PlanAction::Duplicate:
            return "duplicate";
        case PlanAction::InvalidName:
            return "invalid-name";
        case PlanAction::ReservedName:
            return "reserved-name";
        case PlanAction::NameTooLong:
            return "name-too-long";
        case PlanAction::NotWritable:
            return "not-writable";
        case PlanAction::InUse:
            return "in-use";
        case PlanAction::Folder:
            return "folder";
        case PlanAction::Missing:
            return "missing";
        case PlanAction::NotReached:
            return "not-reached";
        case PlanAction::Declined:
            return "declined";
    }
    // Reached only by a value outside the enumerators; there is no default case, so a compiler can
    // warn when a new action has no key.
    return "";
}

std::string JsonName(const char* key, const std::string& name) {
    // The key goes in unescaped, so it must be plain text. The hex is taken from the raw name: the
    // bytes 61 ff under "old" add "old_hex":"61ff".
    std::string field = "\"" + std::string(key) + "\":" + JsonString(EscapedName(name));
    if (!IsStrictUtf8(name)) {
        field += ",\"" + std::string(key) + "_hex\":\"" + HexBytes(name) + "\"";
    }
    return field;
}

}  // namespace morvane::cli
