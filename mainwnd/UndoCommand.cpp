// The window's undo command: the boxes that say which run is undone, what could not be
// given back and how many files were; the undo itself is the window-free UndoCarrier.
#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "UndoCarrier.h"
#include "UndoTexts.h"

namespace morvane {

using namespace res;

using namespace undo_text;

void CRenameDlg::OnUndo() {
    UndoCarrier carrier(m_fs, m_journals, *this);
    const UndoOutcome outcome = carrier.UndoNewest();
    if (outcome.end != UndoOutcome::End::Undone) {
        return;
    }
    SetStatus(kUndoneStatus);
    WindowSystem().MessageBox(kUndoCaption, std::to_string(outcome.undone) + kUndoneCount,
                              BoxKind::Information);
    SetStatus(text::kSetAllFields);
    ShowFolder(outcome.folder, outcome.extension);
}

void CRenameDlg::UndoBlocked(UndoBlock why, const std::string& folder) {
    WindowSystem().MessageBox(kUndoCaption, UndoBlockedText(why) + folder, BoxKind::Warning);
}

// The question says which run: its folder, its time, and the files that would get their
// old names back.
bool CRenameDlg::AskUndo(const JournalContent& journal, std::size_t count) {
    const std::string question = kFolderLine + journal.folder + "\n" + kTimeLine +
                                 UndoTimeText(m_system, journal.started) + "\n\n" +
                                 std::to_string(count) + kUndoQuestion;
    return WindowSystem().MessageBox(kUndoCaption, question, BoxKind::Question) == BoxAnswer::Yes;
}

void CRenameDlg::UndoStarted() {
    SetStatus(kUndoingStatus);
}

void CRenameDlg::UndoSkipped(const std::vector<const JournalRecord*>& skipped) {
    std::string message = kSkippedHead;
    for (std::size_t i = 0; i < skipped.size() && i < kSkippedShown; ++i) {
        message.append("\n・")
            .append(skipped[i]->newName)
            .append(" → ")
            .append(skipped[i]->oldName);
    }
    if (skipped.size() > kSkippedShown) {
        message.append("\n")
            .append(kSkippedMore)
            .append(std::to_string(skipped.size() - kSkippedShown))
            .append(kSkippedMoreTail);
    }
    WindowSystem().MessageBox(kUndoCaption, message, BoxKind::Warning);
}

void CRenameDlg::RetireFailed() {
    WindowSystem().MessageBox(kUndoCaption, kRemoveFailed, BoxKind::Warning);
}

void CRenameDlg::EndRunProgress() {
    Model().SetProgressPos(kProgress, 0);
}

}  // namespace morvane
