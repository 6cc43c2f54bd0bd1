// undo from the command line: the newest run not undone yet, the window's or the command
// line's; without --apply it only says which run and how many files.
#include "CliTalk.h"
#include "Commands.h"
#include "NameText.h"
#include "UndoCarrier.h"
#include "UndoTexts.h"

namespace morvane::cli {

namespace {

void ReportJson(const UndoOutcome& outcome, Console& console) {
    const char* end = "nothing";
    switch (outcome.end) {
        case UndoOutcome::End::NothingToUndo:
            end = "nothing";
            break;
        case UndoOutcome::End::Blocked:
            end = "blocked";
            break;
        case UndoOutcome::End::Declined:
            end = "declined";
            break;
        case UndoOutcome::End::Looked:
            end = "dry-run";
            break;
        case UndoOutcome::End::Undone:
            end = "undone";
            break;
    }
    std::string line = std::string("{\"type\":\"undo\",\"end\":\"") + end + "\"";
    // With nothing to undo there is no run to describe, so the folder and the counts are left out;
    // a reader must look at "end" before expecting them.
    if (outcome.end != UndoOutcome::End::NothingToUndo) {
        line += "," + std::string("\"folder\":") + JsonString(EscapedName(outcome.folder)) +
                ",\"files\":" + std::to_string(outcome.away) +
                ",\"undone\":" + std::to_string(outcome.undone) +
                ",\"skipped\":" + std::to_string(outcome.skipped);
    }
    console.Out(line + "}\n");
}

}  // namespace

int RunUndo(const Options& options, IFileSystem& fileSystem, ISystem& system, Console& console) {
    JournalFolder journals(fileSystem, system);
    // No folder is given here, since the run to undo is not known yet; its folder comes back in
    // the outcome. The journals and the talk are declared before the carrier that is given them,
    // so they are destroyed after it.
    CliTalk talk(console, fileSystem, system, options, {});
    UndoCarrier carrier(fileSystem, journals, talk);
    const UndoOutcome outcome =
        carrier.UndoNewest(options.apply ? UndoCarrier::Mode::Undo : UndoCarrier::Mode::LookOnly);
    // The JSON object is written for every end, before the switch. The cases below then hold back
    // their plain text, but the complaint about nothing to undo is made in both forms.
    if (options.json) {
        ReportJson(outcome, console);
    }
    switch (outcome.end) {
        case UndoOutcome::End::NothingToUndo:
            Complain(console, "元に戻せる名前変更はありません");
            return kExitStopped;
        case UndoOutcome::End::Blocked:
        case UndoOutcome::End::Declined:
            // Neither end adds text here; the exit status alone tells the caller that the undo was
            // not done.
            return kExitStopped;
        case UndoOutcome::End::Looked:
            if (!options.json) {
                console.Out(undo_text::kFolderLine + EscapedName(outcome.folder) + "\n" +
                            undo_text::kTimeLine + UndoTimeText(system, outcome.started) + "\n" +
                            std::to_string(outcome.away) +
                            " 個のファイル名を元に戻せます（--apply で元に戻します）\n");
            }
            return kExitDone;
        case UndoOutcome::End::Undone:
            if (!options.json) {
                console.Out(std::to_string(outcome.undone) + undo_text::kUndoneCount + "\n");
            }
            // Skipped files make the status kExitStopped even though others were restored: 9
            // undone and 1 skipped prints 9 and still returns kExitStopped.
            return outcome.skipped == 0 ? kExitDone : kExitStopped;
    }
    return kExitStopped;
}

}  // namespace morvane::cli
